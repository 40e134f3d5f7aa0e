// The recorded playthroughs replayed by the real VeskDemo program, on the
// recorded clock: each must finish with every state check matched and tell
// its story with the same milestones, at the same times, as when recorded.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "veskplaythrough.h"

namespace {

using veskPlaythrough::Story;

std::string readText(const std::string& path) {
#ifdef _WIN32
    std::ifstream in(path); // a Windows program ends its lines with "\r\n"
#else
    std::ifstream in(path, std::ios::binary);
#endif
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines(const std::string& text) {
    return veskPlaythrough::milestones(text);
}

const std::string kHowToRegenerate =
    std::string("\nIf the game or the engine version changed on purpose, record the "
                "playthroughs again with\n  ") +
    veskPlaythrough::kRegenerate + "\nand commit tests/demo/recordings/.";

// Replays the story with the program given (VeskDemo's blocking loop, or a
// host's stepped one) and checks it; gives the milestone lines.
std::vector<std::string> replayAndCheck(Story story, const char* program = VESK_PROGRAM) {
    const std::string name = veskPlaythrough::fileName(story);
    const std::string source = std::string(VESK_RECORDINGS_DIR) + "/" + name;
    const std::string expectedText = readText(source + ".milestones");
    EXPECT_FALSE(expectedText.empty()) << source << ".milestones is missing" << kHowToRegenerate;
    if (expectedText.empty()) {
        return {};
    }

    // A scratch folder with the resources; the recording is linked in under
    // its own name, which the replay's verdict repeats.
    char pattern[] = "/tmp/veskplaythrough-XXXXXX";
    const char* dir = mkdtemp(pattern);
    const std::string recording = name + ".rynrec";
    if (dir == nullptr || chdir(dir) != 0 || symlink(VESK_TEST_RSC_DIR, "rsc") != 0 ||
        symlink((source + ".rynrec").c_str(), recording.c_str()) != 0) {
        ADD_FAILURE() << "cannot set up a scratch folder for the replay";
        return {};
    }

    setenv("SDL_AUDIODRIVER", "dummy", 0); // no sound card in CI
    setenv("VESK_TRACE", "1", 1);
    const std::string command =
        std::string(program) + " --replay " + recording + " --fast --hidden 2> replay-err.txt";
    const int raw = std::system(command.c_str());
    const std::string err = readText("replay-err.txt");
    EXPECT_TRUE(WIFEXITED(raw)) << err;
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(err.find("diverged"), std::string::npos);
    EXPECT_EQ(err.find("refused"), std::string::npos);
    // The same milestones at the same recorded times, the same verdict.
    EXPECT_EQ(lines(err), lines(expectedText));
    {
        SCOPED_TRACE("the story of the replay");
        veskPlaythrough::expectStory(story, lines(err), recording);
    }
    if (::testing::Test::HasFailure()) {
        std::cerr << "--- the replay's standard error:\n" << err << kHowToRegenerate << "\n";
    }
    return lines(err);
}

} // namespace

// Lift-off, the barrels shot on the way until the score passes the mark,
// Escape, the credits and the end.
TEST(VeskPlaythrough, ScoringRunReplaysItsMilestones) {
    replayAndCheck(Story::Scoring);
}

// Lift-off, the flight into the gates, the vehicle destroyed by a beam, the
// credits and the end.
TEST(VeskPlaythrough, DeathInABeamReplaysItsMilestones) {
    replayAndCheck(Story::DeathInABeam);
}

// A host that owns the loop (rynEngineRunFrame, rynEngineDeInit) runs the same
// passes: the same milestones at the same times, every state check matched as
// under rynEngineRun's own loop.
TEST(VeskPlaythrough, HostLoopReplaysAsTheBlockingLoop) {
    const std::vector<std::string> blocking = replayAndCheck(Story::Scoring);
    const std::vector<std::string> stepped = replayAndCheck(Story::Scoring, VESK_HOST_PROGRAM);
    ASSERT_FALSE(blocking.empty());
    EXPECT_EQ(stepped, blocking);
}
