// The platform feed: a recorder gets every value the clock, window and input
// reads took, in order; a player's values replace the platform's, and a
// player with nothing to give makes the reads say "nothing".
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "rynutil.h"

namespace {

struct Value {
    int kind;
    std::vector<uint8_t> bytes;
};

std::vector<Value> stored;
std::deque<Value> toPlay;

void store(int kind, const void* data, uint32_t size, void*) {
    const auto* p = static_cast<const uint8_t*>(data);
    stored.push_back({kind, std::vector<uint8_t>(p, p + size)});
}

int32_t load(int kind, void* data, uint32_t capacity, void*) {
    if (toPlay.empty() || toPlay.front().kind != kind || toPlay.front().bytes.size() > capacity) {
        return -1;
    }
    const Value v = toPlay.front();
    toPlay.pop_front();
    if (!v.bytes.empty()) {
        std::memcpy(data, v.bytes.data(), v.bytes.size());
    }
    return static_cast<int32_t>(v.bytes.size());
}

template <typename T> Value value(int kind, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    return {kind, std::vector<uint8_t>(p, p + sizeof v)};
}

class PlatformFeed : public ::testing::Test {
  protected:
    void SetUp() override {
        stored.clear();
        toPlay.clear();
    }
    void TearDown() override {
        rynPlatformSetRecorder(nullptr, nullptr);
        rynPlatformSetPlayer(nullptr, nullptr);
        rynTestingUseRealClock();
    }
};

// The start-up clock as the feed carries it.
struct ClockStart {
    int64_t frequency;
    int64_t counter;
    uint32_t milliseconds;
    uint32_t unused;
};

TEST_F(PlatformFeed, TheRecorderGetsTheClockAsItWasRead) {
    rynPlatformSetRecorder(store, nullptr);
    rynTestingSetClock(1000, 250, 77);
    ASSERT_TRUE(rynSystemInit());
    rynTestingAdvanceClock(500);
    rynSystemUpdate();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].kind, RYN_PLATFORM_CLOCK_START);
    ASSERT_EQ(stored[0].bytes.size(), sizeof(ClockStart));
    ClockStart start;
    std::memcpy(&start, stored[0].bytes.data(), sizeof start);
    EXPECT_EQ(start.frequency, 1000);
    EXPECT_EQ(start.counter, 250);
    EXPECT_EQ(start.milliseconds, 77u);
    EXPECT_EQ(stored[1].kind, RYN_PLATFORM_CLOCK);
    int64_t sample = 0;
    ASSERT_EQ(stored[1].bytes.size(), sizeof sample);
    std::memcpy(&sample, stored[1].bytes.data(), sizeof sample);
    EXPECT_EQ(sample, 750);
    EXPECT_EQ(rynSystemGetElapsedSeconds(), 0.5f);

    rynPlatformSetRecorder(nullptr, nullptr); // removed: nothing more is kept
    rynSystemUpdate();
    EXPECT_EQ(stored.size(), 2u);
}

TEST_F(PlatformFeed, ThePlayersClockReplacesThePlatformsAndSeedsTheGenerator) {
    rynSystemInit(); // whatever the real clock says
    rynMathSetSeed(4242);
    const int expected[3] = {rynMathRandomInt(0, 1000000), rynMathRandomInt(0, 1000000),
                             rynMathRandomInt(0, 1000000)};

    rynTestingSetClock(1000, 999999, 1); // not what plays
    toPlay.push_back(value(RYN_PLATFORM_CLOCK_START, ClockStart{100, 20, 4242, 0}));
    toPlay.push_back(value(RYN_PLATFORM_CLOCK, int64_t{270}));
    rynPlatformSetPlayer(load, nullptr);
    ASSERT_TRUE(rynSystemInit());
    for (int e : expected) {
        EXPECT_EQ(rynMathRandomInt(0, 1000000), e);
    }
    rynSystemUpdate();
    EXPECT_EQ(rynSystemGetElapsedSeconds(), 2.5f);
    EXPECT_TRUE(toPlay.empty());
}

TEST_F(PlatformFeed, ThePlayersInputReplacesTheDevicesWithoutAWindow) {
    rynKeyboardState keys{};
    keys.D = 128;
    rynMouseState mouse{128, 0, 0, 1.0f, -2.0f, 300.0f, 40.0f};
    rynGamepadState pad{};
    pad.connected = true;
    pad.leftX = 0.5f;
    toPlay.push_back(value(RYN_PLATFORM_ACTIVE, true));
    toPlay.push_back(value(RYN_PLATFORM_KEYBOARD, keys));
    toPlay.push_back(value(RYN_PLATFORM_MOUSE, mouse));
    toPlay.push_back(value(RYN_PLATFORM_PAD_COUNT, int32_t{3}));
    toPlay.push_back(value(RYN_PLATFORM_PAD, pad));
    rynPlatformSetPlayer(load, nullptr);

    EXPECT_TRUE(rynWindowIsActive()); // no window was ever made
    rynKeyboardState readKeys{};
    rynInputListenKeyboard(&readKeys);
    EXPECT_EQ(std::memcmp(&readKeys, &keys, sizeof keys), 0);
    rynMouseState readMouse{};
    rynInputListenMouse(&readMouse);
    EXPECT_EQ(readMouse.leftButton, 128);
    EXPECT_EQ(readMouse.x, 300.0f);
    EXPECT_EQ(readMouse.dy, -2.0f);
    EXPECT_EQ(rynInputGetGamepadCount(), 3);
    rynGamepadState readPad{};
    rynInputListenGamepad(1, &readPad);
    EXPECT_TRUE(readPad.connected);
    EXPECT_EQ(readPad.leftX, 0.5f);
    EXPECT_TRUE(toPlay.empty());

    // Nothing left to play: every read says "nothing" and leaves its record.
    EXPECT_FALSE(rynWindowIsActive());
    EXPECT_EQ(rynInputGetGamepadCount(), 0);
    rynInputListenKeyboard(&readKeys);
    EXPECT_EQ(readKeys.D, 128);
    EXPECT_FALSE(rynWindowPeekMsg(nullptr));
}

TEST_F(PlatformFeed, APlayedEventReachesTheMessageAndTheHook) {
    struct Seen {
        int calls = 0;
        uint32_t type = 0;
    } seen;
    rynWindowSetEventHook(
        [](const void* event, void* user) {
            auto* s = static_cast<Seen*>(user);
            ++s->calls;
            std::memcpy(&s->type, event, sizeof s->type); // the event type comes first
            return true;
        },
        &seen);
    // An event as the window module feeds it: the window's id, then the event.
    std::vector<uint8_t> fed(8 + 56, 0);
    const uint32_t keyDown = 0x300; // SDL_KEYDOWN
    std::memcpy(fed.data() + 8, &keyDown, sizeof keyDown);
    const int32_t scancode = 7; // SDL_SCANCODE_D, after type, time, window, state, repeat, padding
    std::memcpy(fed.data() + 8 + 16, &scancode, sizeof scancode);
    toPlay.push_back({RYN_PLATFORM_EVENT, fed});
    toPlay.push_back({RYN_PLATFORM_EVENT, {}});
    rynPlatformSetPlayer(load, nullptr);

    rynWindowMsg msg{};
    ASSERT_TRUE(rynWindowPeekMsg(&msg));
    EXPECT_EQ(msg.type, keyDown);
    EXPECT_EQ(msg.code, 7);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.type, keyDown);
    EXPECT_FALSE(rynWindowPeekMsg(&msg)); // the recorded empty queue
    EXPECT_EQ(seen.calls, 1);
    rynWindowSetEventHook(nullptr, nullptr);
}

TEST_F(PlatformFeed, SettingOneRemovesTheOther) {
    toPlay.push_back(value(RYN_PLATFORM_PAD_COUNT, int32_t{2}));
    rynPlatformSetPlayer(load, nullptr);
    rynPlatformSetRecorder(store, nullptr);
    rynTestingSetClock(1000, 0, 0);
    rynSystemInit();
    EXPECT_EQ(stored.size(), 1u); // recorded, not played
    EXPECT_EQ(toPlay.size(), 1u);
}

} // namespace
