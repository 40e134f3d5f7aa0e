// The real VeskDemo frame, back to back, at four points of the level:
// update, draw into the target, post-process, present. Three configurations
// each run in a process of their own, in turns, two rounds:
//   before   the default mode with the C library's own heap trimming (how
//            the game ran before the engine kept its heap and batched);
//   default  the default mode with the engine's kept heap;
//   fast     batching on, kept heap (how the game runs now).
// At each point a process cycles through four kinds of frame: drawn (wall
// time and Ryn's GL draws), update only (drawing skipped: engine, services,
// Box2D, game logic), drawn under the sampler below (CPU outside the driver)
// and the floor (no world: the target's clear, the full-screen pass, the
// present; what every mode pays, so it bounds what any renderer cut can
// gain). Wall figures come only from frames run without the sampler, which
// slows a frame two to three times.
//
// Run under a display, from anywhere:
//   tests/run-xvfb build/bench/vesk_frame_bench [frames per point, 300]
//
// The console's cost: --gui [frames, 600] runs the game at the start of the
// level (batching on) with RynGui absent (its hooks taken out), installed but
// closed, and with the console open, each in processes of its own in turns.
//   tests/run-xvfb build/bench/vesk_frame_bench --gui
//
// Outside the driver: a wall-clock timer interrupts the main thread every
// 50 us; each sample walks the stack and counts as driver time when any
// frame lies in the GL stack (libGL*, libGLX*, libGLdispatch, libglapi,
// *_dri.so, libgallium, libLLVM) or in code outside every loaded object
// (the driver's JIT-compiled shaders). Everything else (our libraries,
// Box2D, SDL, libc, X calls made by SDL) is ours. Each sample charges the
// main thread's CPU time since the previous one to where it found the
// thread, so waiting and being preempted cost nothing: a frame's figure is
// the CPU time it spent outside the driver.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "ryncore/ryntesting.h"
#include "rynengine/rynengine_testing.h"
#include "ryngui.h"
#include "veskdemo_testaccess.h"

namespace {

// ---- Sampling profiler ---------------------------------------------------------

struct Range {
    uintptr_t begin, end;
    bool driver;
};
Range ranges[512];
int rangeCount = 0;

bool isDriverObject(const char* name) {
    static const char* const kDriver[] = {"libGL",    "libGLX",  "libGLdispatch",
                                          "libglapi", "_dri.so", "libgallium",
                                          "libLLVM",  "libEGL",  "libdrm"};
    for (const char* d : kDriver) {
        if (std::strstr(name, d) != nullptr) {
            return true;
        }
    }
    return false;
}

int collectRange(dl_phdr_info* info, size_t, void*) {
    for (int i = 0; i < info->dlpi_phnum && rangeCount < 512; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            const uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
            ranges[rangeCount++] = {begin, begin + ph.p_memsz, isDriverObject(info->dlpi_name)};
        }
    }
    return 0;
}

// 0: ours, 1: driver, -1: no object (JIT code).
int classify(uintptr_t pc) {
    for (int i = 0; i < rangeCount; ++i) {
        if (pc >= ranges[i].begin && pc < ranges[i].end) {
            return ranges[i].driver ? 1 : 0;
        }
    }
    return -1;
}

// CPU nanoseconds of the main thread, by where the samples found it.
std::atomic<long long> cpuOutside{0};
std::atomic<long long> cpuDriver{0};
long long lastCpu = 0;

long long threadCpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void charge(bool driver, long long now) {
    (driver ? cpuDriver : cpuOutside).fetch_add(now - lastCpu, std::memory_order_relaxed);
    lastCpu = now;
}

struct WalkState {
    bool driver;
    int depth;
};

_Unwind_Reason_Code walkFrame(_Unwind_Context* context, void* arg) {
    WalkState* state = static_cast<WalkState*>(arg);
    const uintptr_t pc = _Unwind_GetIP(context);
    if (pc != 0 && classify(pc) == 1) {
        state->driver = true;
        return _URC_END_OF_STACK;
    }
    return ++state->depth > 64 ? _URC_END_OF_STACK : _URC_NO_REASON;
}

void onSample(int, siginfo_t*, void* context) {
    const int saved = errno;
    const long long entered = threadCpuNs();
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
    const uintptr_t pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    bool driver;
    const int kind = classify(pc);
    if (kind != 0) {
        driver = true; // in the driver, or in its JIT code
    } else {
        WalkState state{false, 0};
        _Unwind_Backtrace(walkFrame, &state);
        driver = state.driver;
    }
    charge(driver, entered);
    lastCpu = threadCpuNs(); // the sampler's own time counts for nobody
    errno = saved;
}

timer_t sampler;

// Charges the CPU time since the last sample to our side (the benchmark's
// own code runs between frames), with the sampler held off meanwhile.
void chargeOurs() {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGPROF);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    charge(false, threadCpuNs());
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// Installs the handler and creates the timer, disarmed.
void setUpSampler() {
    lastCpu = threadCpuNs();
    dl_iterate_phdr(collectRange, nullptr);
    // Warm the unwinder up outside the signal handler.
    WalkState warm{false, 0};
    _Unwind_Backtrace(walkFrame, &warm);
    struct sigaction sa = {};
    sa.sa_sigaction = onSample;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGPROF, &sa, nullptr);
    sigevent ev = {};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = SIGPROF;
    ev._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    timer_create(CLOCK_MONOTONIC, &ev, &sampler);
}

void armSampler(bool on) {
    itimerspec spec = {};
    if (on) {
        spec.it_interval.tv_nsec = 50000;
        spec.it_value.tv_nsec = 50000;
    }
    timer_settime(sampler, 0, &spec, nullptr);
}

// ---- Driving the game ----------------------------------------------------------

constexpr int64_t kFrequency = 1000000;
double now = 0.0;
int frames = 0;

// A floor frame draws no world: the target's clear, the full-screen pass
// through the game's program and the present, as the game draws them. Every
// frame of the game costs at least this much whatever Ryn does.
bool floorFrame = false;

void drawFloor() {
    const veskTest::FrameProbe probe = veskTest::frame();
    const rynRect screen = {0.0f, 0.0f, 1024.0f, 800.0f}; // the game's full-screen rectangle
    const rynColor white = {1.0f, 1.0f, 1.0f, 1.0f};
    rynGraphicsBeginScene();
    rynGraphicsSetRenderingTarget(probe.sceneTarget);
    rynGraphicsClearRenderingTarget();
    rynGraphicsSetRenderingTarget(-1);
    rynGraphicsSetBlendingMode(kBlendOff);
    rynGraphicsActiveCam(-1);
    rynGraphicsSetColor1(&white);
    rynGraphicsActiveGLSLShader(probe.postProcess);
    rynGraphicsRenderImg0(probe.sceneTargetImage, &screen);
    rynGraphicsActiveGLSLShader(0);
    rynGraphicsEndScene();
}

void countFrame(void*) {
    ++frames;
    if (floorFrame) {
        drawFloor();
    }
}

// One engine pass with the fake clock 17 ms on: exactly one frame (window
// events take passes of their own, so pass until the frame ran).
void frame() {
    now += 0.017;
    rynTestingSetClock(kFrequency, std::llround(now * kFrequency),
                       static_cast<uint32_t>(now * 1000.0));
    const int before = frames;
    for (int i = 0; i < 1000 && frames == before; ++i) {
        rynTestingEngineRunPass();
    }
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// ---- Measuring -----------------------------------------------------------------

// Each configuration runs in a process of its own: the modes leave the C
// library's heap and the driver in different shapes, and a frame of one mode
// must not pay for (or profit from) what a frame of the other left behind.
enum Config { kBefore, kDefault, kFast, kConfigs };
const char* const kConfigNames[kConfigs] = {"before", "default", "fast"};
constexpr int kPoints = 4;
const char* const kPointNames[kPoints] = {"start", "pyramid exploding", "gates, debris flying",
                                          "Defenders attacking"};

// A point as one process measured it.
struct Result {
    double wallMedian = 0, wallWorst = 0, draws = 0;
    double updateMedian = 0, updateWorst = 0;
    double floorMedian = 0;
    double outsideMedian = 0, outsideWorst = 0;
};

// The kinds of frame a point cycles through: drawn, update only (drawing
// skipped: engine, services, Box2D, game logic), drawn under the sampler,
// and the floor (update, then no world: clear, full-screen pass, present).
enum Kind { kDrawn, kUpdate, kSampled, kFloor, kKinds };

// Measures n frames at one point, the kinds in turn so that each sees nearly
// the same state, and prints the result for the parent.
void measure(int point, int n) {
    std::vector<double> wall, draws, update, outside, floor;
    for (int i = 0; i < n; ++i) {
        const Kind kind = static_cast<Kind>(i % kKinds);
        demoSetFrameDrawing(kind != kUpdate && kind != kFloor);
        floorFrame = kind == kFloor;
        long long outside0 = 0;
        if (kind == kSampled) {
            chargeOurs();
            outside0 = cpuOutside.load();
            armSampler(true);
        }
        const uint64_t draws0 = rynTestingGraphicsGetDrawCount();
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        const uint64_t draws1 = rynTestingGraphicsGetDrawCount();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (kind == kSampled) {
            armSampler(false);
            chargeOurs(); // the tail since the last sample counts as ours
            outside.push_back(static_cast<double>(cpuOutside.load() - outside0) / 1e6);
        } else if (kind == kUpdate) {
            update.push_back(ms);
        } else if (kind == kFloor) {
            floor.push_back(ms);
        } else {
            wall.push_back(ms);
            draws.push_back(static_cast<double>(draws1 - draws0));
        }
    }
    demoSetFrameDrawing(true);
    floorFrame = false;
    std::printf("RESULT %d %.4f %.4f %.1f %.4f %.4f %.4f %.4f %.4f\n", point, percentile(wall, 0.5),
                percentile(wall, 1.0), percentile(draws, 0.5), percentile(update, 0.5),
                percentile(update, 1.0), percentile(outside, 0.5), percentile(outside, 1.0),
                percentile(floor, 0.5));
    std::fflush(stdout);
}

double ratio(double a, double b) {
    return b > 0.0 ? a / b : 0.0;
}

// results[config][point] over the rounds: the mean of the medians, the worst
// of the worsts.
using Results = std::vector<Result>[kConfigs][kPoints];

Result combine(const std::vector<Result>& rounds) {
    Result r;
    for (const Result& x : rounds) {
        const double k = 1.0 / static_cast<double>(rounds.size());
        r.wallMedian += x.wallMedian * k;
        r.draws += x.draws * k;
        r.updateMedian += x.updateMedian * k;
        r.floorMedian += x.floorMedian * k;
        r.outsideMedian += x.outsideMedian * k;
        r.wallWorst = std::max(r.wallWorst, x.wallWorst);
        r.updateWorst = std::max(r.updateWorst, x.updateWorst);
        r.outsideWorst = std::max(r.outsideWorst, x.outsideWorst);
    }
    return r;
}

void printTables(const Results& results, int n, int rounds) {
    Result r[kConfigs][kPoints];
    for (int c = 0; c < kConfigs; ++c) {
        for (int p = 0; p < kPoints; ++p) {
            r[c][p] = combine(results[c][p]);
        }
    }
    std::printf("\n%d frames per point and process, a quarter of each kind; %d rounds of the three "
                "processes; times in ms (medians: the mean over the rounds)\n\n",
                n, rounds);
    std::printf("%-22s %15s  %15s  %15s  %21s\n", "wall time per frame", "before", "default mode",
                "fast (batching)", "ratio to fast");
    std::printf("%-22s %7s %7s  %7s %7s  %7s %7s  %10s %9s\n", "point", "median", "worst", "median",
                "worst", "median", "worst", "before/fast", "dflt/fast");
    for (int p = 0; p < kPoints; ++p) {
        std::printf("%-22s %7.2f %7.2f  %7.2f %7.2f  %7.2f %7.2f  %10.2fx %8.2fx\n", kPointNames[p],
                    r[kBefore][p].wallMedian, r[kBefore][p].wallWorst, r[kDefault][p].wallMedian,
                    r[kDefault][p].wallWorst, r[kFast][p].wallMedian, r[kFast][p].wallWorst,
                    ratio(r[kBefore][p].wallMedian, r[kFast][p].wallMedian),
                    ratio(r[kDefault][p].wallMedian, r[kFast][p].wallMedian));
    }
    std::printf("\n%-22s %13s  %15s  %33s\n", "per frame", "GL draws", "update only (fast)",
                "outside GL, CPU: default     fast");
    std::printf("%-22s %6s %6s  %7s %7s  %7s %7s  %7s %7s\n", "point", "dflt", "fast", "median",
                "worst", "median", "worst", "median", "worst");
    for (int p = 0; p < kPoints; ++p) {
        std::printf("%-22s %6.0f %6.0f  %7.2f %7.2f  %7.2f %7.2f  %7.2f %7.2f\n", kPointNames[p],
                    r[kDefault][p].draws, r[kFast][p].draws, r[kFast][p].updateMedian,
                    r[kFast][p].updateWorst, r[kDefault][p].outsideMedian,
                    r[kDefault][p].outsideWorst, r[kFast][p].outsideMedian,
                    r[kFast][p].outsideWorst);
    }
    // The floor is paid by every mode alike, so no cut in Ryn can make the
    // default frame more than default / floor times the fast one.
    std::printf("\n%-22s %23s  %29s\n", "floor (no world)", "floor median, by mode",
                "fast frame above it; best dflt/fast");
    std::printf("%-22s %7s %7s %7s  %13s %15s\n", "point", "before", "default", "fast",
                "fast-floor", "dflt/floor");
    for (int p = 0; p < kPoints; ++p) {
        std::printf("%-22s %7.2f %7.2f %7.2f  %13.2f %14.2fx\n", kPointNames[p],
                    r[kBefore][p].floorMedian, r[kDefault][p].floorMedian, r[kFast][p].floorMedian,
                    r[kFast][p].wallMedian - r[kFast][p].floorMedian,
                    ratio(r[kDefault][p].wallMedian, r[kFast][p].floorMedian));
    }
}

void moveVehicle(float x, float y) {
    rynPhysBodySetXForm1(veskTest::vehicle().body, x, y, 0.0f);
}

long peakRssKiB() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A scratch working folder over the build's resources, no sound device, and
// the fake clock and input every configuration starts from.
bool prepareProcess() {
    if (!rynBench::enterScratchFolder(VESK_BENCH_RSC_DIR)) {
        std::perror("scratch folder");
        return false;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rynTestingSetClock(kFrequency, 0, 0);
    rynTestingSetInputFocus(true);
    rynTestingSetKey(SDL_SCANCODE_ESCAPE, false);
    rynTestingSetMouse(700, 400, 0);
    return true;
}

} // namespace

// One configuration in this process: vesk_frame_bench --config NAME FRAMES.
int runConfig(Config config, int n) {
    if (!prepareProcess()) {
        return 1;
    }
    // Before: the C library's own heap, as the engine left it until it kept it.
    rynEngineSetKeepHeap(config != kBefore);
    if (!demoStartUp()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    rynGraphicsSetBatching(config == kFast);
    rynExecManagerAdd(countFrame, nullptr, nullptr);

    // Straight to the level; the intro lifts the vehicle and hands over.
    demoSetScene(levelBuild);
    for (int i = 0; i < 2000 && !veskTest::vehicle().controlEnabled; ++i) {
        frame();
    }
    if (!veskTest::vehicle().controlEnabled) {
        std::fprintf(stderr, "control was never handed over\n");
        return 1;
    }
    veskTest::vehicle().invulnerable = true; // the Defenders must not end the run
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    setUpSampler();

    measure(0, n);

    // The pyramid at 2500: set its bottom row off and watch the chain.
    moveVehicle(2300.0f, 350.0f);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    const rynRect blast = {2480.0f, 32.0f, 25.0f, 25.0f};
    const rynColor white = {1.0f, 1.0f, 1.0f, 1.0f};
    explosionSpawn(demoResources().explosion, &blast, 0.0f, &white);
    measure(1, n);

    // The gates, with cargo boxes dropped through their beams.
    moveVehicle(3500.0f, 350.0f);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    for (int i = 0; i < 12; ++i) {
        cargoBoxCreate(1, 3380.0f + 70.0f * static_cast<float>(i), 600.0f);
    }
    measure(2, n);

    // The Defenders close in and fire.
    moveVehicle(4500.0f, 350.0f);
    measure(3, n);

    std::printf("PEAK %ld\n", peakRssKiB());
    std::fflush(stdout);
    std::_Exit(0); // the engine's shutdown is not what is measured
}

// ---- The console's cost ----------------------------------------------------------

enum GuiConfig { kGuiAbsent, kGuiClosed, kGuiOpen, kGuiConfigs };
const char* const kGuiNames[kGuiConfigs] = {"absent", "closed", "open"};

// One RynGui configuration in this process: --gui-config NAME FRAMES.
int runGuiConfig(GuiConfig config, int n) {
    if (!prepareProcess()) {
        return 1;
    }
    if (!demoStartUp()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    rynExecManagerAdd(countFrame, nullptr, nullptr);
    demoSetScene(levelBuild);
    for (int i = 0; i < 2000 && !veskTest::vehicle().controlEnabled; ++i) {
        frame();
    }
    veskTest::vehicle().invulnerable = true;
    if (config == kGuiAbsent) {
        // As a build without RynGui: nothing hooked into the window.
        rynWindowSetEventHook(nullptr, nullptr);
        rynWindowSetOverlay(nullptr, nullptr);
    } else if (config == kGuiOpen) {
        rynConsoleOpen();
        for (int i = 0; i < 40; ++i) {
            rynConsolePrint("line %d of the scroll-back", i);
        }
    }
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    std::vector<double> wall;
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::printf("GUI %.4f %.4f %.4f\n", percentile(wall, 0.5), percentile(wall, 0.9),
                percentile(wall, 1.0));
    std::fflush(stdout);
    std::_Exit(0);
}

int runGuiBench(const char* self, int n) {
    constexpr int kRounds = 3;
    double sum[kGuiConfigs][3] = {};
    for (int round = 0; round < kRounds; ++round) {
        for (int c = 0; c < kGuiConfigs; ++c) {
            std::fprintf(stderr, "round %d: RynGui %s\n", round + 1, kGuiNames[c]);
            const std::string command = std::string("'") + self + "' --gui-config " + kGuiNames[c] +
                                        " " + std::to_string(n);
            FILE* child = popen(command.c_str(), "r");
            if (child == nullptr) {
                std::perror("popen");
                return 1;
            }
            char line[256];
            double m[3] = {};
            bool got = false;
            while (std::fgets(line, sizeof line, child) != nullptr) {
                got = got || std::sscanf(line, "GUI %lf %lf %lf", &m[0], &m[1], &m[2]) == 3;
            }
            if (pclose(child) != 0 || !got) {
                std::fprintf(stderr, "the %s run failed\n", kGuiNames[c]);
                return 1;
            }
            for (int k = 0; k < 3; ++k) {
                sum[c][k] += m[k] / kRounds;
            }
        }
    }
    std::printf("\n%d frames per process at the start of the level, batching on; %d rounds; "
                "wall time per frame in ms (means over the rounds)\n\n",
                n, kRounds);
    std::printf("%-24s %8s %8s %8s %14s\n", "RynGui", "median", "p90", "worst", "median/absent");
    for (int c = 0; c < kGuiConfigs; ++c) {
        std::printf("%-24s %8.2f %8.2f %8.2f %13.3fx\n", kGuiNames[c], sum[c][0], sum[c][1],
                    sum[c][2], ratio(sum[c][0], sum[kGuiAbsent][0]));
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "--gui-config") == 0) {
        for (int c = 0; c < kGuiConfigs; ++c) {
            if (std::strcmp(argv[2], kGuiNames[c]) == 0) {
                return runGuiConfig(static_cast<GuiConfig>(c), std::atoi(argv[3]));
            }
        }
        return 2;
    }
    if (argc > 1 && std::strcmp(argv[1], "--gui") == 0) {
        char path[4096] = {};
        if (readlink("/proc/self/exe", path, sizeof path - 1) <= 0) {
            std::perror("readlink");
            return 1;
        }
        return runGuiBench(path, argc > 2 ? std::atoi(argv[2]) : 600);
    }
    if (argc > 3 && std::strcmp(argv[1], "--config") == 0) {
        for (int c = 0; c < kConfigs; ++c) {
            if (std::strcmp(argv[2], kConfigNames[c]) == 0) {
                return runConfig(static_cast<Config>(c), std::atoi(argv[3]));
            }
        }
        return 2;
    }
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    constexpr int kRounds = 2;
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        std::perror("readlink");
        return 1;
    }
    Results results;
    long peak = 0;
    // The three processes take turns, round after round, so that a busy
    // spell of the machine falls on all of them.
    for (int round = 0; round < kRounds; ++round) {
        for (int c = 0; c < kConfigs; ++c) {
            std::fprintf(stderr, "round %d: %s\n", round + 1, kConfigNames[c]);
            const std::string command =
                std::string("'") + self + "' --config " + kConfigNames[c] + " " + std::to_string(n);
            FILE* child = popen(command.c_str(), "r");
            if (child == nullptr) {
                std::perror("popen");
                return 1;
            }
            char line[512];
            int points = 0;
            while (std::fgets(line, sizeof line, child) != nullptr) {
                Result r;
                int point = -1;
                long kib = 0;
                if (std::sscanf(line, "RESULT %d %lf %lf %lf %lf %lf %lf %lf %lf", &point,
                                &r.wallMedian, &r.wallWorst, &r.draws, &r.updateMedian,
                                &r.updateWorst, &r.outsideMedian, &r.outsideWorst,
                                &r.floorMedian) == 9 &&
                    point >= 0 && point < kPoints) {
                    results[c][point].push_back(r);
                    ++points;
                } else if (std::sscanf(line, "PEAK %ld", &kib) == 1) {
                    peak = std::max(peak, kib);
                }
            }
            if (pclose(child) != 0 || points != kPoints) {
                std::fprintf(stderr, "the %s run failed\n", kConfigNames[c]);
                return 1;
            }
        }
    }
    printTables(results, n, kRounds);
    std::printf("peak resident memory of one process: %ld KiB\n", peak);
    return 0;
}
