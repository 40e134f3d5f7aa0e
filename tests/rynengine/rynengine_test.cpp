// The engine's lifecycle, watched from outside: this executable stands in for
// the subsystems' start and stop calls (the engine finds them here first),
// records each one and forwards it to the real library function.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

#ifdef _WIN32
// A DLL's calls into another go through its import table, not through a
// search of the loaded modules: the stand-ins are written into the Ryn DLLs'
// tables, and the entries they replace are the real functions.
std::map<std::string, void*>& standIns() {
    static std::map<std::string, void*> table;
    return table;
}

std::map<std::string, void*>& realFunctions() {
    static std::map<std::string, void*> table;
    return table;
}

bool standIn(const char* name, void* function) {
    standIns()[name] = function;
    return true;
}

void redirectImports(HMODULE module) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return;
    }
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        const auto* entry = reinterpret_cast<const IMAGE_THUNK_DATA*>(
            base + (dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk));
        for (; entry->u1.AddressOfData != 0; ++entry, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(entry->u1.Ordinal)) {
                continue;
            }
            const char* name = reinterpret_cast<const char*>(
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + entry->u1.AddressOfData)
                    ->Name);
            const auto found = standIns().find(name);
            if (found == standIns().end()) {
                continue;
            }
            realFunctions()[name] = reinterpret_cast<void*>(slot->u1.Function);
            DWORD protection;
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE,
                           &protection);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(found->second);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
        }
    }
}

bool redirectRynImports() {
    for (const char* dll : {"libRynEngine.dll", "libRynGui.dll", "libRynServices.dll",
                            "libRynGame.dll", "libRynCore.dll", "libRynUtil.dll"}) {
        if (HMODULE module = GetModuleHandleA(dll)) {
            redirectImports(module);
        }
    }
    return true;
}

void* findReal(const char* name) {
    const auto found = realFunctions().find(name);
    return found == realFunctions().end() ? nullptr : found->second;
}

// The executable's own address of a DLL function is its import stub; the
// engine hands over the DLL's.
bool isEngineExit(rynWindowCloseListener listener) {
    return reinterpret_cast<void*>(listener) ==
           reinterpret_cast<void*>(
               GetProcAddress(GetModuleHandleA("libRynEngine.dll"), "rynEngineExit"));
}
#define STAND_IN(name) const bool name##StandsIn = standIn(#name, reinterpret_cast<void*>(&name));
#else
void* findReal(const char* name) {
    return dlsym(RTLD_NEXT, name);
}
// The dynamic linker finds the executable's functions first.
#define STAND_IN(name)

bool isEngineExit(rynWindowCloseListener listener) {
    return listener == rynEngineExit;
}
#endif

template <typename Fn> Fn real(const char* name) {
    Fn fn = reinterpret_cast<Fn>(findReal(name));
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
    }                                                                                              \
    STAND_IN(name)
#define TRACE_BOOL(name)                                                                           \
    extern "C" bool name(void) {                                                                   \
        record(#name);                                                                             \
        return real<bool (*)(void)>(#name)();                                                      \
    }                                                                                              \
    STAND_IN(name)

extern "C" void rynWindowInit(rynInstanceHandle instance, rynIconHandle icon) {
    record("rynWindowInit");
    real<void (*)(rynInstanceHandle, rynIconHandle)>("rynWindowInit")(instance, icon);
}
extern "C" void rynWindowSetCloseListener(rynWindowCloseListener listener) {
    record(isEngineExit(listener) ? "rynWindowSetCloseListener(rynEngineExit)"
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

STAND_IN(rynWindowInit)
STAND_IN(rynWindowSetCloseListener)
STAND_IN(rynWindowCreate)
STAND_IN(rynWindowSetUpPixelFormat)
STAND_IN(rynFileSystemSetResourcePath)
STAND_IN(rynTimerTick)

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

// Closing brackets stand unescaped: not every reader of extended expressions
// takes an escaped one.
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
        "]";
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

// With the idle loop on, each pass that finds no event waits for the timer
// first; nothing the game sees changes.
TEST(EngineDeathTest, TimersFireBeforeTheCallbackWithTheAbsoluteTime) {
    // Five seconds spent loading between start-up and the loop count too; the
    // timer is due at once, since it last fired at the clock's zero.
    const char* frames =
        "rynSystemUpdate rynTimerTick\\(5.00\\) timer rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.01\\) rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.02\\) timer rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.03\\) rynAudioUpdate loop "
        "rynSystemUpdate rynTimerTick\\(5.04\\) timer rynAudioUpdate other rynGuiDeInit";
    for (const bool idle : {false, true}) {
        EXPECT_EXIT(
            {
                startGame(countFrames);
                rynEngineSetIdle(idle);
                rynTimerCreate(0.015f, nullptr, timerFired);
                rynTestingAdvanceClock(50000000);
                trace.clear();
                rynEngineRun();
            },
            ::testing::ExitedWithCode(0), std::string("TRACE\\[") + frames)
            << (idle ? "idle loop" : "spinning loop");
    }
}

void neverCalled() {
    record("loop");
}

// A frame of the host's: the events queued before it are all handled first.
void hostFrame() {
    frames++;
    char buf[64];
    const int queued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT);
    std::snprintf(buf, sizeof buf, "loop(queued %d)", queued);
    record(buf);
    rynTestingAdvanceClock(100000);
    if (frames == 2) {
        rynEngineExit();
    }
}

void queueUserEvents(int count) {
    for (int i = 0; i < count; ++i) {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
}

// A host that owns the loop: each call handles what is queued, runs one
// frame and says whether the game goes on; the shutdown is rynEngineRun's,
// with its status, and the process goes on.
TEST(EngineDeathTest, AHostLoopRunsFramesAndShutsDownWithoutEndingTheProcess) {
    EXPECT_EXIT(
        {
            startGame(hostFrame);
            trace.clear();
            queueUserEvents(3);
            record(rynEngineRunFrame() ? "goes-on" : "ended");
            queueUserEvents(1);
            record(rynEngineRunFrame() ? "goes-on" : "ended");
            record(rynEngineRunFrame() ? "goes-on" : "ended");
            const int status = rynEngineDeInit();
            const int again = rynEngineDeInit();
            std::fprintf(stderr, "status %d %d, frames %d\n", status, again, frames);
            std::exit(7); // the test's own status: the engine ended nothing
        },
        ::testing::ExitedWithCode(7),
        std::string(
            "status 0 0, frames 2\n"
            "TRACE\\[rynSystemUpdate rynTimerTick\\(0.00\\) rynAudioUpdate "
            "loop\\(queued 0\\) goes-on "
            "rynSystemUpdate rynTimerTick\\(0.01\\) rynAudioUpdate loop\\(queued 0\\) ended "
            "ended ") +
            kShutdown + "]");
}

TEST(EngineDeathTest, ExitBeforeRunGoesStraightToShutdown) {
    EXPECT_EXIT(
        {
            startGame(neverCalled);
            rynEngineExit();
            trace.clear();
            rynEngineRun();
        },
        ::testing::ExitedWithCode(0), std::string("TRACE\\[") + kShutdown + "]");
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
        "BOX\\[Error: Can't Register Window Class]\n"
        "second init false\n"
        "TRACE\\[rynWindowInit rynWindowSetCloseListener\\(rynEngineExit\\) rynWindowCreate]");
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
STAND_IN(rynWindowPeekMsg)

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

#ifndef _WIN32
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
#endif

} // namespace

TEST(EngineDeathTest, KeepsTheHeapBetweenFramesUnlessTheGameOptsOut) {
#ifdef _WIN32
    GTEST_SKIP() << "the heap is kept through glibc's allocator, which Windows has not";
#else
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
#endif
}

#ifdef _WIN32
// After every stand-in above is known (initialised in the order written), and
// in every process, death tests' included.
const bool kRedirected = redirectRynImports();
#endif
