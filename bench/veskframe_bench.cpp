// The real VeskDemo frame, back to back, at several points of the level:
// update, draw into the target, post-process, present. At each point the
// frames take turns: drawn in the default mode; drawn with batching on (the
// bench sets the mode before every frame, whatever the game chose); drawn in
// the default mode with the heap trimmed as before the engine kept it (how
// the game ran before); update only (drawing skipped: engine, services,
// Box2D, game logic); and drawn in each mode under the sampler below.
// Per point it reports the wall time (median, worst) of the three drawn
// kinds and their ratios to the fast one, Ryn's GL draws per frame in each
// mode, the update-only wall time, and the sampled frames' CPU time outside
// the GL driver in each mode. Wall figures come only from frames run without the
// sampler, which slows a frame two to three times.
//
// The trimmed row imitates the C library's stock settings (trim threshold
// 128 KiB, no top pad). mallopt cannot bring back glibc's sliding threshold,
// so the row is the fixed stock threshold. Before that frame the top of the
// heap is handed back, as the previous frame's frees would have done; after
// it the engine's values return and the heap is grown and touched back to
// its former size, so that the next frame does not pay for the trim.
//
// Run under a display, from anywhere:
//   tests/run-xvfb build/bench/vesk_frame_bench [frames per point, 300]
//
// Outside the driver: a wall-clock timer interrupts the main thread every
// 50 us; each sample walks the stack and counts as driver time when any
// frame lies in the GL stack (libGL*, libGLX*, libGLdispatch, libglapi,
// *_dri.so, libgallium, libLLVM) or in code outside every loaded object
// (the driver's JIT-compiled shaders). Everything else (our libraries,
// Box2D, SDL, libc, X calls made by SDL) is ours. Each sample charges the
// main thread's CPU time since the previous one to where it found the
// thread, so waiting and being preempted cost nothing: a frame's figure is
// the CPU time it spent outside the driver.
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ryncore/ryntesting.h"
#include "rynengine/rynengine_testing.h"
#include "veskdemo.h"

namespace {

// ---- Sampling profiler ---------------------------------------------------------

struct Range {
    uintptr_t begin, end;
    bool driver;
};
Range ranges[512];
int rangeCount = 0;

bool isDriverObject(const char* name) {
    static const char* const kDriver[] = {"libGL",    "libGLX",  "libGLdispatch",
                                          "libglapi", "_dri.so", "libgallium",
                                          "libLLVM",  "libEGL",  "libdrm"};
    for (const char* d : kDriver) {
        if (std::strstr(name, d) != nullptr) {
            return true;
        }
    }
    return false;
}

int collectRange(dl_phdr_info* info, size_t, void*) {
    for (int i = 0; i < info->dlpi_phnum && rangeCount < 512; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            const uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
            ranges[rangeCount++] = {begin, begin + ph.p_memsz, isDriverObject(info->dlpi_name)};
        }
    }
    return 0;
}

// 0: ours, 1: driver, -1: no object (JIT code).
int classify(uintptr_t pc) {
    for (int i = 0; i < rangeCount; ++i) {
        if (pc >= ranges[i].begin && pc < ranges[i].end) {
            return ranges[i].driver ? 1 : 0;
        }
    }
    return -1;
}

// CPU nanoseconds of the main thread, by where the samples found it.
std::atomic<long long> cpuOutside{0};
std::atomic<long long> cpuDriver{0};
long long lastCpu = 0;

long long threadCpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void charge(bool driver, long long now) {
    (driver ? cpuDriver : cpuOutside).fetch_add(now - lastCpu, std::memory_order_relaxed);
    lastCpu = now;
}

struct WalkState {
    bool driver;
    int depth;
};

_Unwind_Reason_Code walkFrame(_Unwind_Context* context, void* arg) {
    WalkState* state = static_cast<WalkState*>(arg);
    const uintptr_t pc = _Unwind_GetIP(context);
    if (pc != 0 && classify(pc) == 1) {
        state->driver = true;
        return _URC_END_OF_STACK;
    }
    return ++state->depth > 64 ? _URC_END_OF_STACK : _URC_NO_REASON;
}

void onSample(int, siginfo_t*, void* context) {
    const int saved = errno;
    const long long entered = threadCpuNs();
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
    const uintptr_t pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    bool driver;
    const int kind = classify(pc);
    if (kind != 0) {
        driver = true; // in the driver, or in its JIT code
    } else {
        WalkState state{false, 0};
        _Unwind_Backtrace(walkFrame, &state);
        driver = state.driver;
    }
    charge(driver, entered);
    lastCpu = threadCpuNs(); // the sampler's own time counts for nobody
    errno = saved;
}

timer_t sampler;

// Charges the CPU time since the last sample to our side (the benchmark's
// own code runs between frames), with the sampler held off meanwhile.
void chargeOurs() {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGPROF);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    charge(false, threadCpuNs());
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// Installs the handler and creates the timer, disarmed.
void setUpSampler() {
    lastCpu = threadCpuNs();
    dl_iterate_phdr(collectRange, nullptr);
    // Warm the unwinder up outside the signal handler.
    WalkState warm{false, 0};
    _Unwind_Backtrace(walkFrame, &warm);
    struct sigaction sa = {};
    sa.sa_sigaction = onSample;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGPROF, &sa, nullptr);
    sigevent ev = {};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = SIGPROF;
    ev._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    timer_create(CLOCK_MONOTONIC, &ev, &sampler);
}

void armSampler(bool on) {
    itimerspec spec = {};
    if (on) {
        spec.it_interval.tv_nsec = 50000;
        spec.it_value.tv_nsec = 50000;
    }
    timer_settime(sampler, 0, &spec, nullptr);
}

// ---- Driving the game ----------------------------------------------------------

constexpr int64_t kFrequency = 1000000;
double now = 0.0;
int frames = 0;

void countFrame(void*) {
    ++frames;
}

// One engine pass with the fake clock 17 ms on: exactly one frame (window
// events take passes of their own, so pass until the frame ran).
void frame() {
    now += 0.017;
    rynTestingSetClock(kFrequency, std::llround(now * kFrequency),
                       static_cast<uint32_t>(now * 1000.0));
    const int before = frames;
    for (int i = 0; i < 1000 && frames == before; ++i) {
        rynTestingEngineRunPass();
    }
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// ---- The heap as the C library leaves it -------------------------------------

// The engine's values (rynengine.cpp), put back after each trimmed frame.
constexpr int kKeptTrim = 64 * 1024 * 1024;
constexpr int kKeptPad = 16 * 1024 * 1024;
constexpr size_t kBlock = 64 * 1024; // below the mmap threshold: from the heap

// The end of the main arena, the one the main thread's frees trim; mallinfo2
// would add up the driver threads' arenas too.
uintptr_t heapEnd() {
    return reinterpret_cast<uintptr_t>(sbrk(0));
}

// Stock trimming from here on. A free of 64 KiB or more trims the top, as
// the previous frame's frees would have under these settings.
void trimAsBefore() {
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 0);
    void* volatile poke = std::malloc(96 * 1024); // volatile: the pair must not fold away
    std::free(poke);
}

// The engine's values again, with the heap grown back to `end` and every
// block touched, as the kept heap had them resident.
void keepAgain(uintptr_t end) {
    mallopt(M_TRIM_THRESHOLD, kKeptTrim);
    mallopt(M_TOP_PAD, 0); // grow in step with the blocks, or one sbrk ends the loop
    std::vector<void*> blocks;
    blocks.reserve(4096);
    while (heapEnd() < end && blocks.size() < blocks.capacity()) {
        void* block = std::malloc(kBlock);
        if (block == nullptr) {
            break;
        }
        std::memset(block, 1, kBlock);
        blocks.push_back(block);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        std::free(*it);
    }
    mallopt(M_TOP_PAD, kKeptPad);
}

// ---- Measuring -----------------------------------------------------------------

// The kinds of frame a point cycles through, in this order. The trimmed
// frame and the heap's refill come just before the update-only frame, which
// takes the cold caches; the default and fast frames keep their neighbours.
enum Kind { kDefault, kFast, kTrimmed, kUpdate, kSampled, kSampledDefault, kKinds };

bool gameBatching = false; // the mode the game chose for itself

struct Row {
    std::string name;
    double wallMedian[kKinds], wallWorst[kKinds], draws[kKinds];
    double outsideMedian[2], outsideWorst[2]; // fast, default
};
std::vector<Row> rows;

// Measures n frames, the kinds in turn so that each sees nearly the same
// state.
void measure(const char* name, int n) {
    std::fprintf(stderr, "measuring: %s\n", name);
    std::vector<double> wall[kKinds], draws[kKinds], outside[2];
    for (int i = 0; i < n; ++i) {
        const Kind kind = static_cast<Kind>(i % kKinds);
        demoSetFrameDrawing(kind != kUpdate);
        rynGraphicsSetBatching(kind == kFast || kind == kSampled);
        const bool sampled = kind == kSampled || kind == kSampledDefault;
        const bool trimmed = kind == kTrimmed;
        const uintptr_t heap = trimmed ? heapEnd() : 0;
        if (trimmed) {
            trimAsBefore();
        }
        long long outside0 = 0;
        if (sampled) {
            chargeOurs();
            outside0 = cpuOutside.load();
            armSampler(true);
        }
        const uint64_t draws0 = rynTestingGraphicsGetDrawCount();
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        const uint64_t draws1 = rynTestingGraphicsGetDrawCount();
        if (sampled) {
            armSampler(false);
            chargeOurs(); // the tail since the last sample counts as ours
            outside[kind == kSampled ? 0 : 1].push_back(
                static_cast<double>(cpuOutside.load() - outside0) / 1e6);
        }
        if (trimmed) {
            keepAgain(heap);
        }
        wall[kind].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        draws[kind].push_back(static_cast<double>(draws1 - draws0));
    }
    demoSetFrameDrawing(true);
    rynGraphicsSetBatching(gameBatching);
    Row row;
    row.name = name;
    for (int k = 0; k < kKinds; ++k) {
        row.wallMedian[k] = percentile(wall[k], 0.5);
        row.wallWorst[k] = percentile(wall[k], 1.0);
        row.draws[k] = percentile(draws[k], 0.5);
    }
    for (int m = 0; m < 2; ++m) {
        row.outsideMedian[m] = percentile(outside[m], 0.5);
        row.outsideWorst[m] = percentile(outside[m], 1.0);
    }
    rows.push_back(row);
}

double ratio(double a, double b) {
    return b > 0.0 ? a / b : 0.0;
}

void printTables(int n) {
    std::printf("%d frames per point, a sixth of each kind; times in ms\n\n", n);
    std::printf("%-22s %15s  %15s  %15s  %21s\n", "wall time per frame", "default mode",
                "before, trimmed", "fast (batching)", "ratio to fast");
    std::printf("%-22s %7s %7s  %7s %7s  %7s %7s  %9s %11s\n", "point", "median", "worst", "median",
                "worst", "median", "worst", "dflt/fast", "before/fast");
    for (const Row& r : rows) {
        std::printf("%-22s %7.2f %7.2f  %7.2f %7.2f  %7.2f %7.2f  %8.2fx %10.2fx\n", r.name.c_str(),
                    r.wallMedian[kDefault], r.wallWorst[kDefault], r.wallMedian[kTrimmed],
                    r.wallWorst[kTrimmed], r.wallMedian[kFast], r.wallWorst[kFast],
                    ratio(r.wallMedian[kDefault], r.wallMedian[kFast]),
                    ratio(r.wallMedian[kTrimmed], r.wallMedian[kFast]));
    }
    std::printf("\n%-22s %13s  %15s  %31s\n", "per frame", "GL draws", "update only",
                "outside GL, CPU: fast    default");
    std::printf("%-22s %6s %6s  %7s %7s  %7s %7s  %7s %7s\n", "point", "dflt", "fast", "median",
                "worst", "median", "worst", "median", "worst");
    for (const Row& r : rows) {
        std::printf("%-22s %6.0f %6.0f  %7.2f %7.2f  %7.2f %7.2f  %7.2f %7.2f\n", r.name.c_str(),
                    r.draws[kDefault], r.draws[kFast], r.wallMedian[kUpdate], r.wallWorst[kUpdate],
                    r.outsideMedian[0], r.outsideWorst[0], r.outsideMedian[1], r.outsideWorst[1]);
    }
}

void moveVehicle(float x, float y) {
    rynPhysBodySetXForm1(clawBody, x, y, 0.0f);
}

long peakRssKiB() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    // A scratch working folder with rsc pointing at the build's resources.
    char pattern[] = "/tmp/veskbench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr || symlink(VESK_BENCH_RSC_DIR, (std::string(dir) + "/rsc").c_str()) != 0 ||
        chdir(dir) != 0) {
        std::perror("scratch folder");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rynTestingSetClock(kFrequency, 0, 0);
    rynTestingSetInputFocus(true);
    rynTestingSetKey(SDL_SCANCODE_ESCAPE, false);
    rynTestingSetMouse(700, 400, 0);
    if (!demoStartUp()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    rynExecManagerAdd(countFrame, nullptr, nullptr);

    // Straight to the level; the intro lifts the vehicle and hands over.
    demoSetScene(levelBuild);
    for (int i = 0; i < 2000 && !controlEnabled; ++i) {
        frame();
    }
    if (!controlEnabled) {
        std::fprintf(stderr, "control was never handed over\n");
        return 1;
    }
    clawInvulnerable = true; // the Defenders must not end the run
    // Both modes take turns while the level settles, so that the driver
    // compiles what each needs before anything is measured.
    gameBatching = rynGraphicsIsBatching();
    for (int i = 0; i < 30; ++i) {
        rynGraphicsSetBatching(i % 2 == 0);
        frame();
    }
    rynGraphicsSetBatching(gameBatching);
    setUpSampler();

    measure("start", n);

    // The pyramid at 2500: set its bottom row off and watch the chain.
    moveVehicle(2300.0f, 350.0f);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    const rynRect blast = {2480.0f, 32.0f, 25.0f, 25.0f};
    const rynColor white = {1.0f, 1.0f, 1.0f, 1.0f};
    explosionSpawn(demoRes.explosion, &blast, 0.0f, &white);
    measure("pyramid exploding", n);

    // The gates, with cargo boxes dropped through their beams.
    moveVehicle(3500.0f, 350.0f);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    for (int i = 0; i < 12; ++i) {
        cargoBoxCreate(1, 3380.0f + 70.0f * static_cast<float>(i), 600.0f);
    }
    measure("gates, debris flying", n);

    // The Defenders close in and fire.
    moveVehicle(4500.0f, 350.0f);
    measure("Defenders attacking", n);

    printTables(n);
    std::printf("peak resident memory: %ld KiB\n", peakRssKiB());
    std::fflush(stdout);
    std::_Exit(0); // the engine's shutdown is not what is measured
}
