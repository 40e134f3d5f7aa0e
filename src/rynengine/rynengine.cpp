// The engine: start-up of every subsystem in order, the main loop, shutdown.
#include "rynengine.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ryncore.h"
#include "ryngame.h"
#include "ryngui.h"
#include "rynservices.h"
#include "rynutil.h"
#include "rynengine/rynengine_internal.h"
#include "rynengine/rynreplay_internal.h"

namespace {

struct State {
    rynEngineDesc* desc = nullptr; // the game's, read on every pass
    bool quitRequested = false;
    bool shutDown = false; // rynEngineDeInit has run
    // The idle loop: wait for the next event or the next timer instead of
    // spinning (off: the loop runs flat out, as it always did).
    bool idle = false;
    bool keepHeap = true; // set before rynEngineInit, so never reset
    // What the physics command last asked of the physics overlay (off at start).
    bool physicsOverlay = false;
} state;

// The driver frees megabytes at the end of every frame and takes them again
// on the next; keeping the top of the heap saves the page faults in between.
constexpr int kKeptHeap = 64 * 1024 * 1024;

void applyHeapKeeping() {
    if (state.keepHeap) {
        ryn::engine::keepHeapTop(kKeptHeap, 16 * 1024 * 1024);
    }
}

// The game's loop callback still runs this often while nothing else is due.
constexpr float kIdleLongest = 1.0f / 60.0f;

// The idle loop's wait: until the next event, or until the next timer is due.
void idleWait() {
    const float now = rynSystemGetElapsedSeconds(); // the last frame's sample
    const float due = rynTimerGetNextDue();
    rynWindowWaitMsgUntil(due >= 0.0f ? std::min(due, now + kIdleLongest) : now + kIdleLongest);
}

// Either one window event or one frame, never both.
ryn::engine::Pass runPassBody() {
    rynWindowMsg msg;
    if (rynWindowPeekMsg(&msg)) {
        return ryn::engine::Pass::Event;
    }
    if (state.idle) {
        idleWait();
    }
    if (!rynWindowIsActive()) {
        return ryn::engine::Pass::Idle;
    }
    rynSystemUpdate();
    rynTimerTick(rynSystemGetElapsedSeconds());
    rynAudioUpdate();
    if (state.desc != nullptr && state.desc->loopCallback != nullptr) {
        state.desc->loopCallback();
    }
    ryn::engine::recordingFrameDone();
    return ryn::engine::Pass::Frame;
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

ryn::engine::Pass ryn::engine::runPass() {
    if (!ryn::engine::recordingBeginPass()) {
        return Pass::Quit; // a replay that has ended asked to quit
    }
    const Pass pass = runPassBody();
    ryn::engine::recordingEndPass(state.quitRequested);
    return state.quitRequested ? Pass::Quit : pass;
}

bool ryn::engine::quitRequested() {
    return state.quitRequested;
}

extern "C" {

void rynEngineSetKeepHeap(bool keep) {
    state.keepHeap = keep;
}

void rynEngineSetIdle(bool idle) {
    state.idle = idle;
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
        ryn::engine::runPass();
    }
    std::exit(rynEngineDeInit());
}

bool rynEngineRunFrame(void) {
    // Passes until one has run a frame, or none has anything to do: the
    // events queued since the host's last call are all handled first.
    while (!state.quitRequested) {
        const ryn::engine::Pass pass = ryn::engine::runPass();
        if (pass == ryn::engine::Pass::Frame || pass == ryn::engine::Pass::Idle) {
            break;
        }
    }
    return !state.quitRequested;
}

int rynEngineDeInit(void) {
    if (state.shutDown) {
        return ryn::engine::recordingExitStatus();
    }
    state.shutDown = true;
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
    return ryn::engine::recordingExitStatus();
}

void rynEngineExit(void) {
    state.quitRequested = true;
    ryn::engine::recordingExit();
}

} // extern "C"
