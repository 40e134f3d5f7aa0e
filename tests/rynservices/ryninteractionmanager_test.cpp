// The interaction manager: handlers reading the keyboard and mouse records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rynservices.h"
#include "testsupport.h"

namespace {

// Checks that interaction handlers receive the very keyboard and mouse records given to execute,
// in order of adding. Each handler call appends one entry to a shared list with its tag, both
// pointers and the W key as read during the call; the tests then compare that list. The fixture
// starts the manager with an empty list and owns both records, so they outlive each pass.
struct Seen {
    int tag;
    const rynKeyboardState* keyboard;
    const rynMouseState* mouse;
    int32_t w;
};

std::vector<Seen> seen;

// W is copied during the call, which shows that the handler can read the record at that moment and
// not just receive its address.
void handler(void* userData, const rynKeyboardState* keyboard, const rynMouseState* mouse) {
    seen.push_back(
        Seen{static_cast<int>(reinterpret_cast<intptr_t>(userData)), keyboard, mouse, keyboard->W});
}

void* tag(int n) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

class InteractionManager : public ::testing::Test {
  protected:
    void SetUp() override {
        rynInteractionManagerInit();
        seen.clear();
    }
    void TearDown() override { rynInteractionManagerDeInit(); }

    rynKeyboardState keyboard{};
    rynMouseState mouse{};
};

TEST_F(InteractionManager, HandlersReadTheGivenRecordsInOrderOfAdding) {
    bool controlEnabled = false;
    rynInteractionManagerAdd(handler, tag(1), &controlEnabled);
    rynInteractionManagerAdd(handler, tag(2), nullptr);
    keyboard.W = 128;
    rynInteractionManagerExecute(&keyboard, &mouse);
    // The assert stops the test here on a wrong size, before the indexing below could run past the
    // end.
    ASSERT_EQ(seen.size(), 1u) << "control is not enabled yet";
    EXPECT_EQ(seen[0].tag, 2);

    seen.clear();
    controlEnabled = true;
    rynInteractionManagerExecute(&keyboard, &mouse);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].tag, 1);
    EXPECT_EQ(seen[1].tag, 2);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.keyboard, &keyboard);
        EXPECT_EQ(s.mouse, &mouse);
        EXPECT_EQ(s.w, 128);
    }
}

int32_t self = -1;
// self must hold this entry's id before the pass starts, as the handler is not given its own id.
void runOnce(void* userData, const rynKeyboardState* keyboard, const rynMouseState* mouse) {
    handler(userData, keyboard, mouse);
    rynInteractionManagerRemove(self);
}

TEST_F(InteractionManager, AHandlerMayRemoveItself) {
    self = rynInteractionManagerAdd(runOnce, tag(1), nullptr);
    rynInteractionManagerAdd(handler, tag(2), nullptr);
    rynInteractionManagerExecute(&keyboard, &mouse);
    rynInteractionManagerExecute(&keyboard, &mouse);
    // Three calls in two passes: 1 and 2 in the first, then 2 alone.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].tag, 1);
    EXPECT_EQ(seen[1].tag, 2);
    EXPECT_EQ(seen[2].tag, 2);
}

TEST_F(InteractionManager, DeInitDropsEveryHandler) {
    rynInteractionManagerAdd(handler, tag(1), nullptr);
    rynInteractionManagerDeInit();
    rynInteractionManagerInit();
    rynInteractionManagerExecute(&keyboard, &mouse);
    EXPECT_TRUE(seen.empty());
}

TEST_F(InteractionManager, ContractViolations) {
    const char* const source = "src/rynservices/ryninteractionmanager";
    EXPECT_DEATH(rynInteractionManagerRemove(123456), rynTest::assertReport("registered", source));
    EXPECT_DEATH(rynInteractionManagerExecute(nullptr, &mouse),
                 rynTest::assertReport("keyboard != NULL", source));
}

} // namespace
