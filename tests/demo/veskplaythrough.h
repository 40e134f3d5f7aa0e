// The recorded playthroughs: their files and the story each one must tell,
// shared by the program that records them and the tests that replay them.
#ifndef VESK_TESTS_PLAYTHROUGH_H
#define VESK_TESTS_PLAYTHROUGH_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace veskPlaythrough {

enum class Story {
    // Lifts off, flies right firing at the barrels on the way until the score
    // reaches kScoreMark, then Escape: the credits and the end.
    Scoring,
    // Lifts off, flies right without firing into the electric gates and
    // hovers in a beam until the vehicle is destroyed: the credits and the end.
    DeathInABeam,
};

inline const char* fileName(Story story) {
    return story == Story::Scoring ? "scoring" : "death-in-a-beam";
}

// The first three barrels are worth 1000 each.
inline constexpr int32_t kScoreMark = 3000;

// Where the vehicle's body may be when a beam destroys it: the gates stand
// from x 3400 to 4200, the beams of the leaning ones reach 200 pixels
// either way, the body is 128 wide.
inline constexpr float kGatesFromX = 3400.0f - 200.0f - 128.0f;
inline constexpr float kGatesToX = 4200.0f + 200.0f;

// The one command that records both again, when the game changes on purpose.
inline constexpr const char* kRegenerate =
    "cmake --build <build folder> --target vesk_record_playthroughs";

// The lines of a replay's standard error that the playthroughs are checked
// on: the game's milestones (VESK_TRACE) and the replay's own verdict.
inline std::vector<std::string> milestones(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("vesk ", 0) == 0 || line.rfind("Replay of ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A milestone line without its time stamp ("vesk 4.760: scene level" gives
// "scene level"); other lines as they are.
inline std::string event(const std::string& line) {
    const size_t colon = line.find(": ");
    return line.rfind("vesk ", 0) == 0 && colon != std::string::npos ? line.substr(colon + 2)
                                                                     : line;
}

inline double stamp(const std::string& line) {
    return std::stod(line.substr(5));
}

// Checks that the milestones tell the story, whatever the exact times and
// points: the scenes in order, the score or the death, the credits, the end.
inline void expectStory(Story story, const std::vector<std::string>& lines,
                        const std::string& replayName) {
    std::string scenes;
    int control = -1;
    int credits = -1;
    int destroyed = -1;
    int markPassed = -1;
    int32_t score = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string what = event(lines[i]);
        const int at = static_cast<int>(i);
        if (what.rfind("scene ", 0) == 0) {
            scenes += what.substr(6) + " ";
            if (what == "scene none" && control < 0) {
                control = at;
            }
            if (what == "scene credits") {
                credits = at;
            }
        } else if (what.rfind("score ", 0) == 0) {
            const int32_t next = std::stoi(what.substr(6));
            EXPECT_GT(next, score) << "the score only rises: " << lines[i];
            score = next;
            if (score >= kScoreMark && markPassed < 0) {
                markPassed = at;
            }
        } else if (what.rfind("vehicle destroyed", 0) == 0) {
            destroyed = at;
        }
    }
    EXPECT_EQ(scenes, "title level intro hand-over none credits none ")
        << "title, the level's intro and lift-off, control, the credits, the end";
    ASSERT_GE(control, 0);
    ASSERT_GE(credits, 0);
    if (story == Story::Scoring) {
        EXPECT_GT(markPassed, control) << "the score passed the mark while flying";
        EXPECT_LT(markPassed, credits) << "the score passed the mark before the credits";
        EXPECT_EQ(destroyed, -1) << "the vehicle came through";
    } else {
        EXPECT_EQ(score, 0) << "nothing was shot on the way to the gates";
        ASSERT_GT(destroyed, control) << "the vehicle was destroyed while flying";
        // The credits come in the same frame as the death (no Escape needed).
        EXPECT_EQ(credits, destroyed + 1);
        EXPECT_EQ(stamp(lines[static_cast<size_t>(credits)]),
                  stamp(lines[static_cast<size_t>(destroyed)]));
        float x = 0.0f;
        ASSERT_EQ(std::sscanf(event(lines[static_cast<size_t>(destroyed)]).c_str(),
                              "vehicle destroyed at x %f", &x),
                  1);
        EXPECT_GE(x, kGatesFromX) << "destroyed in a gate's beam";
        EXPECT_LE(x, kGatesToX) << "destroyed in a gate's beam";
    }
    // Three seconds of credits, then the program ends by itself: the replay
    // finishes with the recording, every state check matched.
    ASSERT_GE(lines.size(), 2u);
    const std::string& end = lines[lines.size() - 2];
    EXPECT_EQ(event(end), "scene none");
    EXPECT_NEAR(stamp(end) - stamp(lines[static_cast<size_t>(credits)]), 3.0, 0.1);
    const std::string& verdict = lines.back();
    unsigned frames = 0;
    unsigned checks = 0;
    const std::string head = "Replay of " + replayName +
                             " finished: %u frames, %u state checks "
                             "matched";
    ASSERT_EQ(std::sscanf(verdict.c_str(), head.c_str(), &frames, &checks), 2) << verdict;
    EXPECT_EQ(checks, frames / 60) << verdict;
    EXPECT_EQ(verdict, "Replay of " + replayName + " finished: " + std::to_string(frames) +
                           " frames, " + std::to_string(checks) + " state checks matched")
        << "nothing after the count: the recording is whole and ended normally";
}

} // namespace veskPlaythrough

#endif
