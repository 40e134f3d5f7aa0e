// VeskDemo played by a script for a long time on the real clock and the real
// main loop: flying back and forth, firing, blowing things up, pausing and
// switching post-process programs. Prints the resident memory every ten
// seconds; at the end it presses Escape and the game ends through the
// credits and the engine's own shutdown (where a leak checker runs).
//
//   vesk_endurance RSC_DIR [seconds of play, default 600]
#include <unistd.h>

#include <SDL2/SDL_scancode.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "benchsupport.h"
#include "ryncore/ryntesting.h"
#include "veskdemo_testaccess.h"

namespace {

double playSeconds = 600.0;
double levelBuiltAt = -1.0;
double nextReport = 0.0;
long firstRss = 0, minRss = 0, maxRss = 0;
bool escaped = false;

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void key(SDL_Scancode code, bool down) {
    rynTestingSetKey(code, down);
}

bool invulnerableKeyDown = false;
bool pauseKeyDown = false;

void toggleTowards(SDL_Scancode code, bool state, bool wanted, bool& down) {
    down = !down && state != wanted;
    key(code, down);
}

// The script, by seconds since control was handed over.
void play(double t) {
    // Fly right for 25 s, then left for 25 s, and again: the whole level
    // passes by; up and down on a shorter period.
    const double leg = std::fmod(t, 50.0);
    key(SDL_SCANCODE_D, leg < 25.0);
    key(SDL_SCANCODE_A, leg >= 25.0);
    const double bob = std::fmod(t, 6.0);
    key(SDL_SCANCODE_W, bob < 1.5);
    key(SDL_SCANCODE_S, bob >= 3.0 && bob < 4.2);
    // Aim ahead and a little down, sweeping, firing most of the time.
    const int x = leg < 25.0 ? 800 : 220;
    const int y = 300 + static_cast<int>(200.0 * std::sin(t * 1.3));
    const bool fire = std::fmod(t, 4.0) < 3.0;
    rynTestingSetMouse(x, y, fire ? 1u : 0u);
    // Keys that toggle are pressed until the game shows the wanted state, one
    // loop down and one up: a slow frame must not lose a press. Invulnerable
    // all along, so the Defenders cannot end the run; a pause of half a
    // second every 40 s.
    const double p = std::fmod(t, 40.0);
    toggleTowards(SDL_SCANCODE_1, veskTest::vehicle().invulnerable, true, invulnerableKeyDown);
    toggleTowards(SDL_SCANCODE_Q, veskTest::vehicle().paused, p > 20.0 && p < 20.5, pauseKeyDown);
    // Post-process programs: one every 15 s, in turn, and back to none.
    static const SDL_Scancode kKeys[] = {SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
                                         SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M,
                                         SDL_SCANCODE_Z};
    const int which = static_cast<int>(t / 15.0) % 7;
    for (int i = 0; i < 7; ++i) {
        key(kKeys[i], i == which && std::fmod(t, 15.0) < 0.2);
    }
}

void loop() {
    const double now = rynSystemGetElapsedSeconds();
    if (levelBuiltAt < 0.0 && veskTest::vehicle().controlEnabled) {
        levelBuiltAt = now;
        firstRss = minRss = maxRss = residentKiB();
        std::printf("%8.1f s  control handed over, resident %ld KiB\n", now, firstRss);
        nextReport = now + 10.0;
    }
    if (levelBuiltAt >= 0.0 && !escaped) {
        const double t = now - levelBuiltAt;
        if (t < playSeconds) {
            play(t);
        } else if (veskTest::vehicle().paused) {
            toggleTowards(SDL_SCANCODE_Q, veskTest::vehicle().paused, false,
                          pauseKeyDown); // the frame reads Escape
        } else {
            for (SDL_Scancode k :
                 {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_Q}) {
                key(k, false);
            }
            rynTestingSetMouse(512, 384, 0);
            key(SDL_SCANCODE_ESCAPE, true);
            escaped = true;
            std::printf("%8.1f s  resident first %ld, min %ld, max %ld KiB; Escape\n", now,
                        firstRss, minRss, maxRss);
        }
        if (now >= nextReport) {
            const long rss = residentKiB();
            minRss = rss < minRss ? rss : minRss;
            maxRss = rss > maxRss ? rss : maxRss;
            std::printf("%8.1f s  resident %ld KiB, score %d, health %d\n", now, rss,
                        static_cast<int>(hudScore()),
                        static_cast<int>(veskTest::vehicle().life.health));
            std::fflush(stdout);
            nextReport += 10.0;
        }
    } else if (escaped && demoGetScene() == creditsDraw) {
        key(SDL_SCANCODE_ESCAPE, false); // held until a frame has seen it
    }
    demoListenInput();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vesk_endurance RSC_DIR [seconds]\n");
        return 2;
    }
    if (argc > 2) {
        playSeconds = std::atof(argv[2]);
    }
    if (!rynBench::enterScratchFolder(argv[1])) {
        std::perror("scratch folder");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rynTestingSetInputFocus(true);
    rynTestingSetKey(SDL_SCANCODE_ESCAPE, false);
    rynTestingSetMouse(512, 384, 0);
    if (!demoStartUp()) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    demoSetScene(levelBuild); // the title is not what is tested
    veskTest::frame().desc.loopCallback = loop;
    rynEngineRun(); // ends the process through the credits
}
