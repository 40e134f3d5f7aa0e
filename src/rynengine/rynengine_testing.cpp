// The engine's testing hooks (testing twin only): the main loop one pass at a
// time.
#include "rynengine_testing.h"

#include "rynengine/rynengine_internal.h"

extern "C" {

bool rynTestingEngineRunPass(void) {
    if (ryn::engine::quitRequested()) {
        return false;
    }
    ryn::engine::runPass();
    return !ryn::engine::quitRequested();
}

bool rynTestingEngineQuitRequested(void) {
    return ryn::engine::quitRequested();
}

} // extern "C"
