// The game's console commands and variables and its tuning window: god mode,
// slow motion, post-processing, the score, gravity, spawning at the mouse, the
// vehicle's thrust and the camera's zoom; the tuned values' state block.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ryngui.h"
#include "veskdemo.h"

namespace {

struct ConsoleState {
    DemoTuning tuning;
    int tuningWindow = -1;
};
ConsoleState state;

// A finite number; "inf", "nan" and numbers beyond double's range are not.
bool parseNumber(const char* text, double* value) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

// A whole number taken from a number, clamped to int's range (and said so)
// rather than converted out of it, which is undefined.
int32_t clampedWhole(double value, const char* command) {
    const double whole = std::trunc(value);
    const double clamped =
        std::clamp(whole, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
    if (clamped != whole) {
        rynConsoleWarning("%s: %g is out of range; clamped to %.0f", command, value, clamped);
    }
    return static_cast<int32_t>(clamped);
}

void slowMotionCommand(int, const char**, void*) {
    demoStartSlowMotion();
    rynConsolePrint("slow motion for %g seconds", static_cast<double>(kSlowMotionSeconds));
}

void postCommand(int argc, const char** argv, void*) {
    double n = 0.0;
    if (argc != 2 || !parseNumber(argv[1], &n)) {
        rynConsoleError("usage: post N (0 none, 1 grayscale ... 7 shock wave)");
        return;
    }
    const int32_t number = clampedWhole(n, "post");
    demoSelectPostProcess(number);
    rynConsolePrint("post-process %d", static_cast<int>(number));
}

void scoreCommand(int argc, const char** argv, void*) {
    if (argc >= 2) {
        double wanted = 0.0;
        if (!parseNumber(argv[1], &wanted)) {
            rynConsoleError("usage: score [POINTS]");
            return;
        }
        // The difference of two scores can exceed int's range: added in
        // steps that each fit.
        int64_t delta = static_cast<int64_t>(clampedWhole(wanted, "score")) - hudScore();
        while (delta != 0) {
            const int64_t step = std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX);
            scoreAdd(static_cast<int32_t>(step));
            delta -= step;
        }
    }
    rynConsolePrint("score = %d", static_cast<int>(hudScore()));
}

void zoomCommand(int argc, const char** argv, void*) {
    if (argc >= 2) {
        double zoom = 0.0;
        // Above 0 and within float's range, also once it is a float.
        if (!parseNumber(argv[1], &zoom) || !(zoom > 0.0) || zoom > FLT_MAX ||
            !(static_cast<float>(zoom) > 0.0f)) {
            rynConsoleError("usage: zoom [FACTOR above 0]");
            return;
        }
        rynGraphicsSetCamZoom(demoMainCamera(), static_cast<float>(zoom));
    }
    rynConsolePrint("zoom = %g", static_cast<double>(rynGraphicsGetCamZoom(demoMainCamera())));
}

// The world point under the mouse, mapped as the vehicle's aiming target is.
void worldAtMouse(float* x, float* y) {
    const rynMouseState& mouse = demoMouseState();
    *x = rynGraphicsGetCamPosX(demoMainCamera()) + mouse.x;
    *y = rynGraphicsGetCamPosY(demoMainCamera()) + mouse.y;
}

void spawnCommand(int argc, const char** argv, void*) {
    const std::string kind = argc >= 2 ? argv[1] : "";
    float x = 0.0f;
    float y = 0.0f;
    worldAtMouse(&x, &y);
    if (kind == "barrel" || kind == "slowbarrel") {
        barrelCreate(1, x, y, kind == "slowbarrel");
    } else if (kind == "defender") {
        defenderSetTarget(clawBodyRect());
        defenderPlace(defenderCreate(), x, y);
    } else {
        rynConsoleError("usage: spawn barrel|slowbarrel|defender");
        return;
    }
    rynConsolePrint("%s at (%.0f, %.0f)", kind.c_str(), static_cast<double>(x),
                    static_cast<double>(y));
}

void saveTuning(void*) {
    rynGuiSave("tuning.cfg");
    rynConsolePrint("tuning saved to tuning.cfg (\"exec tuning.cfg\" loads it)");
}

} // namespace

DemoTuning& demoTuning(void) {
    return state.tuning;
}

void demoConsoleInit(void) {
    DemoTuning& t = state.tuning;
    rynConsoleRegisterBool("god", clawInvulnerableFlag(), "god [on|off|toggle]: no damage");
    rynConsoleRegisterFloat("thrust", &t.thrust, 0.0f, 10.0f,
                            "the vehicle's speed under the steering keys, m/s (3.5)");
    rynConsoleRegisterFloat("gravity", &t.gravity, -20.0f, 20.0f,
                            "the physics world's vertical gravity, m/s^2 (-2)");
    rynConsoleRegisterFloat("slowmo.period", &t.slowMotionPeriod, 0.016f, 1.0f,
                            "seconds between frames in slow motion");
    rynConsoleRegisterCommand("slowmo", slowMotionCommand, nullptr, "slowmo: starts slow motion");
    rynConsoleRegisterCommand("post", postCommand, nullptr, "post N: the post-process program");
    rynConsoleRegisterCommand("score", scoreCommand, nullptr, "score [POINTS]: shows or sets it");
    rynConsoleRegisterCommand("spawn", spawnCommand, nullptr,
                              "spawn barrel|slowbarrel|defender: at the mouse");
    rynConsoleRegisterCommand("zoom", zoomCommand, nullptr, "zoom [FACTOR]: the camera's zoom");

    state.tuningWindow = rynGuiCreateWindow("Vesk tuning");
    rynGuiAddSlider(state.tuningWindow, "Gravity", &t.gravity, -20.0f, 20.0f);
    rynGuiAddSlider(state.tuningWindow, "Thrust", &t.thrust, 0.0f, 10.0f);
    rynGuiAddSlider(state.tuningWindow, "Slow-motion period", &t.slowMotionPeriod, 0.016f, 1.0f);
    rynGuiAddCheckbox(state.tuningWindow, "God mode", clawInvulnerableFlag());
    rynGuiAddButton(state.tuningWindow, "Save", saveTuning, nullptr);
}
