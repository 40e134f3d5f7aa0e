// The engine: start-up of every subsystem in order, the main loop, shutdown.
#include "rynengine.h"
#include "rynengine_testing.h"

#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ryncore.h"
#include "ryngame.h"
#include "ryngui.h"
#include "rynservices.h"
#include "rynutil.h"
#include "rynengine/rynreplay_internal.h"

namespace {

struct State {
    rynEngineDesc* desc = nullptr; // the game's, read on every pass
    bool quitRequested = false;
    bool keepHeap = true; // set before rynEngineInit, so never reset
    // What the physics command last asked of the physics overlay (off at start).
    bool physicsOverlay = false;
} state;

// The driver frees megabytes at the end of every frame and takes them again
// on the next; keeping the top of the heap saves the page faults in between.
constexpr int kKeptHeap = 64 * 1024 * 1024;

void applyHeapKeeping() {
#if defined(__GLIBC__)
    if (state.keepHeap) {
        mallopt(M_TRIM_THRESHOLD, kKeptHeap);
        mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    }
#endif
}

// Either one window event or one frame, never both.
void runPassBody() {
    rynWindowMsg msg;
    if (rynWindowPeekMsg(&msg)) {
        return;
    }
    if (!rynWindowIsActive()) {
        return;
    }
    rynSystemUpdate();
    rynTimerTick(rynSystemGetElapsedSeconds());
    rynAudioUpdate();
    if (state.desc != nullptr && state.desc->loopCallback != nullptr) {
        state.desc->loopCallback();
    }
    ryn::engine::recordingFrameDone();
}

// One pass of the main loop, also one block of a recording or a replay.
void runPass() {
    if (!ryn::engine::recordingBeginPass()) {
        return; // a replay that has ended asked to quit
    }
    runPassBody();
    ryn::engine::recordingEndPass(state.quitRequested);
}

void quitCommand(int, const char**, void*) {
    rynEngineExit(); // as closing the window does
}

// "physics" toggles the physics overlay, "physics on|off" sets it.
void physicsCommand(int argc, const char** argv, void*) {
    bool enabled = !state.physicsOverlay;
    if (argc >= 2) {
        const std::string arg = argv[1];
        if (arg == "on" || arg == "1" || arg == "true") {
            enabled = true;
        } else if (arg == "off" || arg == "0" || arg == "false") {
            enabled = false;
        } else {
            rynConsoleError("usage: physics [on|off]");
            return;
        }
    }
    state.physicsOverlay = enabled;
    rynPhysRendererSetEnabled(enabled);
    rynConsolePrint("physics overlay %s", enabled ? "on" : "off");
}

void registerEngineCommands() {
    rynConsoleRegisterCommand("quit", quitCommand, nullptr, "quit: ends the game");
    rynConsoleRegisterCommand("physics", physicsCommand, nullptr,
                              "physics [on|off]: outlines every physics body");
}

} // namespace

extern "C" {

void rynEngineSetKeepHeap(bool keep) {
    state.keepHeap = keep;
}

bool rynEngineInit(rynEngineDesc* desc) {
    state.desc = desc;
    if (!ryn::engine::recordingStart(*desc)) {
        return false;
    }
    applyHeapKeeping();
    rynWindowInit(desc->instance, desc->icon);
    rynWindowSetCloseListener(rynEngineExit);
    if (rynWindowCreate(desc->title, desc->width, desc->height, desc->fullScreen,
                        desc->showCursor) == nullptr) {
        return false;
    }
    if (!rynWindowSetUpPixelFormat(rynWindowGetDC(), 32, 0, 0, 0)) {
        return false;
    }
    // From here on a failed start is not examined: each subsystem stays in
    // whatever state its own failure leaves it.
    rynFileSystemInit();
    rynFileSystemSetResourcePath(desc->resourceFolder);
    rynGraphicsInit();
    rynAudioInit();
    rynInputInit();
    rynSystemInit();
    rynTimerInit();
    rynScheduledManagerInit();
    rynDispManagerInit();
    rynExecManagerInit();
    rynInteractionManagerInit();
    rynKeybBehaviourInit();
    rynMousBehaviourInit();
    rynGamepadBehaviourInit();
    // The physics world belongs with the scene services.
    rynPhysWorldInit();
    rynConsoleInit();
    registerEngineCommands();
    rynPersistManagerInit();
    rynAnimatorInit();
    rynLinkerInit();
    rynInterpolaterInit();
    rynValueModifierInit();
    rynGuiInit();
    ryn::engine::recordingStartUpDone();
    return true;
}

void rynEngineRun(void) {
    while (!state.quitRequested) {
        runPass();
    }
    rynGuiDeInit();
    rynLinkerDeInit();
    rynAnimatorDeInit();
    rynInterpolaterDeInit();
    rynValueModifierDeInit();
    rynConsoleDeInit();
    rynPersistManagerDeInit();
    rynGamepadBehaviourDeInit();
    rynMousBehaviourDeInit();
    rynKeybBehaviourDeInit();
    rynInteractionManagerDeInit();
    rynScheduledManagerDeInit();
    rynExecManagerDeInit();
    rynDispManagerDeInit();
    rynPhysWorldDeInit();
    rynTimerDeInit();
    rynInputDeInit();
    rynAudioDeInit();
    rynGraphicsDeInit();
    rynWindowDeInit();
    std::exit(ryn::engine::recordingExitStatus());
}

void rynEngineExit(void) {
    state.quitRequested = true;
    ryn::engine::recordingExit();
}

bool rynTestingEngineRunPass(void) {
    if (state.quitRequested) {
        return false;
    }
    runPass();
    return !state.quitRequested;
}

bool rynTestingEngineQuitRequested(void) {
    return state.quitRequested;
}

} // extern "C"
