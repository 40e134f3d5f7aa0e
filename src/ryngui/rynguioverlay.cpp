// The overlay shared by the console and the tuning windows: the ImGui context
// and its SDL2 and OpenGL2 backends, RynCore's event and overlay hooks, the
// toggle keys, the input capture, the screenshot and the frame-time graph.
#include "ryngui.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_internal.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ryncore.h"
#include "ryngui/ryngui_internal.h"
#include "ryngui/ryngui_testing.h"

namespace {

constexpr int kFrameSamples = 120;
constexpr int kMouseButtons = 3; // ImGui's order: left, right, middle
// Window places and sizes, in the working folder like the game's log.
constexpr const char* kIniFile = "ryngui.ini";
// A few windows take a few hundred bytes; anything near this is not ours.
constexpr long kMaxIniBytes = 64 * 1024;

using BindFramebufferFn = void (*)(GLenum, GLuint);
using UseProgramFn = void (*)(GLuint);
using ActiveTextureFn = void (*)(GLenum);

struct State {
    int users = 0;
    ImGuiContext* context = nullptr;
    SDL_Window* backendWindow = nullptr; // the window the backends were started on
    BindFramebufferFn bindFramebuffer = nullptr;
    UseProgramFn useProgram = nullptr;
    ActiveTextureFn activeTexture = nullptr;
    bool startupRun = false;
    bool screenshotPending = false;
    std::string screenshot;
    bool fps = false;
    float frameMs[kFrameSamples] = {};
    int frameIndex = 0;
    Uint64 lastFrame = 0;
    bool swallowToggleText = false;
    // ImGui 1.86 reads the keys and buttons as states once per frame: a
    // press and release that both arrive between two frames would be lost,
    // so a release waits for the frame that saw the press.
    bool keyFresh[SDL_NUM_SCANCODES] = {};
    bool keyPendingUp[SDL_NUM_SCANCODES] = {};
    bool mouseDown[kMouseButtons] = {};
    bool mouseFresh[kMouseButtons] = {};
    bool mousePendingUp[kMouseButtons] = {};
    // From the events (real or pushed): the backend's global pointer query
    // does not follow synthetic pointer motion.
    float mouseX = -FLT_MAX;
    float mouseY = -FLT_MAX;
    bool wantMouse = false; // ImGui's wish at the last frame
} state;

bool anythingShown() {
    return ryn::gui::consoleOpen() || state.fps || ryn::gui::windowsShown();
}

void updateCapture() {
    const bool shown = anythingShown();
    rynInputSetCapture(ryn::gui::consoleOpen(), shown && state.wantMouse);
}

// Where the pointer is now, for a console or window that just appeared.
void seedMouse() {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    state.mouseX = static_cast<float>(x);
    state.mouseY = static_cast<float>(y);
}

int mouseIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

void setModifiers(ImGuiIO& io, Uint16 mod) {
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
}

// Feeds ImGui; true for what the overlay takes from the game.
bool feed(const SDL_Event& e) {
    ImGuiIO& io = ImGui::GetIO();
    const bool console = ryn::gui::consoleOpen();
    switch (e.type) {
    case SDL_KEYDOWN: {
        const int key = e.key.keysym.scancode;
        if (key >= 0 && key < SDL_NUM_SCANCODES && !e.key.repeat) {
            io.KeysDown[key] = true;
            state.keyFresh[key] = true;
            state.keyPendingUp[key] = false;
        }
        setModifiers(io, e.key.keysym.mod);
        state.swallowToggleText = false;
        return console;
    }
    case SDL_KEYUP: {
        const int key = e.key.keysym.scancode;
        if (key >= 0 && key < SDL_NUM_SCANCODES) {
            if (state.keyFresh[key]) {
                state.keyPendingUp[key] = true;
            } else {
                io.KeysDown[key] = false;
            }
        }
        setModifiers(io, e.key.keysym.mod);
        return console;
    }
    case SDL_TEXTINPUT:
        if (state.swallowToggleText) {
            state.swallowToggleText = false;
            if (std::strcmp(e.text.text, "`") == 0 || std::strcmp(e.text.text, "~") == 0) {
                return true;
            }
        }
        if (console) {
            io.AddInputCharactersUTF8(e.text.text);
        }
        return console;
    case SDL_MOUSEMOTION:
        state.mouseX = static_cast<float>(e.motion.x);
        state.mouseY = static_cast<float>(e.motion.y);
        return state.wantMouse;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        state.mouseX = static_cast<float>(e.button.x);
        state.mouseY = static_cast<float>(e.button.y);
        const int i = mouseIndex(e.button.button);
        if (i >= 0 && e.type == SDL_MOUSEBUTTONDOWN) {
            state.mouseDown[i] = true;
            state.mouseFresh[i] = true;
            state.mousePendingUp[i] = false;
        } else if (i >= 0) {
            if (state.mouseFresh[i]) {
                state.mousePendingUp[i] = true;
            } else {
                state.mouseDown[i] = false;
            }
        }
        return state.wantMouse;
    }
    case SDL_MOUSEWHEEL:
        io.MouseWheelH += e.wheel.x > 0 ? 1.0f : e.wheel.x < 0 ? -1.0f : 0.0f;
        io.MouseWheel += e.wheel.y > 0 ? 1.0f : e.wheel.y < 0 ? -1.0f : 0.0f;
        return state.wantMouse;
    default:
        return false; // window events are the window's
    }
}

void forgetHeldInput() {
    if (state.context == nullptr) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    std::fill(std::begin(state.keyFresh), std::end(state.keyFresh), false);
    std::fill(std::begin(state.keyPendingUp), std::end(state.keyPendingUp), false);
    std::fill(std::begin(state.mouseDown), std::end(state.mouseDown), false);
    std::fill(std::begin(state.mouseFresh), std::end(state.mouseFresh), false);
    std::fill(std::begin(state.mousePendingUp), std::end(state.mousePendingUp), false);
}

bool onEvent(const void* event, void*) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
        const SDL_Scancode key = e.key.keysym.scancode;
        if (key == SDL_SCANCODE_GRAVE || key == SDL_SCANCODE_F1) {
            if (ryn::gui::consoleOpen()) {
                rynConsoleClose();
            } else {
                rynConsoleOpen();
            }
            state.swallowToggleText = true;
            return true;
        }
        if (key == SDL_SCANCODE_F2) {
            rynGuiSetVisible(!rynGuiIsVisible());
            ryn::gui::consoleToggled();
            return true;
        }
    }
    // Closed, the overlay takes nothing but its keys.
    if (!anythingShown() || state.context == nullptr) {
        return false;
    }
    return feed(e);
}

struct SavedGl {
    GLint framebuffer = 0;
    GLint program = 0;
    GLint activeTexture = GL_TEXTURE0;
};

void findGlFunctions() {
    if (state.bindFramebuffer == nullptr) {
        state.bindFramebuffer =
            reinterpret_cast<BindFramebufferFn>(SDL_GL_GetProcAddress("glBindFramebufferEXT"));
    }
    if (state.useProgram == nullptr) {
        state.useProgram = reinterpret_cast<UseProgramFn>(SDL_GL_GetProcAddress("glUseProgram"));
    }
    if (state.activeTexture == nullptr) {
        state.activeTexture =
            reinterpret_cast<ActiveTextureFn>(SDL_GL_GetProcAddress("glActiveTexture"));
    }
}

// The overlay draws on the window whatever target the game left current.
SavedGl bindWindowFramebuffer() {
    SavedGl saved;
    findGlFunctions();
    if (state.bindFramebuffer != nullptr) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &saved.framebuffer);
        if (saved.framebuffer != 0) {
            state.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
        }
    }
    return saved;
}

void restoreFramebuffer(const SavedGl& saved) {
    if (state.bindFramebuffer != nullptr && saved.framebuffer != 0) {
        state.bindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(saved.framebuffer));
    }
}

// Everything ImGui's renderer may touch goes back as the game left it.
SavedGl saveGl() {
    SavedGl saved = bindWindowFramebuffer();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    if (state.useProgram != nullptr) {
        glGetIntegerv(GL_CURRENT_PROGRAM, &saved.program);
        if (saved.program != 0) {
            state.useProgram(0);
        }
    }
    if (state.activeTexture != nullptr) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.activeTexture);
        state.activeTexture(GL_TEXTURE0);
    }
    return saved;
}

void restoreGl(const SavedGl& saved) {
    if (state.activeTexture != nullptr) {
        state.activeTexture(static_cast<GLenum>(saved.activeTexture));
    }
    if (state.useProgram != nullptr && saved.program != 0) {
        state.useProgram(static_cast<GLuint>(saved.program));
    }
    glPopClientAttrib();
    glPopAttrib();
    restoreFramebuffer(saved);
}

void takeScreenshot() {
    state.screenshotPending = false;
    rynGraphicsFlush();
    const SavedGl saved = bindWindowFramebuffer();
    const bool written = rynSystemCaptureScreen(state.screenshot.c_str(), 0);
    restoreFramebuffer(saved);
    if (written) {
        rynConsolePrint("screenshot: wrote %s", state.screenshot.c_str());
    } else {
        rynConsoleError("screenshot: cannot write %s", state.screenshot.c_str());
    }
}

bool startBackends() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr) {
        return false;
    }
    if (state.backendWindow == window) {
        return true;
    }
    if (state.backendWindow != nullptr) {
        ImGui_ImplOpenGL2_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL2_Init();
    state.backendWindow = window;
    return true;
}

void stopBackends() {
    if (state.backendWindow == nullptr) {
        return;
    }
    // The font texture goes with the context when there is none current.
    if (SDL_GL_GetCurrentContext() != nullptr) {
        ImGui_ImplOpenGL2_Shutdown();
    }
    ImGui_ImplSDL2_Shutdown();
    state.backendWindow = nullptr;
}

void applyInput(ImGuiIO& io) {
    io.MousePos = ImVec2(state.mouseX, state.mouseY);
    for (int i = 0; i < kMouseButtons; ++i) {
        io.MouseDown[i] = state.mouseDown[i];
    }
    // A game that hides the cursor gets ImGui's own over the windows.
    io.MouseDrawCursor = ryn::gui::windowsShown() && SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
}

// Releases that waited for the frame that saw their press.
void applyPendingReleases(ImGuiIO& io) {
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        if (state.keyPendingUp[key]) {
            io.KeysDown[key] = false;
            state.keyPendingUp[key] = false;
        }
        state.keyFresh[key] = false;
    }
    for (int i = 0; i < kMouseButtons; ++i) {
        if (state.mousePendingUp[i]) {
            state.mouseDown[i] = false;
            state.mousePendingUp[i] = false;
        }
        state.mouseFresh[i] = false;
    }
}

void recordFrameTime() {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (state.lastFrame != 0) {
        const double ms = static_cast<double>(now - state.lastFrame) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        state.frameMs[state.frameIndex] = static_cast<float>(ms);
        state.frameIndex = (state.frameIndex + 1) % kFrameSamples;
    }
    state.lastFrame = now;
}

void fpsDraw() {
    const ImGuiIO& io = ImGui::GetIO();
    float sum = 0.0f;
    float worst = 0.0f;
    for (float ms : state.frameMs) {
        sum += ms;
        worst = std::max(worst, ms);
    }
    const float average = sum / static_cast<float>(kFrameSamples);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 10.0f, 10.0f), ImGuiCond_Always,
                            ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("##ryn fps", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::Text("%.1f ms (%.0f fps), worst %.1f ms", static_cast<double>(average),
                average > 0.0f ? 1000.0 / static_cast<double>(average) : 0.0,
                static_cast<double>(worst));
    ImGui::PlotLines("##frames", state.frameMs, kFrameSamples, state.frameIndex, nullptr, 0.0f,
                     std::max(33.3f, worst), ImVec2(240.0f, 50.0f));
    ImGui::End();
}

void drawFrame() {
    if (!startBackends()) {
        return;
    }
    recordFrameTime();
    rynGraphicsFlush();
    const SavedGl saved = saveGl();
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    applyInput(io);
    ImGui::NewFrame();
    applyPendingReleases(io);
    if (ryn::gui::consoleOpen()) {
        ryn::gui::consoleDraw();
    }
    ryn::gui::windowsDraw();
    if (state.fps) {
        fpsDraw();
    }
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    restoreGl(saved);
    state.wantMouse = io.WantCaptureMouse;
    updateCapture();
}

void overlay(void*) {
    // The first frame: the game has registered what the file may use.
    if (!state.startupRun) {
        state.startupRun = true;
        ryn::gui::consoleRunStartup();
    }
    // Before anything of ours is drawn, so the picture is the game's alone.
    if (state.screenshotPending) {
        takeScreenshot();
    }
    if (!anythingShown()) {
        state.lastFrame = 0; // the graph starts afresh when it opens
        return;
    }
    drawFrame();
}

// ---- Window places (ryngui.ini) ----

// A whole number in [low, high] and nothing else; ImGui's own reading
// (sscanf into int, then short) is undefined beyond int's range.
bool iniNumber(const std::string& text, long low, long high, long* value) {
    if (text.empty() || text.size() > 7) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
}

// "KEY=A,B" with both within [low, high].
bool iniPair(const std::string& line, const char* key, long low, long high) {
    const size_t n = std::strlen(key);
    const size_t comma = line.find(',');
    long a = 0;
    long b = 0;
    return line.compare(0, n, key) == 0 && comma != std::string::npos &&
           iniNumber(line.substr(n, comma - n), low, high, &a) &&
           iniNumber(line.substr(comma + 1), low, high, &b);
}

// The window places of a ryngui.ini text as ImGui 1.86 writes them: only
// [Window] sections pass, with their Pos, Size and Collapsed lines in range.
// Other sections are dropped (a [Table] one with a bad column count would
// make ImGui allocate without bound). False, with the line, when a window's
// line is none of these or the text holds a NUL.
bool iniWindowsOnly(const std::string& text, std::string& kept, int* badLine) {
    kept.clear();
    bool inWindow = false;
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        *badLine = number;
        if (line.find('\0') != std::string::npos) {
            return false;
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (line.back() != ']' || close == std::string::npos) {
                return false;
            }
            inWindow = line.compare(0, 9, "[Window][") == 0 && line.size() > 10;
        } else if (!inWindow) {
            continue;
        } else if (!iniPair(line, "Pos=", -32768, 32767) && !iniPair(line, "Size=", 0, 32767) &&
                   !(line == "Collapsed=0" || line == "Collapsed=1")) {
            return false;
        }
        if (inWindow) {
            kept += line;
            kept += '\n';
        }
    }
    return true;
}

void iniIgnored(const char* why) {
    std::fprintf(stderr, "%s: %s; the tool windows start at their default places\n", kIniFile, why);
    std::fflush(stderr);
}

// Loads the window places before ImGui's first frame would. ImGui 1.86 reads
// the file itself without a terminating NUL and then takes an empty one for a
// NUL-terminated text, reading past it; a damaged file is ImGui's to parse.
// So the file is read and checked here, handed over with its length, and
// ImGui marked as having loaded its settings (it still saves to the file).
void loadIni() {
    std::string kept;
    if (FILE* file = std::fopen(kIniFile, "rb")) {
        std::string text;
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
               text.size() <= static_cast<size_t>(kMaxIniBytes)) {
            text.append(buffer, got);
        }
        std::fclose(file);
        int badLine = 0;
        if (text.size() > static_cast<size_t>(kMaxIniBytes)) {
            char why[64];
            std::snprintf(why, sizeof why, "larger than %ld bytes; ignored", kMaxIniBytes);
            iniIgnored(why);
            kept.clear();
        } else if (!iniWindowsOnly(text, kept, &badLine)) {
            char why[64];
            std::snprintf(why, sizeof why, "line %d is damaged; the file is ignored", badLine);
            iniIgnored(why);
            kept.clear();
        }
    }
    if (!kept.empty()) {
        ImGui::LoadIniSettingsFromMemory(kept.data(), kept.size());
    }
    ImGui::GetCurrentContext()->SettingsLoaded = true;
}

} // namespace

namespace ryn::gui {

void overlayAcquire() {
    if (state.users++ > 0) {
        return;
    }
    state.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = kIniFile;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange; // the game chose its cursor
    loadIni();
    rynWindowSetEventHook(onEvent, nullptr);
    rynWindowSetOverlay(overlay, nullptr);
}

void overlayRelease() {
    if (state.users == 0 || --state.users > 0) {
        return;
    }
    rynWindowSetEventHook(nullptr, nullptr);
    rynWindowSetOverlay(nullptr, nullptr);
    rynInputSetCapture(false, false);
    stopBackends();
    // The settings count as loaded from the start (loadIni): without a frame
    // drawn there is nothing new to write.
    if (ImGui::GetFrameCount() == 0) {
        ImGui::GetIO().IniFilename = nullptr;
    }
    ImGui::DestroyContext(state.context); // writes the ini file when windows were shown
    state = State{};
}

void requestScreenshot(const std::string& fileName) {
    state.screenshot = fileName;
    state.screenshotPending = true;
    rynConsolePrint("screenshot: %s at the next frame", fileName.c_str());
}

void setFpsShown(bool shown) {
    state.fps = shown;
    consoleToggled();
}

bool fpsShown() {
    return state.fps;
}

void consoleToggled() {
    forgetHeldInput();
    if (anythingShown()) {
        seedMouse();
    } else {
        state.wantMouse = false;
    }
    updateCapture();
}

} // namespace ryn::gui

extern "C" {

bool rynTestingGuiGetSavedPlace(const char* title, int* x, int* y) {
    const ImGuiWindowSettings* settings =
        state.context != nullptr ? ImGui::FindWindowSettings(ImHashStr(title)) : nullptr;
    if (settings == nullptr) {
        return false;
    }
    *x = settings->Pos.x;
    *y = settings->Pos.y;
    return true;
}

void rynTestingGuiBareFrame(void) {
    if (state.context == nullptr) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(640.0f, 480.0f);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    ImGui::NewFrame();
    ImGui::EndFrame();
}

} // extern "C"
