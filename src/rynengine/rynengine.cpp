// The engine: start-up of every subsystem in order, the main loop, shutdown.
#include "rynengine.h"
#include "rynengine_testing.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ryncore.h"
#include "ryngame.h"
#include "ryngui.h"
#include "rynservices.h"
#include "rynutil.h"

namespace {

struct State {
    rynEngineDesc* desc = nullptr; // the game's, read on every pass
    bool quitRequested = false;
    bool keepHeap = true; // set before rynEngineInit, so never reset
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

// One pass of the main loop: either one window event or one frame, never both.
void runPass() {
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
}

} // namespace

extern "C" {

void rynEngineSetKeepHeap(bool keep) {
    state.keepHeap = keep;
}

bool rynEngineInit(rynEngineDesc* desc) {
    state.desc = desc;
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
    rynPersistManagerInit();
    rynAnimatorInit();
    rynLinkerInit();
    rynInterpolaterInit();
    rynValueModifierInit();
    rynGuiInit();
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
    std::exit(0);
}

void rynEngineExit(void) {
    state.quitRequested = true;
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
