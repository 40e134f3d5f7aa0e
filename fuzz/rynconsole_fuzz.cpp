// Fuzzes console scripts: every input is the command file that exec runs
// (and every file it execs in turn), with a variable of each kind and a
// command registered as a game would. Lines are split, values parsed and
// clamped, names checked against the file-name rule, and the length caps and
// the command budget keep each run short. The overlay is answered here.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "ryncore.h"
#include "ryngui.h"
#include "ryngui/ryngui_internal.h"
#include "rynfuzz_platform.h"

namespace {

// An empty folder of its own: the file-name rule looks at what is there.
const std::string& resourceFolder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/ryn-console-fuzz-XXXXXX";
        folder = mkdtemp(pattern) != nullptr ? std::string(pattern) + "/" : "/tmp/";
    }
    return folder;
}

float speed = 1.0f;
int lives = 3;
bool god = false;
volatile size_t heard = 0;

void sayCommand(int argc, const char** argv, void*) {
    for (int i = 0; i < argc; ++i) {
        heard = heard + std::string(argv[i]).size();
    }
}

} // namespace

extern "C" const char* rynFileSystemGetResourcePath(void) {
    return resourceFolder().c_str();
}

namespace ryn::gui {
void overlayAcquire() {}
void overlayRelease() {}
void requestScreenshot(const std::string& fileName) {
    heard = heard + fileName.size();
}
bool shown = false;
void setFpsShown(bool value) {
    shown = value;
}
bool fpsShown() {
    return shown;
}
void consoleToggled() {}
void tuneCommand(int, const char**, void*) {}
} // namespace ryn::gui

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rynFuzz::input = data;
    rynFuzz::inputSize = size;
    rynConsoleInit();
    rynConsoleRegisterFloat("speed", &speed, -10.0f, 10.0f, "a float");
    rynConsoleRegisterInt("lives", &lives, 0, 9, "an int");
    rynConsoleRegisterBool("god", &god, "a bool");
    rynConsoleRegisterCommand("say", sayCommand, nullptr, "a command");
    rynConsoleExecute("exec fuzz.cfg");
    // What the console kept can be read back whole.
    for (int i = 0; i < rynConsoleGetLineCount(); ++i) {
        int kind = -1;
        heard = heard + std::string(rynConsoleGetLine(i, &kind)).size();
    }
    rynConsoleDeInit();
    return 0;
}
