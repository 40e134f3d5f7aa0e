// The platform seam of RynCore (hidden, never exported): everything the
// engine asks of the system, as one record of functions. The modules above it
// (window, input, gamepads, clock, files) keep only the engine's rules.
//
// Implementations:
// - SDL (platform/sdl/), with the pieces each system does its own way in
//   platform/posix/ or platform/windows/ (and the X11 pointer query in
//   platform/x11/), chosen by the build;
// - the tests' fakes (platform/testing/, linked into the testing twin only),
//   which wrap the SDL one and answer the clock, keys, pointer, focus and
//   message boxes from the test hooks.
// Recording and replay sit one level up, on the reads the game sees
// (rynplatformfeed_internal.h).
#ifndef RYN_RYNCORE_PLATFORM_INTERNAL_H
#define RYN_RYNCORE_PLATFORM_INTERNAL_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ryncore.h"

union SDL_Event;
struct SDL_Window;

namespace ryn::platform {

// The number of key states keys() fills: one per SDL scancode.
constexpr int kScancodes = 512;

struct Pointer {
    bool read; // false when the system could not say
    int x;     // from the drawable area's top-left corner
    int y;
    uint32_t buttons; // SDL button mask
};

// A pad as the system reports it: axes from -1 to 1 (triggers 0 to 1, the
// y axes growing downward as SDL has them), buttons held or not.
struct PadRead {
    const char* name;
    float axes[6];    // SDL_GameControllerAxis order
    bool buttons[15]; // SDL_GameControllerButton order, up to the d-pad
};

struct System {
    // Clock: counter ticks per second (0 without a counter), the counter,
    // and milliseconds since the system started (wrapping at 32 bits).
    int64_t (*counterFrequency)();
    int64_t (*counter)();
    uint32_t (*milliseconds)();

    // Events: the next one from the queue (false when it is empty); the
    // queue serviced and emptied (a player stands in for it); a wait for the
    // next event for up to the given milliseconds (the event is the next poll's).
    bool (*pollEvent)(SDL_Event* event);
    void (*dropEvents)();
    void (*waitEvent)(int milliseconds);

    // Focus: whether the window has the keyboard focus.
    bool (*hasFocus)(SDL_Window* window);
    // Keyboard: every key's state by scancode (kScancodes of them).
    void (*keys)(bool* down);
    // Pointer: where it is over the window, with its buttons; the movement
    // since the last ask, as a relative device reports it.
    Pointer (*pointer)(SDL_Window* window);
    void (*pointerMotion)(int* dx, int* dy);
    // Binds the pointer query to a new window (null: none).
    void (*bindPointer)(SDL_Window* window);

    // Message boxes: false when none could be shown.
    bool (*messageBox)(const char* caption, const char* text, bool warningIcon);
};

// The system the modules read: the SDL one unless a stand-in was set.
const System& system();
// Puts a stand-in in place (null: the SDL one again).
void setSystem(const System* standIn);
// The SDL implementation, for stand-ins that pass reads through to it.
const System& sdlSystem();

// Pads: a stable slot per pad from the moment it is seen until it is pulled
// out. padsRefresh brings slots and states up to date and says whether the
// pads can be read at all; padsClose closes every pad and the subsystem.
bool padsRefresh();
int padCount();
bool padRead(int index, PadRead* read);
bool padRumble(int index, uint16_t low, uint16_t high, uint32_t milliseconds);
void padsClose();

// The pointer as the window system itself knows it (X11, Windows), where the
// build has such a query: false leaves it to SDL's state.
bool systemPointerBind(SDL_Window* window);
bool systemPointer(SDL_Window* window, Pointer* out);
void systemPointerUnbind();

// Asks SDL for the video driver this build needs before video starts (X11
// where GLEW is GLX's and the pointer is asked from X), else SDL's choice.
void chooseVideoDriver();

// Keys a system reports under another scancode than the key table's: the
// table's scancode that should also read as held (mute), or 0.
int aliasScancode(int scancode);

// The working folder as the system spells it; false with an errno value.
bool workingFolder(std::string& folder, int& error);

// A read of bytes at an offset; -1 on failure or at the end. Where it moves
// the descriptor's position (Windows), KeptPosition puts it back.
int64_t readAt(int fd, void* data, size_t bytes, int64_t offset);
// The file's size now, or -1.
int64_t fileSize(int fd);
// A second descriptor of the file, not inherited by child processes.
int duplicateFile(int fd);
// Puts a descriptor's position back when dropped, where readAt moves it.
class KeptPosition {
  public:
    explicit KeptPosition(int fd);
    ~KeptPosition();
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

  private:
    int fd_;
    int64_t at_;
};

// Folders, walked one at a time below a start: a Folder is a place names are
// looked up in (a descriptor on POSIX, a path on Windows).
class Folder {
  public:
    Folder();
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The folder a path starts from, and how much of the path that took: the
    // root ("/"), a drive ("C:/", Windows), or the current folder (0). False
    // when the start cannot be opened (the path is then opened as given).
    static bool start(const std::string& path, Folder& folder, size_t& used);

    // 1: a folder, 0: something else, -1: nothing there (errno says why).
    int kindOf(const char* name) const;
    bool isRegular(const char* name) const;
    // The names in a folder below this one ("." for this one), "." and ".."
    // included; false when it cannot be read whole.
    bool list(const char* name, std::vector<std::string>& names) const;
    // The folder below this one, open for walking.
    bool open(const std::string& name, Folder& next) const;
    // A file below this one, as open(2) flags say; -1 on failure.
    int openFile(const char* name, int flags) const;

  private:
    int fd_;
    std::string path_;
};

// False for a folder, or when the descriptor cannot be asked.
bool isFileDescriptor(int fd);
// The open flag that keeps a descriptor from child processes.
extern const int kNoInherit;
// Closes a descriptor.
void closeFile(int fd);

} // namespace ryn::platform

#endif
