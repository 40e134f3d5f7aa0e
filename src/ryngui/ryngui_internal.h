// RynGui internals shared by the console, the tuning windows and the overlay
// that draws them (hidden, never exported).
#ifndef RYN_RYNGUI_INTERNAL_H
#define RYN_RYNGUI_INTERNAL_H

#include <string>
#include <vector>

namespace ryn::gui {

// ---- Overlay (rynguioverlay.cpp) ----
// Counted starts: the first installs RynCore's hooks, the last removes them.
void overlayAcquire();
void overlayRelease();
// A screenshot of the next swap, taken before anything of RynGui is drawn.
void requestScreenshot(const std::string& fileName);
void setFpsShown(bool shown);
bool fpsShown();
// Called when the console opens or closes, so the input capture follows at once.
void consoleToggled();

// ---- Console (rynconsole.cpp) ----
bool consoleOpen();
// The drop-down window, inside an ImGui frame.
void consoleDraw();
// Runs the start-up file once, if there is one.
void consoleRunStartup();
// Splits a line as a shell would; false (with the reason) on an open quote.
bool splitLine(const std::string& line, std::vector<std::string>& args, std::string& error);
// Parsing of typed values; false when the text is not one.
bool parseFloat(const std::string& text, float* value);
bool parseInt(const std::string& text, long long* value);
// A truth value; "toggle" flips current.
bool parseBool(const std::string& text, bool current, bool* value);

// ---- Tuning windows (ryngui.cpp) ----
bool windowsShown();
void windowsDraw();
// The built-in "tune WINDOW LABEL VALUE".
void tuneCommand(int argc, const char** argv, void* user);

} // namespace ryn::gui

#endif
