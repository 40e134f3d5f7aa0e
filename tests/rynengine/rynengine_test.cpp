// The engine's lifecycle, watched from outside: this executable stands in for
// the subsystems' start and stop calls (the engine finds them here first),
// records each one and forwards it to the real library function.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "rynengine.h"
#include "ryngame.h"
#include "ryngui.h"
#include "rynservices.h"
#include "rynutil.h"
#include "ryndisplay_testsupport.h"

namespace {

std::string trace;
rynWindowHandle window = nullptr;

void record(const char* name) {
    if (!trace.empty()) {
        trace += ' ';
    }
    trace += name;
}

template <typename Fn> Fn real(const char* name) {
    Fn fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    if (fn == nullptr) {
        std::fprintf(stderr, "no real %s\n", name);
        std::abort();
    }
    return fn;
}

// Printed when the process ends, so a death test can match the whole run.
void printTrace() {
    std::fprintf(stderr, "TRACE[%s]\n", trace.c_str());
}

} // namespace

#define TRACE_VOID(name)                                                                           \
    extern "C" void name(void) {                                                                   \
        record(#name);                                                                             \
        real<void (*)(void)>(#name)();                                                             \
    }
#define TRACE_BOOL(name)                                                                           \
    extern "C" bool name(void) {                                                                   \
        record(#name);                                                                             \
        return real<bool (*)(void)>(#name)();                                                      \
    }

extern "C" void rynWindowInit(rynInstanceHandle instance, rynIconHandle icon) {
    record("rynWindowInit");
    real<void (*)(rynInstanceHandle, rynIconHandle)>("rynWindowInit")(instance, icon);
}
extern "C" void rynWindowSetCloseListener(rynWindowCloseListener listener) {
    record(listener == rynEngineExit ? "rynWindowSetCloseListener(rynEngineExit)"
                                     : "rynWindowSetCloseListener");
    real<void (*)(rynWindowCloseListener)>("rynWindowSetCloseListener")(listener);
}
extern "C" rynWindowHandle rynWindowCreate(const char* title, int width, int height,
                                           bool fullScreen, bool showCursor) {
    record("rynWindowCreate");
    window = real<rynWindowHandle (*)(const char*, int, int, bool, bool)>("rynWindowCreate")(
        title, width, height, fullScreen, showCursor);
    return window;
}
extern "C" bool rynWindowSetUpPixelFormat(rynDeviceContext dc, uint8_t colorBits, uint8_t depthBits,
                                          uint8_t accumBits, uint8_t stencilBits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "rynWindowSetUpPixelFormat(%d,%d,%d,%d)", colorBits, depthBits,
                  accumBits, stencilBits);
    record(buf);
    return real<bool (*)(rynDeviceContext, uint8_t, uint8_t, uint8_t, uint8_t)>(
        "rynWindowSetUpPixelFormat")(dc, colorBits, depthBits, accumBits, stencilBits);
}
extern "C" void rynFileSystemSetResourcePath(const char* folder) {
    record("rynFileSystemSetResourcePath");
    real<void (*)(const char*)>("rynFileSystemSetResourcePath")(folder);
}
extern "C" void rynTimerTick(float seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "rynTimerTick(%.2f)", seconds);
    record(buf);
    real<void (*)(float)>("rynTimerTick")(seconds);
}

TRACE_BOOL(rynFileSystemInit)
TRACE_VOID(rynGraphicsInit)
TRACE_BOOL(rynInputInit)
TRACE_VOID(rynAudioInit)
TRACE_VOID(rynAudioUpdate)
TRACE_VOID(rynAudioDeInit)
TRACE_BOOL(rynSystemInit)
TRACE_VOID(rynSystemUpdate)
TRACE_VOID(rynTimerInit)
TRACE_VOID(rynScheduledManagerInit)
TRACE_VOID(rynDispManagerInit)
TRACE_VOID(rynExecManagerInit)
TRACE_VOID(rynInteractionManagerInit)
TRACE_VOID(rynKeybBehaviourInit)
TRACE_VOID(rynMousBehaviourInit)
TRACE_VOID(rynPhysWorldInit)
TRACE_VOID(rynConsoleInit)
TRACE_VOID(rynPersistManagerInit)
TRACE_VOID(rynAnimatorInit)
TRACE_VOID(rynLinkerInit)
TRACE_VOID(rynInterpolaterInit)
TRACE_VOID(rynValueModifierInit)
TRACE_VOID(rynGuiInit)
TRACE_VOID(rynGuiDeInit)
TRACE_VOID(rynLinkerDeInit)
TRACE_VOID(rynAnimatorDeInit)
TRACE_VOID(rynInterpolaterDeInit)
TRACE_VOID(rynValueModifierDeInit)
TRACE_VOID(rynConsoleDeInit)
TRACE_VOID(rynPersistManagerDeInit)
TRACE_VOID(rynMousBehaviourDeInit)
TRACE_VOID(rynKeybBehaviourDeInit)
TRACE_VOID(rynInteractionManagerDeInit)
TRACE_VOID(rynScheduledManagerDeInit)
TRACE_VOID(rynExecManagerDeInit)
TRACE_VOID(rynDispManagerDeInit)
TRACE_VOID(rynPhysWorldDeInit)
TRACE_VOID(rynTimerDeInit)
TRACE_VOID(rynInputDeInit)
TRACE_VOID(rynGraphicsDeInit)
TRACE_VOID(rynWindowDeInit)

namespace {

const char* kStartUp =
    "rynWindowInit rynWindowSetCloseListener\\(rynEngineExit\\) rynWindowCreate "
    "rynWindowSetUpPixelFormat\\(32,0,0,0\\) rynFileSystemInit rynFileSystemSetResourcePath "
    "rynGraphicsInit rynAudioInit rynInputInit rynSystemInit rynTimerInit rynScheduledManagerInit "
    "rynDispManagerInit rynExecManagerInit rynInteractionManagerInit rynKeybBehaviourInit "
    "rynMousBehaviourInit rynPhysWorldInit rynConsoleInit rynPersistManagerInit "
    "rynAnimatorInit rynLinkerInit rynInterpolaterInit rynValueModifierInit rynGuiInit";

const char* kShutdown =
    "rynGuiDeInit rynLinkerDeInit rynAnimatorDeInit rynInterpolaterDeInit "
    "rynValueModifierDeInit rynConsoleDeInit rynPersistManagerDeInit rynMousBehaviourDeInit "
    "rynKeybBehaviourDeInit rynInteractionManagerDeInit rynScheduledManagerDeInit "
    "rynExecManagerDeInit rynDispManagerDeInit rynPhysWorldDeInit rynTimerDeInit rynInputDeInit "
    "rynAudioDeInit rynGraphicsDeInit rynWindowDeInit";

rynEngineDesc desc;
int frames = 0;

void quietBoxes(const char* caption, const char* text, bool) {
    std::fprintf(stderr, "BOX[%s: %s]\n", caption, text);
}

void startGame(rynEngineLoopCallback callback) {
    std::atexit(printTrace);
    rynTestingSetMessageBoxHook(quietBoxes);
    rynTestingSetClock(10000000, 0, 0);
    desc = rynEngineDesc{};
    desc.loopCallback = callback;
    desc.width = 64;
    desc.height = 48;
    desc.title = "engine test";
    desc.resourceFolder = "/";
    if (!rynEngineInit(&desc)) {
        std::fprintf(stderr, "init failed\n");
        std::exit(3);
    }
}

void oneFrameThenExit() {
    record("loop");
    rynEngineExit();
    record("exit-requested");
}

TEST(EngineDeathTest, StartsAndStopsEverySubsystemInOrder) {
    const std::string expected =
        std::string("TRACE\\[") + kStartUp +
        " rynSystemUpdate rynTimerTick\\(0.00\\) rynAudioUpdate loop exit-requested " + kShutdown +
        "\\]";
    EXPECT_EXIT(
        {
            startGame(oneFrameThenExit);
            rynEngineRun();
        },
        ::testing::ExitedWithCode(0), expected);
}

void timerFired(void*) {
    record("timer");
}

void otherCallback() {
    record("other");
    rynEngineExit();
}

void countFrames() {
    frames++;
    record("loop");
    // Each frame takes a hundredth of a second on the engine clock.
    rynTestingAdvanceClock(100000);
    if (frames == 4) {
        desc.loopCallback = otherCallback; // takes effect from the next pass
    }
}

TEST(EngineDeathTest, TimersFireBeforeTheCallbackWithTheAbsoluteTime) {
    // Five seconds spent loading between start-up and the loop count too; the
    // timer is due at once, since it last fired at the clock's zero.
    const char* frames =
        "rynSystemUpdate rynTimerTick\\(5.00\\) timer rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.01\\) rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.02\\) timer rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.03\\) rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.04\\) timer rynAudioUpdate other rynGuiDeInit";
    EXPECT_EXIT(
        {
            startGame(countFrames);
            rynTimerCreate(0.015f, nullptr, timerFired);
            rynTestingAdvanceClock(50000000);
            trace.clear();
            rynEngineRun();
        },
        ::testing::ExitedWithCode(0), std::string("TRACE\\[") + frames);
}

void neverCalled() {
    record("loop");
}

TEST(EngineDeathTest, ExitBeforeRunGoesStraightToShutdown) {
    EXPECT_EXIT(
        {
            startGame(neverCalled);
            rynEngineExit();
            trace.clear();
            rynEngineRun();
        },
        ::testing::ExitedWithCode(0), std::string("TRACE\\[") + kShutdown + "\\]");
}

TEST(EngineDeathTest, AFailedWindowStopsStartUp) {
    // One window per process: a second start-up cannot create its window.
    EXPECT_EXIT(
        {
            startGame(neverCalled);
            trace.clear();
            const bool ok = rynEngineInit(&desc);
            std::fprintf(stderr, "second init %s\n", ok ? "true" : "false");
            std::exit(ok ? 1 : 0);
        },
        ::testing::ExitedWithCode(0),
        "BOX\\[Error: Can't Register Window Class\\]\n"
        "second init false\n"
        "TRACE\\[rynWindowInit rynWindowSetCloseListener\\(rynEngineExit\\) rynWindowCreate\\]");
}

void closeOnThirdFrame() {
    if (++frames == 3) {
        // Closed as a window manager does, while a frame runs: the frame
        // finishes and the loop ends once the close event is handled.
        rynTest::requestClose(window);
        record("close-requested");
    }
}

TEST(EngineDeathTest, ClosingTheWindowEndsTheRunWithStatusZero) {
    EXPECT_EXIT(
        {
            startGame(closeOnThirdFrame);
            trace.clear();
            rynEngineRun();
        },
        ::testing::ExitedWithCode(0),
        "TRACE\\[(rynSystemUpdate rynTimerTick\\([0-9.]+\\) rynAudioUpdate ){3}"
        "close-requested (rynSystemUpdate rynTimerTick\\([0-9.]+\\) rynAudioUpdate )*"
        "rynGuiDeInit");
}

// While the window is minimised, the loop only polls events. The stand-in
// for rynWindowPeekMsg notes it, and after a while moves the engine clock
// ten seconds on and restores the window, as a user coming back would.
bool watchMinimise = false;
int inactivePasses = 0;
long passes = 0;
float lastFrameTime = 0;

} // namespace

extern "C" bool rynWindowPeekMsg(rynWindowMsg* msg) {
    const bool handled = real<bool (*)(rynWindowMsg*)>("rynWindowPeekMsg")(msg);
    if (watchMinimise && ++passes == 2000000) {
        record("gave-up"); // never hang the suite
        rynEngineExit();
    }
    if (watchMinimise && !rynWindowIsActive()) {
        if (inactivePasses++ == 0) {
            record("minimised");
        }
        if (inactivePasses == 500) {
            rynTestingAdvanceClock(100000000);
            rynTest::xdotool("windowmap", window);
            record("restore-requested");
        }
    }
    return handled;
}

namespace {

void minimiseOnSecondFrame() {
    const float now = rynSystemGetElapsedSeconds();
    if (inactivePasses > 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "frame-after-restore jump=%.2f", now - lastFrameTime);
        record(buf);
        rynEngineExit();
        return;
    }
    lastFrameTime = now;
    rynTestingAdvanceClock(100000);
    if (++frames == 2) {
        rynTest::xdotool("windowunmap", window);
        record("minimise-requested");
    }
}

TEST(EngineDeathTest, AMinimisedWindowRunsNoFramesAndTheClockJumps) {
    EXPECT_EXIT(
        {
            startGame(minimiseOnSecondFrame);
            watchMinimise = true;
            trace.clear();
            rynEngineRun();
        },
        ::testing::ExitedWithCode(0),
        "minimise-requested (rynSystemUpdate rynTimerTick\\([0-9.]+\\) rynAudioUpdate )*minimised "
        "restore-requested rynSystemUpdate rynTimerTick\\([0-9.]+\\) rynAudioUpdate "
        "frame-after-restore jump=10.01 rynGuiDeInit");
}

} // namespace

namespace {

// What the allocator keeps at the top of the heap after a frame's worth of
// driver churn: 8 MiB taken in 32 KiB pieces (below the mmap threshold, as
// the driver's are) and given back.
size_t keptAfterChurn() {
    std::vector<void*> blocks;
    for (int i = 0; i < 256; ++i) {
        blocks.push_back(std::malloc(32 * 1024));
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        std::free(*it);
    }
    return mallinfo2().keepcost;
}

} // namespace

TEST(EngineDeathTest, KeepsTheHeapBetweenFramesUnlessTheGameOptsOut) {
    for (const bool keep : {true, false}) {
        EXPECT_EXIT(
            {
                if (!keep) {
                    rynEngineSetKeepHeap(false);
                }
                startGame(neverCalled);
                const size_t kept = keptAfterChurn();
                std::fprintf(stderr, "kept %s (%zu)\n", kept >= (8u << 20) ? "all" : "little",
                             kept);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), keep ? "kept all" : "kept little")
            << (keep ? "kept by default" : "opted out");
    }
}
