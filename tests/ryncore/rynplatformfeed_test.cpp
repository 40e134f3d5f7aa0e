// The platform feed: a recorder gets every value the clock, window and input
// reads took, in order; a player's values replace the platform's, and a
// player with nothing to give makes the reads say "nothing".
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <deque>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "rynutil.h"

namespace {

// One fed value, as its kind tag and raw bytes. The same shape serves both directions: store
// appends what the recorder is handed to stored, and load hands out what a test queued in toPlay.
struct Value {
    int kind;
    std::vector<uint8_t> bytes;
};

// Both containers sit at file scope because the callbacks are plain functions that ignore their
// user pointer. SetUp empties them, so no test sees another's values.
std::vector<Value> stored;
std::deque<Value> toPlay;

// The bytes are copied, so a stored value stays readable whatever the caller does with its buffer
// afterwards.
void store(int kind, const void* data, uint32_t size, void*) {
    const auto* p = static_cast<const uint8_t*>(data);
    stored.push_back({kind, std::vector<uint8_t>(p, p + size)});
}

// Hands out the front value only if its kind matches and it fits the capacity. Otherwise it
// returns -1 and leaves the queue alone, so one value out of order blocks all those behind it.
// That is why an empty toPlay at the end of a test proves that every value was asked for in the
// queued order. A value without bytes returns 0, which is distinct from -1.
int32_t load(int kind, void* data, uint32_t capacity, void*) {
    if (toPlay.empty() || toPlay.front().kind != kind || toPlay.front().bytes.size() > capacity) {
        return -1;
    }
    const Value v = toPlay.front();
    toPlay.pop_front();
    // An empty vector may return a null data pointer, which memcpy must not get even for zero
    // bytes.
    if (!v.bytes.empty()) {
        std::memcpy(data, v.bytes.data(), v.bytes.size());
    }
    return static_cast<int32_t>(v.bytes.size());
}

// Copies the object's memory as it stands, so T has to be trivially copyable and exactly the type
// the reader expects: int32_t{3} gives four bytes, true gives one.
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
    // The feed's callbacks and the test clock are set through free functions, not held by the
    // fixture, so they are undone here for the tests that follow.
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
    // Fills the record to 24 bytes (8 + 8 + 4 + 4), so the compiler adds no padding of its own at
    // the end.
    uint32_t unused;
};

TEST_F(PlatformFeed, TheRecorderGetsTheClockAsItWasRead) {
    // The recorder goes in before rynSystemInit, otherwise the clock start would be missed and
    // stored[0] would be something else.
    rynPlatformSetRecorder(store, nullptr);
    rynTestingSetClock(1000, 250, 77);
    ASSERT_TRUE(rynSystemInit());
    rynTestingAdvanceClock(500);
    rynSystemUpdate();
    // An ASSERT rather than an EXPECT, because the lines below index into stored.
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
    // The counter started at 250 and advanced by 500. At 1000 ticks a second those 500 ticks are
    // 0.5 seconds, which a float holds exactly.
    EXPECT_EQ(sample, 750);
    EXPECT_EQ(rynSystemGetElapsedSeconds(), 0.5f);

    rynPlatformSetRecorder(nullptr, nullptr); // removed: nothing more is kept
    rynSystemUpdate();
    EXPECT_EQ(stored.size(), 2u);
}

TEST_F(PlatformFeed, ThePlayersClockReplacesThePlatformsAndSeedsTheGenerator) {
    rynSystemInit(); // whatever the real clock says
    // Seeded after rynSystemInit, since init seeds the generator itself. The draws below then form
    // the sequence that the played milliseconds value, also 4242, has to reproduce.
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
    // (270 - 20) / 100 ticks a second gives 2.5. The platform clock set above, with its counter at
    // 999999, would give another result.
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
    // The queue order has to follow the order of the reads below, because load refuses a value
    // whose kind is not the one asked for.
    toPlay.push_back(value(RYN_PLATFORM_ACTIVE, true));
    toPlay.push_back(value(RYN_PLATFORM_KEYBOARD, keys));
    toPlay.push_back(value(RYN_PLATFORM_MOUSE, mouse));
    toPlay.push_back(value(RYN_PLATFORM_PAD_COUNT, int32_t{3}));
    toPlay.push_back(value(RYN_PLATFORM_PAD, pad));
    rynPlatformSetPlayer(load, nullptr);

    EXPECT_TRUE(rynWindowIsActive()); // no window was ever made
    rynKeyboardState readKeys{};
    rynInputListenKeyboard(&readKeys);
    // Compares the whole record, so a key wrongly set shows up as well as a missing D.
    EXPECT_EQ(std::memcmp(&readKeys, &keys, sizeof keys), 0);
    rynMouseState readMouse{};
    rynInputListenMouse(&readMouse);
    EXPECT_EQ(readMouse.leftButton, 128);
    EXPECT_EQ(readMouse.x, 300.0f);
    EXPECT_EQ(readMouse.dy, -2.0f);
    EXPECT_EQ(rynInputGetGamepadCount(), 3);
    rynGamepadState readPad{};
    // Pad 1 lies within the count of 3 just played.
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
    // The scancode lies 16 bytes into the event: type 4, time 4, window 4, state 1, repeat 1,
    // padding 2. With the 8 bytes of window id in front, that is byte 24 of fed.
    std::memcpy(fed.data() + 8 + 16, &scancode, sizeof scancode);
    toPlay.push_back({RYN_PLATFORM_EVENT, fed});
    // An event without bytes makes load return 0 instead of -1: a played answer that the queue was
    // empty.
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
    // The hook holds the address of the local seen, so it is removed before seen goes out of
    // scope.
    rynWindowSetEventHook(nullptr, nullptr);
}

// SDL leaves an event's padding and the rest of its union unset: the
// recording keeps the fields alone, so it holds no stray memory and the same
// run records the same bytes. Pointers are dropped.
TEST_F(PlatformFeed, ARecordedEventKeepsItsFieldsAndNothingElse) {
    // SDL_PushEvent needs the event subsystem, but no window has to exist. The matching quit is at
    // the end of the test.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    int pointee = 0;
    // fill runs twice per case: over a dirty event with a real pointer, then over a zeroed one
    // with null. The second result is what the recording should hold.
    struct Case {
        const char* what;
        void (*fill)(SDL_Event&, void*);
    };
    const Case cases[] = {
        {"window",
         [](SDL_Event& e, void*) {
             e.window.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
             e.window.windowID = 3;
             e.window.data1 = 640;
             e.window.data2 = 480;
         }},
        {"key",
         [](SDL_Event& e, void*) {
             e.key.type = SDL_KEYDOWN;
             e.key.windowID = 3;
             e.key.state = SDL_PRESSED;
             e.key.repeat = 1;
             e.key.keysym.scancode = SDL_SCANCODE_D;
             e.key.keysym.sym = SDLK_d;
             e.key.keysym.mod = KMOD_LSHIFT;
         }},
        {"text",
         [](SDL_Event& e, void*) {
             e.text.type = SDL_TEXTINPUT;
             e.text.windowID = 3;
             // Three bytes are the two letters and the terminating zero.
             std::memcpy(e.text.text, "ab", 3); // the rest of the text stays unset
         }},
        {"user",
         [](SDL_Event& e, void* p) {
             e.user.type = SDL_USEREVENT;
             e.user.windowID = 3;
             e.user.code = 42;
             e.user.data1 = p;
             e.user.data2 = p;
         }},
    };
    rynPlatformSetRecorder(store, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored.clear();
        // Drops whatever is already waiting, so that the peek below takes the event pushed here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event dirty;
        // Every byte that fill does not set keeps the pattern 0xAB, so a stray byte copied into
        // the recording differs from the zero in expected.
        std::memset(&dirty, 0xAB, sizeof dirty);
        c.fill(dirty, &pointee);
        ASSERT_EQ(SDL_PushEvent(&dirty), 1) << SDL_GetError();
        SDL_Event expected;
        std::memset(&expected, 0, sizeof expected);
        c.fill(expected, nullptr);

        rynWindowMsg msg{};
        ASSERT_TRUE(rynWindowPeekMsg(&msg));
        ASSERT_FALSE(stored.empty());
        const Value& fed = stored.front();
        ASSERT_EQ(fed.kind, RYN_PLATFORM_EVENT);
        ASSERT_EQ(fed.bytes.size(), 8 + sizeof(SDL_Event)); // the window's id, then the event
        SDL_Event kept;
        std::memcpy(&kept, fed.bytes.data() + 8, sizeof kept);
        expected.common.timestamp = kept.common.timestamp; // set by SDL on the way
        // Covers the whole union, so leftover pattern bytes or a kept address of pointee fail the
        // comparison just as a wrong field does.
        EXPECT_EQ(std::memcmp(&kept, &expected, sizeof kept), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(PlatformFeed, SettingOneRemovesTheOther) {
    toPlay.push_back(value(RYN_PLATFORM_PAD_COUNT, int32_t{2}));
    rynPlatformSetPlayer(load, nullptr);
    // Set last, so the recorder is the one in force, and the clock start read by rynSystemInit
    // ends up in stored.
    rynPlatformSetRecorder(store, nullptr);
    rynTestingSetClock(1000, 0, 0);
    rynSystemInit();
    EXPECT_EQ(stored.size(), 1u); // recorded, not played
    EXPECT_EQ(toPlay.size(), 1u);
}

} // namespace
