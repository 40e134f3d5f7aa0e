// What streaming saves at start-up, one run, each case in a fresh process:
// - the demo's music (rsc/VeskDemo/VeskDemo.mp3, 72 s) created whole against
//   streamed: the time rynAudioCreate takes, and resident memory after the
//   creation and after one second of play (silent output, manual clock);
// - VeskDemo from the start of the process to its first title frame
//   presented, with streaming off against on (needs a display):
//     tests/run-xvfb build/bench/rynaudio_startup
// Without a display only the music is measured.
#include <unistd.h>

#include <SDL2/SDL_scancode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "ryncore/audio/rynaudio_testing.h"
#include "ryncore/ryntesting.h"
#include "rynengine/rynengine_testing.h"
#include "veskdemo_testaccess.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main runs, so times counted from it leave out whatever
// the loader did earlier.
const Clock::time_point processStart = Clock::now();

constexpr double kNever = 1e9;

double msSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The second field of statm counts resident pages; with 4096-byte pages, 2500 of them give 2500 *
// 4 = 10000 KiB. Returns 0 when the file can't be opened or parsed.
long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs in a child process. On success it never returns: the printed MUSIC line is the result and
// the process ends there.
int measureMusic(bool streamed) {
    if (!rynBench::enterScratchFolder(RYN_BENCH_RSC_DIR)) {
        std::perror("scratch folder");
        return 1;
    }
    rynFileSystemInit();
    rynFileSystemSetResourcePath("/rsc/VeskDemo/");
    rynTestingAudioUseSilentOutput(true);
    rynTestingAudioUseManualClock(true);
    // -1.0 lies below any sound's length and kNever above it, so the threshold alone picks the
    // path.
    rynTestingAudioSetStreamThreshold(streamed ? -1.0 : kNever);
    rynAudioInit();
    // Taken after rynAudioInit, so the sound layer's own start-up memory isn't charged to the
    // music.
    const long before = residentKiB();
    const auto t0 = Clock::now();
    const int32_t music = rynAudioCreate("VeskDemo.mp3", false);
    const double createMs = msSince(t0);
    const long created = residentKiB();
    rynAudioPlay(music);
    // 4800 stereo frames a block; ten blocks make 48000 frames, one second at 48 kHz. The buffer's
    // 38,400 bytes fall within the playing figure in both modes.
    std::vector<float> out(2 * 4800);
    for (int i = 0; i < 10; i++) {
        rynTestingAudioMix(4800, out.data());
    }
    const long playing = residentKiB();
    // Field order must match the sscanf in main. The first field is the path really taken, not the
    // one asked for.
    std::printf("MUSIC %d %.3f %ld %ld %d\n", rynTestingAudioIsStreamed(music) ? 1 : 0, createMs,
                created - before, playing - before,
                static_cast<int>(rynTestingAudioCountUnderruns()));
    std::fflush(stdout);
    // _Exit runs no destructors or exit handlers and doesn't flush stdio, hence the fflush before
    // it: into a pipe, the line would otherwise be lost.
    std::_Exit(0);
}

int frames = 0;
void countFrame(void*) {
    ++frames;
}

// Fake clock 17 ms on, passes until one frame ran (it ends in the present).
void frame(double& now) {
    // now is in seconds and is passed on in millionths and thousandths: the first call turns 0.017
    // into about 17000 and 17.
    now += 0.017;
    rynTestingSetClock(1000000, static_cast<int64_t>(now * 1e6), static_cast<uint32_t>(now * 1e3));
    const int before = frames;
    // The limit of 1000 passes keeps a loop that never reaches a frame from hanging; frames then
    // stays unchanged.
    for (int i = 0; i < 1000 && frames == before; ++i) {
        rynTestingEngineRunPass();
    }
}

int measureTitle(bool streamed) {
    if (!rynBench::enterScratchFolder(RYN_BENCH_RSC_DIR)) {
        std::perror("scratch folder");
        return 1;
    }
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Clock and input are pinned before start-up so both modes see the same conditions. The
    // timings use steady_clock, which this doesn't touch.
    rynTestingSetClock(1000000, 0, 0);
    rynTestingSetInputFocus(true);
    rynTestingSetKey(SDL_SCANCODE_ESCAPE, false);
    rynTestingSetMouse(700, 400, 0);
    rynTestingAudioSetStreamThreshold(streamed ? -1.0 : kNever);
    const auto t0 = Clock::now();
    if (!demoStartUp()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    const double startUpMs = msSince(t0);
    // Added after start-up, so frames counts only what frame() runs below.
    rynExecManagerAdd(countFrame, nullptr, nullptr);
    double now = 0.0;
    frame(now);
    // Exactly one frame must have run: 0 means the pass limit was hit, and 2 or more that the time
    // covers more than the first frame.
    const bool title = demoGetScene() == titleScreen && frames == 1;
    std::printf("TITLE %d %.3f %.3f %.3f %ld\n", title ? 1 : 0, msSince(processStart), msSince(t0),
                startUpMs, residentKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this program on one case and returns the line it printed.
std::string runChild(const char* self, const char* what, const char* mode) {
    // The quotes keep a path with spaces as one word for the shell that popen starts.
    const std::string command = std::string("'") + self + "' " + what + " " + mode;
    FILE* child = popen(command.c_str(), "r");
    std::string line;
    char buffer[512];
    while (child != nullptr && std::fgets(buffer, sizeof buffer, child) != nullptr) {
        // what[2] is the letter after the dashes, 'm' in "--music". Other output from the child is
        // dropped, and the last matching line wins.
        if (std::strncmp(buffer, what[2] == 'm' ? "MUSIC" : "TITLE", 5) == 0) {
            line = buffer;
        }
    }
    // pclose waits for the child; a non-zero status discards even a line already read.
    if (child == nullptr || pclose(child) != 0) {
        return "";
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    // Two arguments mark a child started by runChild; any mode word but "streamed" measures the
    // whole-file path.
    if (argc == 3) {
        const bool streamed = std::strcmp(argv[2], "streamed") == 0;
        if (std::strcmp(argv[1], "--music") == 0) {
            return measureMusic(streamed);
        }
        if (std::strcmp(argv[1], "--title") == 0) {
            return measureTitle(streamed);
        }
        return 2;
    }
    // readlink adds no terminator; the zeroed array and the byte held back supply it.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        std::perror("readlink");
        return 1;
    }
    std::printf("VeskDemo.mp3 (72 s, 44.1 kHz stereo) on the silent output:\n");
    std::printf("%-10s %12s %22s %24s %10s\n", "", "create (ms)", "resident after (KiB)",
                "after 1 s of play (KiB)", "underruns");
    for (const char* mode : {"whole", "streamed"}) {
        const std::string line = runChild(self, "--music", mode);
        int streamed = 0;
        int underruns = 0;
        double ms = 0;
        long created = 0;
        long playing = 0;
        // An empty line from a failed child yields EOF rather than 5, so it lands here too.
        if (std::sscanf(line.c_str(), "MUSIC %d %lf %ld %ld %d", &streamed, &ms, &created, &playing,
                        &underruns) != 5) {
            std::printf("%-10s failed\n", mode);
            continue;
        }
        // Flags a child whose reported path differs from its mode, such as 0 under "streamed".
        std::printf("%-10s %12.2f %22ld %24ld %10d%s\n", mode, ms, created, playing, underruns,
                    (streamed != 0) == (std::strcmp(mode, "streamed") == 0) ? ""
                                                                            : "  (wrong path!)");
    }
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("\nno display: the time to the first title frame is not measured\n");
        return 0;
    }
    std::printf("\nVeskDemo, first title frame presented (dummy audio driver):\n");
    std::printf("%-16s %22s %22s %20s %16s\n", "", "from process (ms)", "from start-up (ms)",
                "start-up call (ms)", "resident (KiB)");
    for (const char* mode : {"whole", "streamed"}) {
        const std::string line = runChild(self, "--title", mode);
        int title = 0;
        double fromProcess = 0;
        double fromStart = 0;
        double startUp = 0;
        long kib = 0;
        // The child exits with 0 even when the title wasn't reached, so its flag has to be checked
        // as well.
        if (std::sscanf(line.c_str(), "TITLE %d %lf %lf %lf %ld", &title, &fromProcess, &fromStart,
                        &startUp, &kib) != 5 ||
            title == 0) {
            std::printf("%-16s failed\n", mode);
            continue;
        }
        std::printf("%-16s %22.1f %22.1f %20.1f %16ld\n",
                    std::strcmp(mode, "whole") == 0 ? "streaming off" : "streaming on", fromProcess,
                    fromStart, startUp, kib);
    }
    return 0;
}
