// Record and replay of the real game: a run recorded here with the testing
// hooks' clock and input is replayed by the VeskDemo program in a process of
// its own, whole, cut short and tampered with; bad files are refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rynengine/rynrecording_internal.h"
#include "veskdemo_testsupport.h"

namespace rec = ryn::recording;

namespace {

using namespace veskTest;

struct Outcome {
    int status;
    std::string err;
};

// The program replaying file in the current folder (which has the resources).
Outcome replay(const std::string& file, const std::string& flags = "--fast --hidden") {
    const std::string command =
        std::string(VESK_PROGRAM) + " --replay " + file + " " + flags + " 2> replay-err.txt";
    const int raw = std::system(command.c_str());
    std::ifstream in("replay-err.txt");
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<uint32_t>(b[at + 3]) << 24;
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Where each block starts in a recording's bytes.
std::vector<size_t> blockStarts(const std::vector<uint8_t>& bytes, const rec::Header& header) {
    std::vector<size_t> starts;
    for (size_t at = rec::encodeHeader(header).size(); at + 8 <= bytes.size();) {
        starts.push_back(at);
        at += 8 + get32(bytes, at);
    }
    return starts;
}

void reseal(std::vector<uint8_t>& bytes, size_t block) {
    put32(bytes, block + 4,
          rec::crc32(bytes.data() + block + 8, get32(bytes, block),
                     rec::crc32(bytes.data() + block, 4)));
}

// Records the game from start-up through the title, the level's intro and
// some driving, firing and steering, then quits the way the console does.
void recordRun(const std::string& file) {
    enterScratchFolder();
    ASSERT_TRUE(rynEngineRecord(file.c_str()));
    startGameHere();
    playUntilControl();
    const SDL_Scancode keys[] = {SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S};
    for (int i = 0; i < 1900; ++i) {
        const SDL_Scancode key = keys[(i / 75) % 4];
        setKey(key, i % 75 < 60);
        setMouse(300 + i % 400, 200 + (i * 7) % 300, i % 40 < 5);
        tick(0.017);
    }
    rynEngineExit();
}

} // namespace

TEST(VeskReplay, ARecordedRunReplaysTheSameWholeCutShortAndDivergesWhenTamperedWith) {
    char folder[4096];
    recordRun("run.rynrec");
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    const std::vector<uint8_t> bytes = readBytes("run.rynrec");
    rec::Recording recording;
    std::string error;
    ASSERT_TRUE(rec::parse(bytes, recording, error)) << error;
    EXPECT_TRUE(recording.ended);
    EXPECT_EQ(recording.header.tag, "Vesk Demo");
    const int recordedFrames = loops;
    ASSERT_GT(recordedFrames, 2000);

    {
        SCOPED_TRACE("the whole recording");
        const Outcome run = replay("run.rynrec");
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string finished =
            "Replay of run.rynrec finished: " + std::to_string(recordedFrames) + " frames, " +
            std::to_string(recordedFrames / 60) + " state checks matched\n";
        EXPECT_NE(run.err.find(finished), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("diverged"), std::string::npos) << run.err;
    }
    const std::vector<size_t> starts = blockStarts(bytes, recording.header);
    ASSERT_EQ(starts.size(), recording.blocks.size());
    {
        SCOPED_TRACE("cut in the middle of a pass, as a crash leaves it");
        const size_t half = starts[starts.size() / 2];
        writeBytes("cut.rynrec", std::vector<uint8_t>(bytes.begin(),
                                                      bytes.begin() + static_cast<long>(half) + 5));
        const Outcome run = replay("cut.rynrec");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("the recording is cut short (5 bytes of an unfinished pass)"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Replay of cut.rynrec finished: "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("diverged"), std::string::npos) << run.err;
    }
    {
        SCOPED_TRACE("a steering key let go in the recording, its checksum fixed");
        // The last keyboard record that holds D while driving: let go of D there.
        std::vector<uint8_t> tampered = bytes;
        bool done = false;
        for (size_t b = recording.blocks.size(); b-- > 0 && !done;) {
            for (const rec::Item& item : recording.blocks[b]) {
                // Only the item written in this block (repeats point back).
                const bool own = item.offset >= starts[b] + 8 &&
                                 item.offset < starts[b] + 8 + get32(bytes, starts[b]);
                if (item.kind != RYN_PLATFORM_KEYBOARD || !own) {
                    continue;
                }
                const size_t d = item.offset + offsetof(rynKeyboardState, D);
                if (tampered[d] != 0) {
                    tampered[d] = 0;
                    reseal(tampered, starts[b]);
                    done = true;
                    break;
                }
            }
        }
        ASSERT_TRUE(done);
        writeBytes("tampered.rynrec", tampered);
        const Outcome run = replay("tampered.rynrec");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("Replay of tampered.rynrec diverged at frame "), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("' differs (recorded "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("finished"), std::string::npos) << run.err;
    }
}

TEST(VeskReplay, BadRecordingsAreRefusedBeforeAnythingPlays) {
    enterScratchFolder();
    // A recording the game would take, but for what each case changes.
    auto make = [](const rec::Header& header, const char* path) {
        rec::Writer writer;
        std::string error;
        ASSERT_TRUE(writer.open(path, header, error)) << error;
        const uint8_t startUp[24] = {};
        writer.add(RYN_PLATFORM_CLOCK_START, startUp, sizeof startUp);
        writer.endBlock();
        const bool active = false; // one pass: no event, the window inactive
        writer.add(RYN_PLATFORM_EVENT, nullptr, 0);
        writer.add(RYN_PLATFORM_ACTIVE, &active, sizeof active);
        writer.endBlock();
    };
    rec::Header good;
    good.engineVersion = 0x000100;
    good.width = 1024;
    good.height = 768;
    good.tag = "Vesk Demo";
    make(good, "good.rynrec");
    const std::vector<uint8_t> bytes = readBytes("good.rynrec");
    const size_t headerSize = rec::encodeHeader(good).size();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> b = bytes;
    b[1] = 'X';
    cases.push_back({"wrong magic", b, "refused: not a recording (wrong magic)"});
    b = bytes;
    b[4] = 2;
    cases.push_back({"newer format", b, "refused: format version 2, this engine reads version 1"});
    cases.push_back({"header cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20),
                     "refused: the header is cut short"});
    b = bytes;
    b[headerSize + 8 + 3] ^= 0x40; // the start-up clock
    cases.push_back({"corrupt block", b, "refused: block 0 is corrupt (checksum does not match)"});
    rec::Header other = good;
    other.tag = "Another Game";
    make(other, "other.rynrec");
    cases.push_back({"another game's", readBytes("other.rynrec"),
                     "refused: it was made by \"Another Game\", not \"Vesk Demo\""});
    other = good;
    other.width = 800;
    other.height = 600;
    make(other, "small.rynrec");
    cases.push_back({"another window size", readBytes("small.rynrec"),
                     "refused: it was made in a 800 x 600 window, not 1024 x 768"});
    other = good;
    other.engineVersion = 0x090000;
    make(other, "old.rynrec");
    cases.push_back({"another engine", readBytes("old.rynrec"),
                     "refused: it was recorded by engine 9.0.0, this is 0.1.0"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("case.rynrec", c.bytes);
        const Outcome run = replay("case.rynrec");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(std::string("Replay of case.rynrec ") + c.message),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("finished"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("diverged"), std::string::npos) << run.err;
    }
    // The good one is taken, and plays its one pass.
    const Outcome run = replay("good.rynrec");
    EXPECT_EQ(run.status, 0) << run.err;
}
