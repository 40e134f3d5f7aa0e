// The tuning windows: sliders, checkboxes and buttons over the game's own
// variables, their drawing, the tune command and saving the tuned values.
#include "ryngui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/rynassert.h"
#include "common/rynregistry.h"
#include "ryncore.h"
#include "ryngui/ryngui_internal.h"
#include "ryngui/ryngui_testing.h"

namespace {

// Lets a running game's variables be changed through ImGui widgets or a typed command. Each window
// record owns a list of controls that hold raw pointers to the caller's variables, so drawing, the
// tune command and saving all work on the live values. Init must come before windows are created;
// it opens the registry and takes a share in the overlay, whose frame then calls the drawing code
// here. Saving writes one tune command per value, so running the file sends the values back
// through the same path as typing them.
enum class ControlKind { Slider, SliderInt, Checkbox, Button };

constexpr float kSliderWidth = 200.0f; // the bar, without its label

// The kind decides which of f, i, b or fn is set; the others stay null. The pointers are borrowed,
// so the caller's variable must outlive the control. Kind and label must stay the first two
// fields, because the add functions fill them by position.
struct Control {
    ControlKind kind;
    std::string label;
    float* f = nullptr;
    int* i = nullptr;
    bool* b = nullptr;
    float fmin = 0.0f;
    float fmax = 0.0f;
    int imin = 0;
    int imax = 0;
    rynGuiCallback fn = nullptr;
    void* user = nullptr;
    bool drawn = false;
    float rect[4] = {}; // where it was last drawn, window pixels from the top-left
};

struct WindowData {
    std::string title;
    std::vector<Control> controls;
};

// A registry record is plain (calloc'ed); its C++ part lives behind a pointer.
struct GuiWindow {
    int32_t id;
    WindowData* data;
};

// count follows the records in the registry: creating, destroying and releasing all keep it in
// step. started pairs each overlayAcquire with one overlayRelease.
struct State {
    ryn::Registry<GuiWindow> windows;
    int32_t nextId = 0; // kept across restarts: identifiers are never reused
    int count = 0;
    bool visible = false;
    bool started = false;
} state;

GuiWindow* require(int window) {
    return RYN_REGISTRY_REQUIRE(state.windows, window, "windowID names a tuning window");
}

// The data goes first: once the registry has released the records, nothing would point to it any
// more.
void releaseAll() {
    for (void* p = rynLinkedListGetFirst(state.windows.list()); p != nullptr;
         p = rynLinkedListGetNext(state.windows.list())) {
        delete static_cast<GuiWindow*>(p)->data;
    }
    state.windows.releaseAll();
    state.count = 0;
}

// False (with a message) when the window already has a control of that label.
bool addControl(int window, Control control) {
    WindowData* data = require(window)->data;
    for (const Control& c : data->controls) {
        if (c.label == control.label) {
            rynConsoleError("tuning window \"%s\" already has a control \"%s\"",
                            data->title.c_str(), control.label.c_str());
            return false;
        }
    }
    data->controls.push_back(std::move(control));
    return true;
}

// Wraps text in quotes and puts a backslash before each quote or backslash inside it, so a"b
// becomes "a\"b".
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Needs an open registry. owner is set as soon as the title matches, even if the label then isn't
// found. The result points into the window's vector, so adding a control or destroying the window
// makes it invalid.
Control* findControl(const std::string& title, const std::string& label, WindowData** owner) {
    GuiWindow* w = state.windows.findIf([&](const GuiWindow& r) { return r.data->title == title; });
    if (w == nullptr) {
        return nullptr;
    }
    *owner = w->data;
    for (Control& c : w->data->controls) {
        if (c.label == label) {
            return &c;
        }
    }
    return nullptr;
}

// A slider's item includes its label; the bar is what a player drags.
void record(Control& c) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const bool slider = c.kind == ControlKind::Slider || c.kind == ControlKind::SliderInt;
    c.drawn = true;
    c.rect[0] = min.x;
    c.rect[1] = min.y;
    c.rect[2] = slider ? kSliderWidth : max.x - min.x;
    c.rect[3] = max.y - min.y;
}

} // namespace

namespace ryn::gui {

// Tests count rather than the registry, so it can be asked before init and after deinit.
bool windowsShown() {
    return state.visible && state.count > 0;
}

void windowsDraw() {
    if (!windowsShown()) {
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    struct Pressed {
        rynGuiCallback fn;
        void* user;
    };
    // The callback and its argument are copied out of the control, so a callback that destroys its
    // own window doesn't pull them away from under this loop.
    std::vector<Pressed> pressed;
    int n = 0;
    for (void* p = rynLinkedListGetFirst(state.windows.list()); p != nullptr;
         p = rynLinkedListGetNext(state.windows.list()), ++n) {
        WindowData* data = static_cast<GuiWindow*>(p)->data;
        // Below the console, a little apart; the ini file keeps where the
        // player puts them. Windows of one title are one window.
        const float offset = 30.0f * static_cast<float>(n % 8);
        // Each window starts 30 pixels further right and down than the one before: the third (n =
        // 2) at x 80, while the ninth (n = 8) is back at x 20.
        ImGui::SetNextWindowPos(
            ImVec2(20.0f + offset, std::floor(io.DisplaySize.y * 0.45f) + offset),
            ImGuiCond_FirstUseEver);
        ImGui::Begin(data->title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        for (size_t i = 0; i < data->controls.size(); ++i) {
            Control& c = data->controls[i];
            // Controls are only ever appended, so an index stays with its control and ImGui keeps
            // recognising a widget while others are added.
            ImGui::PushID(static_cast<int>(i));
            switch (c.kind) {
            case ControlKind::Slider:
                ImGui::SetNextItemWidth(kSliderWidth);
                ImGui::SliderFloat(c.label.c_str(), c.f, c.fmin, c.fmax);
                break;
            case ControlKind::SliderInt:
                ImGui::SetNextItemWidth(kSliderWidth);
                ImGui::SliderInt(c.label.c_str(), c.i, c.imin, c.imax);
                break;
            case ControlKind::Checkbox:
                ImGui::Checkbox(c.label.c_str(), c.b);
                break;
            case ControlKind::Button:
                if (ImGui::Button(c.label.c_str())) {
                    pressed.push_back({c.fn, c.user});
                }
                break;
            }
            record(c);
            ImGui::PopID();
        }
        ImGui::End();
    }
    // After the walk: a button may create or destroy windows.
    for (const Pressed& p : pressed) {
        p.fn(p.user);
    }
}

void tuneCommand(int argc, const char** argv, void*) {
    // argv[0] is the command itself, so three arguments make four.
    if (argc != 4) {
        rynConsoleError("usage: tune WINDOW LABEL VALUE");
        return;
    }
    if (!state.windows.isOpen()) {
        rynConsoleError("tune: there are no tuning windows");
        return;
    }
    WindowData* owner = nullptr;
    Control* c = findControl(argv[1], argv[2], &owner);
    if (c == nullptr || c->kind == ControlKind::Button) {
        rynConsoleError("tune: no slider or checkbox \"%s\" in a window \"%s\"", argv[2], argv[1]);
        return;
    }
    const std::string value = argv[3];
    char shown[64];
    switch (c->kind) {
    case ControlKind::Slider: {
        float v = 0.0f;
        if (!parseFloat(value, &v)) {
            rynConsoleError("tune: \"%s\" is not a number", argv[3]);
            return;
        }
        *c->f = std::min(std::max(v, c->fmin), c->fmax);
        // Prints the variable after clamping, not the typed text: 12 on a slider from 0 to 10 is
        // reported as 10.
        std::snprintf(shown, sizeof shown, "%g", static_cast<double>(*c->f));
        break;
    }
    case ControlKind::SliderInt: {
        // Clamped while still a long long and only then narrowed: 5000000000 with a maximum of 100
        // becomes 100 instead of wrapping around.
        long long v = 0;
        if (!parseInt(value, &v)) {
            rynConsoleError("tune: \"%s\" is not a whole number", argv[3]);
            return;
        }
        *c->i = static_cast<int>(std::min<long long>(std::max<long long>(v, c->imin), c->imax));
        std::snprintf(shown, sizeof shown, "%d", *c->i);
        break;
    }
    case ControlKind::Checkbox: {
        bool v = false;
        // The current value goes in as well, because "toggle" needs something to flip.
        if (!parseBool(value, *c->b, &v)) {
            rynConsoleError("tune: \"%s\" is not a truth value", argv[3]);
            return;
        }
        *c->b = v;
        std::snprintf(shown, sizeof shown, "%s", v ? "true" : "false");
        break;
    }
    case ControlKind::Button:
        return;
    }
    rynConsolePrint("%s / %s = %s", owner->title.c_str(), c->label.c_str(), shown);
}

} // namespace ryn::gui

extern "C" {

void rynGuiInit(void) {
    // A second init shuts the first down, which destroys its windows and gives back its overlay
    // share; otherwise the overlay's count would never return to zero.
    if (state.started) {
        rynGuiDeInit();
    }
    state.windows.open();
    state.count = 0;
    state.visible = false;
    state.started = true;
    ryn::gui::overlayAcquire();
}

void rynGuiDeInit(void) {
    if (!state.started) {
        return;
    }
    releaseAll();
    state.visible = false;
    state.started = false;
    ryn::gui::overlayRelease();
}

// A null or empty title becomes "Tuning". The record comes without its data, which has to be
// attached before anything walks the registry.
int rynGuiCreateWindow(const char* title) {
    GuiWindow* w = state.windows.create(state.nextId++);
    w->data = new WindowData();
    w->data->title = title != nullptr && title[0] != '\0' ? title : "Tuning";
    ++state.count;
    return w->id;
}

// Ends the use of the variables its controls point to, so call it before those variables go away.
void rynGuiDestroyWindow(int window) {
    GuiWindow* w = require(window);
    delete w->data;
    state.windows.remove(w);
    --state.count;
}

// The range must be in order because tune clamps with it: with min 5 and max 1 every value would
// end up as 1. A null label counts as an empty one, so a second such control in the same window is
// refused as a duplicate. The variable isn't changed here, even when it lies outside the range.
void rynGuiAddSlider(int window, const char* label, float* value, float min, float max) {
    RYN_ASSERT(value != nullptr && min <= max);
    Control c{ControlKind::Slider, label != nullptr ? label : ""};
    c.f = value;
    c.fmin = min;
    c.fmax = max;
    addControl(window, std::move(c));
}

void rynGuiAddSliderInt(int window, const char* label, int* value, int min, int max) {
    RYN_ASSERT(value != nullptr && min <= max);
    Control c{ControlKind::SliderInt, label != nullptr ? label : ""};
    c.i = value;
    c.imin = min;
    c.imax = max;
    addControl(window, std::move(c));
}

void rynGuiAddCheckbox(int window, const char* label, bool* value) {
    RYN_ASSERT(value != nullptr);
    Control c{ControlKind::Checkbox, label != nullptr ? label : ""};
    c.b = value;
    addControl(window, std::move(c));
}

// fn gets user back unchanged, and runs after all windows of the frame have been drawn.
void rynGuiAddButton(int window, const char* label, rynGuiCallback fn, void* user) {
    RYN_ASSERT(fn != nullptr);
    Control c{ControlKind::Button, label != nullptr ? label : ""};
    c.fn = fn;
    c.user = user;
    addControl(window, std::move(c));
}

// Independent of whether windows exist: set early, it makes windows created later appear at once.
void rynGuiSetVisible(bool visible) {
    state.visible = visible;
}

bool rynGuiIsVisible(void) {
    return state.visible;
}

bool rynGuiSave(const char* fileName) {
    FILE* f = rynFileSystemOpenFile(fileName, "w");
    if (f == nullptr) {
        rynConsoleError("cannot write \"%s\"", fileName);
        return false;
    }
    std::fputs("# Tuned values: \"exec\" this file to load them back.\n", f);
    // Without an open registry the file holds just the heading line, and that still counts as
    // success.
    if (state.windows.isOpen()) {
        for (void* p = rynLinkedListGetFirst(state.windows.list()); p != nullptr;
             p = rynLinkedListGetNext(state.windows.list())) {
            const WindowData* data = static_cast<GuiWindow*>(p)->data;
            for (const Control& c : data->controls) {
                char value[64];
                if (c.kind == ControlKind::Slider) {
                    // Enough digits to read back the same float.
                    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(*c.f));
                } else if (c.kind == ControlKind::SliderInt) {
                    std::snprintf(value, sizeof value, "%d", *c.i);
                } else if (c.kind == ControlKind::Checkbox) {
                    std::snprintf(value, sizeof value, "%d", *c.b ? 1 : 0);
                } else {
                    // A button has no value to save.
                    continue;
                }
                // Quoting keeps a title with spaces as one argument: tune "My Car" "Top speed" 0.5
                // still has the four parts tuneCommand expects.
                std::fprintf(f, "tune %s %s %s\n", quoted(data->title).c_str(),
                             quoted(c.label).c_str(), value);
            }
        }
    }
    // Write errors are collected here once instead of after each print, and before fclose, after
    // which f can't be used.
    const bool ok = std::ferror(f) == 0;
    // fclose stands first so that the file is closed even when ok is false; its own result matters
    // too, since buffered text may only be written now.
    return std::fclose(f) == 0 && ok;
}

// rect is written only when the result is true. It holds the last drawn place, even if the windows
// have been hidden since. Unlike in the add functions, label must not be null.
bool rynTestingGuiGetItemRect(int window, const char* label, float rect[4]) {
    const WindowData* data = require(window)->data;
    for (const Control& c : data->controls) {
        if (c.label == label && c.drawn) {
            std::copy(c.rect, c.rect + 4, rect);
            return true;
        }
    }
    return false;
}

} // extern "C"
