// Records the playthroughs that VeskDemo's tests replay: the game played in
// this process by a scripted player through the testing hooks' clock and
// input, written by rynEngineRecord. Run through the vesk_record_playthroughs
// target, one playthrough per process; it writes <name>.rynrec and its
// expected milestones <name>.milestones into $VESK_RECORDINGS_DIR.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "veskdemo_testsupport.h"
#include "veskplaythrough.h"

namespace {

using namespace veskTest;
using veskPlaythrough::Story;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Standard error goes into a file while this lives.
class StandardErrorTo {
  public:
    explicit StandardErrorTo(const char* path) {
        std::fflush(stderr);
        saved_ = dup(2);
        const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, 2);
        close(file);
    }
    ~StandardErrorTo() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }
    StandardErrorTo(const StandardErrorTo&) = delete;
    StandardErrorTo& operator=(const StandardErrorTo&) = delete;

  private:
    int saved_ = -1;
};

// What the player does in one pass: the steering keys, the aiming point (in
// the world), the fire button.
struct Controls {
    bool left = false, right = false, up = false, down = false;
    float aimX = 0.0f, aimY = 0.0f;
    bool fire = false;
};

// One engine pass with these controls; false once the game asked to quit.
bool play(const Controls& c) {
    setKey(SDL_SCANCODE_A, c.left);
    setKey(SDL_SCANCODE_D, c.right);
    setKey(SDL_SCANCODE_W, c.up);
    setKey(SDL_SCANCODE_S, c.down);
    // The screen's y runs down from the top; the world's up from the bottom.
    setMouse(static_cast<int>(std::lround(c.aimX - rynGraphicsGetCamPosX(demoMainCamera()))),
             static_cast<int>(std::lround(768.0f - c.aimY)), c.fire);
    return tick(0.017);
}

// Steers the body's centre towards (x, y), 10 pixels being close enough.
void steerTo(Controls& c, float x, float y) {
    const rynRect& body = vehicle().bodyRect;
    const float dx = x - (body.x + body.width / 2.0f);
    const float dy = y - (body.y + body.height / 2.0f);
    c.right = dx > 10.0f;
    c.left = dx < -10.0f;
    c.up = dy > 10.0f;
    c.down = dy < -10.0f;
}

void report(const char* what) {
    const rynRect& body = vehicle().bodyRect;
    std::printf("  %7.3f s  %-34s body (%.0f, %.0f)  score %d  health %d armour %d\n", now, what,
                body.x, body.y, static_cast<int>(hudScore()),
                static_cast<int>(vehicle().life.health), static_cast<int>(vehicle().life.armor));
    std::fflush(stdout);
}

// A barrel to shoot (the centre of its 25-pixel box as the level places it)
// and where the vehicle's centre stands meanwhile.
struct Shot {
    const char* what;
    float x, y;
    float standX, standY;
};

// The scoring playthrough: barrel after barrel until the mark, then Escape.
void playScoring() {
    const Shot shots[] = {
        {"the slow-motion barrel by the bay", 432.5f, 44.5f, 264.0f, 434.0f},
        {"the first barrel on the platform", 1542.5f, 334.5f, 1250.0f, 420.0f},
        {"the second barrel on the platform", 1567.5f, 334.5f, 1250.0f, 420.0f},
        {"the third barrel on the platform", 1592.5f, 334.5f, 1250.0f, 420.0f},
    };
    for (const Shot& shot : shots) {
        const int32_t before = hudScore();
        Controls c;
        c.aimX = shot.x;
        c.aimY = shot.y;
        c.fire = true;
        for (int i = 0; i < 600 && hudScore() == before; ++i) {
            steerTo(c, shot.standX, shot.standY);
            ASSERT_TRUE(play(c));
        }
        report(shot.what);
        if (hudScore() >= veskPlaythrough::kScoreMark) {
            break;
        }
    }
    ASSERT_GE(hudScore(), veskPlaythrough::kScoreMark);
    // Let go of everything, then Escape, held for a few frames as a player does.
    Controls idle;
    idle.aimX = vehicle().bodyRect.x + 300.0f;
    idle.aimY = vehicle().bodyRect.y;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(play(idle));
    }
    setKey(SDL_SCANCODE_ESCAPE, true);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(play(idle));
    }
    setKey(SDL_SCANCODE_ESCAPE, false);
    report("Escape");
}

// The death playthrough: right to the first gate, then hover in its beam.
void playDeathInABeam() {
    Controls c;
    // The first gate's beam rises straight from x 3427.5.
    const float beamX = 3427.5f;
    for (int i = 0; i < 2000 && vehicle().alive; ++i) {
        steerTo(c, beamX, 434.0f);
        c.aimX = vehicle().bodyRect.x + 400.0f;
        c.aimY = 434.0f;
        if (!play(c)) {
            break;
        }
        if (i % 120 == 0) {
            report("flying");
        }
    }
    report("destroyed");
}

void record(Story story) {
    const char* outDir = std::getenv("VESK_RECORDINGS_DIR");
    ASSERT_NE(outDir, nullptr) << "set VESK_RECORDINGS_DIR to the folder of the recordings";
    const std::string name = veskPlaythrough::fileName(story);
    const std::string recording = name + ".rynrec";
    enterScratchFolder();
    // The milestones as the game prints them while this process plays.
    setenv("VESK_TRACE", "1", 1);
    {
        const StandardErrorTo trace("trace.txt");
        ASSERT_TRUE(rynEngineRecord(recording.c_str()));
        startGameHere();
        playUntilControl();
        report("control");
        if (story == Story::Scoring) {
            playScoring();
        } else {
            playDeathInABeam();
        }
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The credits, then the program ends by itself.
        for (int i = 0; i < 1000 && tick(0.017); ++i) {
        }
        ASSERT_TRUE(rynTestingEngineQuitRequested()) << "the program did not end after the credits";
        report("the end");
        rynEngineExit();
    }
    // What the replay prints: the same milestones at the same recorded
    // times, and its verdict.
    std::vector<std::string> expected = veskPlaythrough::milestones(readText("trace.txt"));
    expected.push_back("Replay of " + recording + " finished: " + std::to_string(loops) +
                       " frames, " + std::to_string(loops / 60) + " state checks matched");
    veskPlaythrough::expectStory(story, expected, recording);

    // The real program must play it back the same way before it is kept.
    const std::string command =
        std::string(VESK_PROGRAM) + " --replay " + recording + " --fast --hidden 2> replay-err.txt";
    const int raw = std::system(command.c_str());
    const std::string err = readText("replay-err.txt");
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << err;
    EXPECT_EQ(veskPlaythrough::milestones(err), expected) << err;
    if (::testing::Test::HasFailure()) {
        return;
    }

    std::string text;
    for (const std::string& line : expected) {
        text += line + "\n";
    }
    std::ofstream(std::string(outDir) + "/" + name + ".milestones", std::ios::binary) << text;
    std::ofstream(std::string(outDir) + "/" + recording, std::ios::binary) << readText(recording);
    std::printf("wrote %s/%s (%zu bytes, %.1f s of play, %d frames) and its milestones\n", outDir,
                recording.c_str(), readText(recording).size(), now, loops);
}

} // namespace

TEST(RecordPlaythrough, Scoring) {
    record(Story::Scoring);
}

TEST(RecordPlaythrough, DeathInABeam) {
    record(Story::DeathInABeam);
}
