// The exec manager: order of adding, flags, and changes made from inside a pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rynservices.h"
#include "testsupport.h"

namespace {

// Checks the exec manager by having callbacks append numbers to one shared vector and comparing it
// with the expected run order after each pass. The fixture starts and shuts down the manager
// around each test. Besides plain recording, some callbacks remove entries, add entries, start
// another pass or shut the manager down while a pass is running; these push 0 so their own turn is
// visible.
const char* const source = "src/rynservices/rynexecmanager";

std::vector<int> ran;

void record(void* userData) {
    ran.push_back(static_cast<int>(reinterpret_cast<intptr_t>(userData)));
}

void* tag(int n) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

class ExecManager : public ::testing::Test {
  protected:
    void SetUp() override {
        rynExecManagerInit();
        ran.clear();
    }
    void TearDown() override { rynExecManagerDeInit(); }

    std::vector<int> execute() {
        ran.clear();
        rynExecManagerExecute();
        return ran;
    }
};

TEST_F(ExecManager, RunsEntriesInOrderOfAddingSkippingClearedFlags) {
    bool alive = true;
    unsigned char byteFlag = 1;
    rynExecManagerAdd(record, tag(1), nullptr);
    rynExecManagerAdd(record, tag(2), &alive);
    rynExecManagerAdd(record, tag(3), reinterpret_cast<const bool*>(&byteFlag));
    rynExecManagerAdd(record, tag(4), nullptr);
    EXPECT_EQ(execute(), (std::vector<int>{1, 2, 3, 4}));
    alive = false; // the entity died
    byteFlag = 0;
    EXPECT_EQ(execute(), (std::vector<int>{1, 4}));
    alive = true;
    // Entry 2 returns to its old place between 1 and 4, so a cleared flag skips an entry without
    // unregistering it.
    EXPECT_EQ(execute(), (std::vector<int>{1, 2, 4}));
}

// Removal from inside a callback, in every position relative to the caller.
int32_t victim = -1;
void removeVictim(void*) {
    ran.push_back(0);
    if (victim >= 0) {
        rynExecManagerRemove(victim);
        victim = -1;
    }
}

TEST_F(ExecManager, RemovalDuringExecuteNeitherSkipsNorRepeatsOthers) {
    struct Case {
        const char* what;
        int victimIndex; // among the entries 1, remover, 2, 3
        std::vector<int> first;
        std::vector<int> second;
    };
    const Case cases[] = {
        {"an entry that already ran", 0, {1, 0, 2, 3}, {0, 2, 3}},
        {"itself", 1, {1, 0, 2, 3}, {1, 2, 3}},
        {"the next entry", 2, {1, 0, 3}, {1, 0, 3}},
        {"the last entry", 3, {1, 0, 2}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rynExecManagerInit();
        const int32_t ids[] = {rynExecManagerAdd(record, tag(1), nullptr),
                               rynExecManagerAdd(removeVictim, nullptr, nullptr),
                               rynExecManagerAdd(record, tag(2), nullptr),
                               rynExecManagerAdd(record, tag(3), nullptr)};
        // Index 1 makes the remover its own victim: it still finishes its turn, entries 2 and 3
        // follow in the same pass, and the second pass is 1, 2, 3.
        victim = ids[c.victimIndex];
        EXPECT_EQ(execute(), c.first);
        EXPECT_EQ(execute(), c.second);
    }
}

void spawnOne(void*) {
    ran.push_back(0);
    rynExecManagerAdd(record, tag(9), nullptr);
}

TEST_F(ExecManager, AnEntryAddedDuringExecuteRunsFromTheNextExecute) {
    const int32_t spawner = rynExecManagerAdd(spawnOne, nullptr, nullptr);
    rynExecManagerAdd(record, tag(1), nullptr);
    EXPECT_EQ(execute(), (std::vector<int>{0, 1}));
    EXPECT_EQ(execute(), (std::vector<int>{0, 1, 9})) << "one new entry per pass, at the end";
    rynExecManagerRemove(spawner);
    // Both earlier passes left one 9 each, and with the spawner gone no third one is added.
    EXPECT_EQ(execute(), (std::vector<int>{1, 9, 9}));
}

void nestedExecute(void*) {
    ran.push_back(0);
    static int depth = 0;
    // The post-increment lets only the outermost call start another pass: it sees 0 and leaves 1,
    // while the nested call sees 1 and goes straight on to the decrement. Without this the passes
    // would recurse without end.
    if (depth++ == 0) {
        rynExecManagerExecute();
    }
    --depth;
}

TEST_F(ExecManager, ExecuteCalledFromACallbackRunsAFullNestedPass) {
    rynExecManagerAdd(record, tag(1), nullptr);
    rynExecManagerAdd(nestedExecute, nullptr, nullptr);
    rynExecManagerAdd(record, tag(2), nullptr);
    // The nested pass contributes 1, 0, 2 in the middle of the outer one, whose own 2 comes last.
    EXPECT_EQ(execute(), (std::vector<int>{1, 0, 1, 0, 2, 2}));
}

void deInitInside(void*) {
    ran.push_back(0);
    rynExecManagerDeInit();
}

TEST_F(ExecManager, DeInitDropsEveryEntryEvenFromInsideExecute) {
    rynExecManagerAdd(record, tag(1), nullptr);
    rynExecManagerAdd(deInitInside, nullptr, nullptr);
    rynExecManagerAdd(record, tag(2), nullptr);
    EXPECT_EQ(execute(), (std::vector<int>{1, 0}));
    EXPECT_EQ(execute(), (std::vector<int>{}));
    // No Init follows the DeInit made in the callback, yet the manager takes a new entry and runs
    // it.
    rynExecManagerAdd(record, tag(3), nullptr);
    EXPECT_EQ(execute(), (std::vector<int>{3}));
}

TEST_F(ExecManager, ContractViolations) {
    const int32_t entry = rynExecManagerAdd(record, nullptr, nullptr);
    rynExecManagerRemove(entry);
    EXPECT_DEATH(rynExecManagerRemove(entry), rynTest::assertReport("registered", source));
    EXPECT_DEATH(rynExecManagerAdd(nullptr, nullptr, nullptr),
                 rynTest::assertReport("callback != NULL", source));
}

} // namespace
