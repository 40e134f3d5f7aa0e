// The display manager: layer order, flags and the cull region.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rynservices.h"
#include "testsupport.h"

namespace {

// Checks the display manager by letting callbacks write numbers into one shared vector and
// comparing it with the expected drawing order. The fixture starts the manager before each test
// and shuts it down after. Tests register entries through add, or call rynDispManagerAdd directly
// when they need another callback or their own layer variable, then run a pass with execute.
// Callbacks that change something mid-pass push 0, so their turn shows up among the tagged
// entries. Contract violations are checked by matching the assertion report against the path
// below.
const char* const source = "src/rynservices/ryndispmanager";

std::vector<int> drawn;

// The number is carried in the pointer value itself, so userData is converted back and never
// dereferenced.
void record(void* userData) {
    drawn.push_back(static_cast<int>(reinterpret_cast<intptr_t>(userData)));
}

void* tag(int n) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

class DispManager : public ::testing::Test {
  protected:
    void SetUp() override {
        rynDispManagerInit();
        drawn.clear();
    }
    void TearDown() override { rynDispManagerDeInit(); }

    // The address of the by-value parameter is passed as the layer, which holds up only because
    // the manager reads the layer while adding. The flag and rect pointers are read again at each
    // execute, so what they point to must outlive the passes of the test.
    int32_t add(int n, int32_t layer, const bool* flag = nullptr, const rynRect* rect = nullptr) {
        return rynDispManagerAdd(record, tag(n), flag, rect, &layer);
    }

    std::vector<int> execute() {
        drawn.clear();
        rynDispManagerExecute();
        return drawn;
    }
};

TEST_F(DispManager, LayersAscendThenRegistrationOrderWithinALayer) {
    add(1, 5);
    add(2, 0);
    add(3, 10);
    add(4, 5);
    add(5, 0);
    add(6, 1);
    // Layer 0 holds 2 and 5, layer 1 holds 6, layer 5 holds 1 and 4, and layer 10 holds 3.
    EXPECT_EQ(execute(), (std::vector<int>{2, 5, 6, 1, 4, 3}));
    EXPECT_EQ(execute(), (std::vector<int>{2, 5, 6, 1, 4, 3}))
        << "the order holds frame after frame";
}

TEST_F(DispManager, TheLayerIsReadOnceWhenAdded) {
    int32_t layer = 7;
    rynDispManagerAdd(record, tag(1), nullptr, nullptr, &layer);
    add(2, 3);
    // Entry 1 must stay in layer 7, behind entry 2 in layer 3; if the variable were read again,
    // the 0 would bring entry 1 to the front.
    layer = 0;
    EXPECT_EQ(execute(), (std::vector<int>{2, 1}));
}

TEST_F(DispManager, FlagsAreReadAtEveryExecute) {
    bool on = true;
    bool off = false;
    unsigned char byteFlag = 128; // any non-zero byte counts as set
    add(1, 0, &on);
    add(2, 0, &off);
    add(3, 0, nullptr);
    add(4, 0, reinterpret_cast<const bool*>(&byteFlag));
    EXPECT_EQ(execute(), (std::vector<int>{1, 3, 4}));
    on = false;
    off = true;
    byteFlag = 0;
    EXPECT_EQ(execute(), (std::vector<int>{2, 3}));
}

bool laterFlag = true;
void hideLater(void*) {
    drawn.push_back(0);
    laterFlag = false;
}

TEST_F(DispManager, AFlagClearedByAnEarlierCallbackSkipsItsEntryInTheSamePass) {
    laterFlag = true;
    int32_t layer = 0;
    // Added first in the same layer, so it runs before entry 1 and clears the flag while that
    // entry is still waiting. The flag must therefore be read at the entry's turn and not once at
    // the start of the pass.
    rynDispManagerAdd(hideLater, nullptr, nullptr, nullptr, &layer);
    add(1, 0, &laterFlag);
    EXPECT_EQ(execute(), (std::vector<int>{0}));
}

TEST_F(DispManager, EntriesWhollyOffTheCullRegionAreSkipped) {
    struct Case {
        const char* what;
        rynRect rect;
        bool drawn;
    };
    // Touching edges count as visible. A rectangle at x -32 with width 32 ends at 0 and is drawn,
    // while one at -33 ends at -1 and is skipped. A negative width extends to the left: 1050 with
    // -40 reaches 1010, inside the limit of 1024, but 1100 with -40 reaches only 1060.
    const Case cases[] = {
        {"inside", {100, 100, 32, 32}, true},
        {"overlapping the left edge", {-20, 100, 32, 32}, true},
        {"overlapping the top edge", {100, 750, 32, 32}, true},
        {"covering the whole region", {-10, -10, 2000, 2000}, true},
        {"sharing the left edge", {-32, 100, 32, 32}, true},
        {"sharing the right edge", {1024, 100, 32, 32}, true},
        {"wholly left", {-33, 100, 32, 32}, false},
        {"wholly right", {1025, 100, 32, 32}, false},
        {"wholly above", {100, 769, 32, 32}, false},
        {"wholly below", {100, -40, 32, 32}, false},
        {"negative width reaching in from the right", {1050, 100, -40, 32}, true},
        {"negative width wholly right", {1100, 100, -40, 32}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Init on a running manager drops the entry of the previous case, so each pass has at most
        // one entry to draw.
        rynDispManagerInit();
        rynDispManagerSetCullRegion(0, 0, 1024, 768);
        add(1, 0, nullptr, &c.rect);
        EXPECT_EQ(execute().size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(rynDispManagerIsVisible(&c.rect), c.drawn); // the same test for callbacks
    }
}

TEST_F(DispManager, NothingIsCulledBeforeARegionIsSet) {
    const rynRect farAway{50000, 50000, 10, 10};
    add(1, 0, nullptr, &farAway);
    EXPECT_EQ(execute(), (std::vector<int>{1}));
    EXPECT_TRUE(rynDispManagerIsVisible(&farAway));
}

TEST_F(DispManager, EntriesWithoutARectangleAreNeverCulled) {
    rynDispManagerSetCullRegion(0, 0, 10, 10);
    add(1, 0);
    EXPECT_EQ(execute(), (std::vector<int>{1}));
}

TEST_F(DispManager, TheCullRegionFollowsItsPositionAndTheRectanglesTheirOwners) {
    rynDispManagerSetCullRegion(0, 0, 1024, 768);
    const rynRect atOrigin{100, 100, 32, 32};
    rynRect moving{2000, 100, 32, 32};
    add(1, 0, nullptr, &atOrigin);
    add(2, 0, nullptr, &moving);
    EXPECT_EQ(execute(), (std::vector<int>{1}));
    // The region now spans x 1500 to 2524, which leaves out the rectangle ending at 132 and takes
    // in the one starting at 2000.
    rynDispManagerSetCullRegionPos(1500, 0); // the camera moved right; the size stays
    EXPECT_EQ(execute(), (std::vector<int>{2}));
    moving.x = 3000; // beyond 1500 + 1024
    EXPECT_EQ(execute(), (std::vector<int>{}));
}

TEST_F(DispManager, TheLayerCountBoundsLayers) {
    add(1, 10); // the default count allows layer 10
    rynDispManagerSetLayerCount(12);
    add(2, 12);
    rynDispManagerSetLayerCount(10);
    add(3, 0);
    EXPECT_EQ(execute(), (std::vector<int>{3, 1, 2}))
        << "entries above a lowered count keep drawing";
}

TEST_F(DispManager, LayersOutsideTheCountAreContractViolations) {
    rynDispManagerSetLayerCount(10);
    // The count is itself a permitted layer, so with a count of 10 the first refused layer is 11.
    int32_t eleven = 11;
    int32_t negative = -1;
    EXPECT_DEATH(rynDispManagerAdd(record, nullptr, nullptr, nullptr, &eleven),
                 rynTest::assertReport("*layer >= 0 && *layer <= layerCount", source));
    EXPECT_DEATH(rynDispManagerAdd(record, nullptr, nullptr, nullptr, &negative),
                 rynTest::assertReport("*layer >= 0 && *layer <= layerCount", source));
    EXPECT_DEATH(rynDispManagerAdd(record, nullptr, nullptr, nullptr, nullptr),
                 rynTest::assertReport("layer != NULL", source));
}

TEST_F(DispManager, RemovedEntriesNoLongerDraw) {
    add(1, 2);
    const int32_t second = add(2, 2);
    add(3, 1);
    rynDispManagerRemove(second);
    EXPECT_EQ(execute(), (std::vector<int>{3, 1}));
}

TEST_F(DispManager, RemovingAnUnregisteredEntryIsAContractViolation) {
    const int32_t entry = add(1, 0);
    rynDispManagerRemove(entry);
    EXPECT_DEATH(rynDispManagerRemove(entry), rynTest::assertReport("registered", source));
    EXPECT_DEATH(rynDispManagerRemove(entry + 1000), rynTest::assertReport("registered", source));
}

// Callbacks that change the manager while it draws.
int32_t victim = -1;
void removeVictim(void*) {
    drawn.push_back(0);
    // Resetting victim to -1 makes the removal happen once; a second pass would otherwise remove
    // the same id again and trip the registered assertion.
    if (victim >= 0) {
        rynDispManagerRemove(victim);
        victim = -1;
    }
}

TEST_F(DispManager, AnEntryRemovedDuringExecuteIsSkippedAndTheRestStillDraw) {
    int32_t layer = 1;
    add(1, 0);
    rynDispManagerAdd(removeVictim, nullptr, nullptr, nullptr, &layer);
    victim = add(2, 1);
    add(3, 1);
    add(4, 3);
    EXPECT_EQ(execute(), (std::vector<int>{1, 0, 3, 4}));
    EXPECT_EQ(execute(), (std::vector<int>{1, 0, 3, 4}));
}

TEST_F(DispManager, AnEntryMayRemoveItselfAndOneDrawnBeforeIt) {
    int32_t layer = 1;
    victim = add(1, 0); // already drawn when the remover runs
    rynDispManagerAdd(removeVictim, nullptr, nullptr, nullptr, &layer);
    add(2, 2);
    EXPECT_EQ(execute(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(execute(), (std::vector<int>{0, 2}));

    rynDispManagerInit();
    // Here the victim is the remover itself: it draws once, and the entry after it still gets its
    // turn in that same pass.
    victim = rynDispManagerAdd(removeVictim, nullptr, nullptr, nullptr, &layer);
    add(3, 1);
    EXPECT_EQ(execute(), (std::vector<int>{0, 3}));
    EXPECT_EQ(execute(), (std::vector<int>{3}));
}

void spawnInLayerZero(void*) {
    drawn.push_back(0);
    int32_t layer = 0;
    rynDispManagerAdd(record, tag(9), nullptr, nullptr, &layer);
}

TEST_F(DispManager, AnEntryAddedDuringExecuteDrawsFromTheNextExecuteInItsLayer) {
    int32_t layer = 5;
    const int32_t spawner = rynDispManagerAdd(spawnInLayerZero, nullptr, nullptr, nullptr, &layer);
    add(1, 0);
    add(2, 5);
    // The spawner in layer 5 adds a 9 to layer 0, which this pass has already gone through, so
    // nothing extra is drawn.
    EXPECT_EQ(execute(), (std::vector<int>{1, 0, 2}));
    rynDispManagerRemove(spawner);
    EXPECT_EQ(execute(), (std::vector<int>{1, 9, 2}));
}

void removeSpawned(void*) {
    drawn.push_back(0);
    int32_t layer = 0;
    rynDispManagerRemove(rynDispManagerAdd(record, tag(9), nullptr, nullptr, &layer));
}

TEST_F(DispManager, AnEntryAddedAndRemovedDuringOneExecuteNeverDraws) {
    int32_t layer = 1;
    const int32_t entry = rynDispManagerAdd(removeSpawned, nullptr, nullptr, nullptr, &layer);
    EXPECT_EQ(execute(), (std::vector<int>{0}));
    // The remaining entry must go before the last check, since it would otherwise draw its own 0
    // again.
    rynDispManagerRemove(entry);
    EXPECT_EQ(execute(), (std::vector<int>{}));
}

TEST_F(DispManager, DeInitDropsEveryEntryAndTheCullRegion) {
    rynDispManagerSetCullRegion(0, 0, 10, 10);
    rynDispManagerSetLayerCount(20);
    add(1, 0);
    add(2, 20);
    rynDispManagerDeInit();
    rynDispManagerInit();
    EXPECT_EQ(execute(), (std::vector<int>{}));
    const rynRect farAway{500, 500, 10, 10};
    add(3, 10, nullptr, &farAway);
    EXPECT_EQ(execute(), (std::vector<int>{3})) << "no cull region after a restart";
    // Layer 20 was accepted before the restart, so its refusal here shows that the raised count
    // did not survive.
    int32_t twenty = 20;
    EXPECT_DEATH(rynDispManagerAdd(record, nullptr, nullptr, nullptr, &twenty),
                 rynTest::assertReport("*layer >= 0 && *layer <= layerCount", source))
        << "the layer count is back to 10";
}

} // namespace
