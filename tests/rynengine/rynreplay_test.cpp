// Record and replay at the engine's door: files that cannot be made or read,
// and a recording of another game or window size, are refused before any
// window or subsystem starts (no display needed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "ryncore.h"
#include "rynengine.h"
#include "rynengine/rynrecording_internal.h"

namespace rec = ryn::recording;

namespace {

// Drives rynEngineRecord, rynEngineReplay and rynEngineInit with requests that must fail, and
// compares the exact text each refusal prints to stderr. Problems with the file itself are
// reported by the record or replay call. A readable recording is accepted there, and its tag and
// size are compared with the game's only when rynEngineInit receives the description. The helpers
// supply a path in a fresh temporary folder and a minimal recording to put there.
std::string scratchFile(const char* name) {
    char pattern[] = "/tmp/rynreplay-XXXXXX";
    const char* dir = mkdtemp(pattern);
    EXPECT_NE(dir, nullptr);
    return std::string(dir) + "/" + name;
}

// Writes a header and one empty block, with no end mark. A failed ASSERT leaves only this helper,
// not the test that called it.
void writeRecording(const std::string& path, const char* tag, int width, int height) {
    rec::Header header;
    header.engineVersion = 0x000100;
    header.width = width;
    header.height = height;
    header.tag = tag;
    rec::Writer writer;
    std::string error;
    ASSERT_TRUE(writer.open(path.c_str(), header, error)) << error;
    writer.endBlock();
}

TEST(EngineReplay, FilesThatCannotBeMadeOrReadAreRefusedWithTheSystemsReason) {
    // One capture spans all three calls, so their messages are expected in call order.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rynEngineRecord("/nonexistent-folder/run.rynrec"));
    EXPECT_FALSE(rynEngineReplay("/nonexistent-folder/run.rynrec", RYN_REPLAY_FAST));
    // A null path is refused like a bad one and printed as an empty name, hence the two spaces in
    // the expected text.
    EXPECT_FALSE(rynEngineReplay(nullptr, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Recording /nonexistent-folder/run.rynrec refused: cannot create it: No such file or "
              "directory\n"
              "Replay of /nonexistent-folder/run.rynrec refused: cannot open it: No such file or "
              "directory\n"
              "Replay of  refused: no file named\n");
}

TEST(EngineReplay, AnotherGamesOrWindowSizesRecordingStopsTheStartBeforeTheWindow) {
    struct Case {
        const char* tag;
        int width;
        int height;
        // Each case differs from the description below in one respect only, the tag or the size,
        // so just one reason can apply.
        const char* why;
    } cases[] = {
        {"Other Game", 640, 480, "it was made by \"Other Game\", not \"My Game\""},
        {"My Game", 800, 600, "it was made in a 800 x 600 window, not 640 x 480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = scratchFile("run.rynrec");
        writeRecording(path, c.tag, c.width, c.height);
        // Has to succeed: the file is well formed, and the game to compare it with is not known
        // yet.
        ASSERT_TRUE(rynEngineReplay(path.c_str(), RYN_REPLAY_FAST | RYN_REPLAY_HIDDEN));
        rynEngineDesc desc{};
        desc.width = 640;
        desc.height = 480;
        // The title is what the recording's tag is compared with.
        desc.title = "My Game";
        desc.resourceFolder = "/";
        // Started after the replay call, so only what rynEngineInit prints is compared.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(rynEngineInit(&desc));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Replay of " + path + " refused: " + c.why + "\n");
        // 800 is not the 640 in the description, which shows that the requested size had not
        // reached the window.
        EXPECT_EQ(rynWindowGetWidth(), 800) << "no window was asked for";
        std::remove(path.c_str());
    }
}

} // namespace
