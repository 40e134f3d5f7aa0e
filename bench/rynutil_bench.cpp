// List lookup, list indexing and timer ticking costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "rynutil.h"

namespace {

// Lookup through the registry with N live lists; the queried lists are spread
// over the whole registry so no single position is favoured.
void BM_ListLookup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> ids;
    for (int i = 0; i < n; i++) {
        ids.push_back(rynLinkedListCreate());
    }
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rynLinkedListSize(ids[k]));
        k = (k + 7919) % ids.size();
    }
    for (int id : ids) {
        rynLinkedListDestroy(id);
    }
}
BENCHMARK(BM_ListLookup)->Arg(10)->Arg(1000)->Arg(10000);

void BM_ListGet1000(benchmark::State& state) {
    static int objs[1000];
    const int list = rynLinkedListCreate();
    for (int& o : objs) {
        rynLinkedListAdd(list, &o);
    }
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rynLinkedListGet(list, index));
        index = (index + 377) % 1000;
    }
    rynLinkedListDestroy(list);
}
BENCHMARK(BM_ListGet1000);

int fires = 0;
void onTimer(void*) {
    fires++;
}

void BM_TimerTick1000(benchmark::State& state) {
    rynTimerInit();
    for (int i = 0; i < 1000; i++) {
        rynTimerCreate(0.016f, nullptr, onTimer);
    }
    float now = 0;
    for (auto _ : state) {
        now += 0.008f; // every other tick fires every timer
        rynTimerTick(now);
    }
    benchmark::DoNotOptimize(fires);
    rynTimerDeInit();
}
BENCHMARK(BM_TimerTick1000);

} // namespace

BENCHMARK_MAIN();
