// The engine clock: seconds since rynSystemInit on the platform's counter,
// sampled once per frame; also seeds the random generator and names the
// screen capture.
#include "ryncore.h"
#include "rynutil.h"

#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/platform/rynplatformfeed_internal.h"
#include "ryncore/rynpicture_internal.h"
#include "ryncore/ryntga_internal.h"

namespace {

struct State {
    int64_t frequency = 0; // counter ticks per second, 0 without a counter
    int64_t startCount = 0;
    uint32_t startMilliseconds = 0;
    float elapsedSeconds = 0.0f;
} state;

} // namespace

float ryn::system::secondsNow() {
    const ryn::platform::System& system = ryn::platform::system();
    if (state.frequency == 0) {
        return static_cast<float>((system.milliseconds() - state.startMilliseconds) / 1000.0);
    }
    return static_cast<float>(static_cast<double>(system.counter() - state.startCount) /
                              static_cast<double>(state.frequency));
}

extern "C" {

bool rynSystemInit(void) {
    // The seed below comes from here too, so a replayed run draws the same numbers.
    const ryn::feed::ClockStart start = ryn::feed::reads().clockStart();
    state.startMilliseconds = start.milliseconds;
    rynMathSetSeed(state.startMilliseconds);
    state.frequency = start.frequency;
    if (state.frequency == 0) {
        return false;
    }
    state.startCount = start.counter;
    return true;
}

void rynSystemUpdate(void) {
    if (state.frequency == 0) {
        // No high-resolution counter: the millisecond count serves in its place.
        const int64_t milliseconds = ryn::feed::reads().clock(false);
        state.elapsedSeconds = static_cast<float>(
            (static_cast<uint32_t>(milliseconds) - state.startMilliseconds) / 1000.0);
        return;
    }
    const int64_t currentTime = ryn::feed::reads().clock(true);
    state.elapsedSeconds = static_cast<float>(static_cast<double>(currentTime - state.startCount) /
                                              static_cast<double>(state.frequency));
}

float rynSystemGetElapsedSeconds(void) {
    return state.elapsedSeconds;
}

bool rynSystemCaptureScreen(const char* fileName, int /*reserved*/) {
    // ".png" in any letter case, as file names are matched elsewhere; every
    // other name gets a TGA file as it always did.
    if (ryn::graphics::isPngName(fileName)) {
        return ryn::graphics::pngCaptureScreen(fileName);
    }
    return ryn::graphics::tgaCaptureScreen(fileName);
}

} // extern "C"
