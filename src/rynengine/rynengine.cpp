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
rynEngineDesc* engineDesc = nullptr;
bool quitRequested = false;
bool keepHeap = true;

// The driver frees megabytes at the end of every frame and takes them again
// on the next; keeping the top of the heap saves the page faults in between.
constexpr int kKeptHeap = 64 * 1024 * 1024;

void applyHeapKeeping() {
#if defined(__GLIBC__)
    if (keepHeap) {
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
    if (engineDesc != nullptr && engineDesc->loopCallback != nullptr) {
        engineDesc->loopCallback();
    }
}

} // namespace

extern "C" {

void rynEngineSetKeepHeap(bool keep) {
    keepHeap = keep;
}

bool rynEngineInit(rynEngineDesc* desc) {
    engineDesc = desc;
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
    while (!quitRequested) {
        runPass();
    }
    rynGuiDeInit();
    rynLinkerDeInit();
    rynAnimatorDeInit();
    rynInterpolaterDeInit();
    rynValueModifierDeInit();
    rynConsoleDeInit();
    rynPersistManagerDeInit();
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
    quitRequested = true;
}

bool rynTestingEngineRunPass(void) {
    if (quitRequested) {
        return false;
    }
    runPass();
    return !quitRequested;
}

bool rynTestingEngineQuitRequested(void) {
    return quitRequested;
}

} // extern "C"
