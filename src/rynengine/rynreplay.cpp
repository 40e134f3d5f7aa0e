// Record and replay of a run: the engine's side of the platform feed (the
// recorder writes what RynCore read, the player hands it back), the state
// checks and the divergence report.
#include "rynengine.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ryncore.h"
#include "rynengine/rynrecording_internal.h"
#include "rynengine/rynreplay_internal.h"

namespace rec = ryn::recording;

namespace {

// Also stands in for an interval of zero or less in rynEngineSetStateHash, which keeps checkEvery
// a valid divisor in recordingFrameDone.
constexpr int kDefaultCheckEvery = 60;

enum class Mode { Off, Record, Replay };

// The state of the one run, shared by the engine loop's hooks, the platform callbacks and the
// game's own calls. rynEngineRecord or rynEngineReplay picks the mode, recordingStart connects
// store or load to the platform, and recordingStartUpDone closes block 0. After that
// recordingBeginPass, recordingFrameDone and recordingEndPass walk through one block per pass.
struct State {
    Mode mode = Mode::Off;
    std::string path;
    // Recording.
    rec::Writer writer;
    // Replay.
    rec::Recording recording;
    // Together with item this is the replay's read position. finishReplayedBlock moves it on, so
    // after start-up it is 1, the first real pass.
    size_t block = 0; // the pass being replayed
    size_t item = 0;  // its next item
    int flags = 0;
    // Stays set until reset: from then on load hands out nothing, recordingBeginPass stops the
    // loop and the exit status is 1.
    bool diverged = false;
    int checksMatched = 0;
    std::chrono::steady_clock::time_point wallStart;
    // Both.
    uint32_t frame = 0; // frames run (passes that ran the game's loop)
    // Tells recordingExit whether recordingEndPass is still to come and will write the end mark
    // itself.
    bool inPass = false;
    bool ended = false; // the end mark is written, or the replay over
    // State checks.
    rynEngineStateHashFeeder feeder = nullptr;
    void* feederUser = nullptr;
    int checkEvery = kDefaultCheckEvery;
    // True while the feeder runs inside takeCheck; hash calls made at other times are ignored.
    bool feeding = false;
    rec::StateCheck check;
} state;

// Packs the version as the header stores it: 1.2.3 becomes 0x010203, which is 66051. Minor and
// patch must stay below 256, or they would spill into the field above.
uint32_t engineVersion() {
    return (RYN_VERSION_MAJOR << 16) | (RYN_VERSION_MINOR << 8) | RYN_VERSION_PATCH;
}

std::string versionText(uint32_t v) {
    return std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." +
           std::to_string(v & 0xFF);
}

const char* kindName(int kind) {
    switch (kind) {
    case RYN_PLATFORM_CLOCK_START:
        return "the clock at start-up";
    case RYN_PLATFORM_CLOCK:
        return "the clock";
    case RYN_PLATFORM_EVENT:
        return "a window event";
    case RYN_PLATFORM_ACTIVE:
        return "the window activity";
    case RYN_PLATFORM_KEYBOARD:
        return "the keyboard";
    case RYN_PLATFORM_MOUSE:
        return "the mouse";
    case RYN_PLATFORM_PAD_COUNT:
        return "the gamepad count";
    case RYN_PLATFORM_PAD:
        return "a gamepad";
    case rec::kStateCheck:
        return "a state check";
    case rec::kEndMark:
        return "the end of the run";
    default:
        return "an unknown record";
    }
}

// Reports the first difference and asks the engine to quit. Later ones are mostly consequences of
// the first, so they are dropped.
void diverge(const std::string& what) {
    if (state.diverged) {
        return;
    }
    state.diverged = true;
    std::fprintf(stderr, "Replay of %s diverged at frame %" PRIu32 ": %s\n", state.path.c_str(),
                 state.frame, what.c_str());
    std::fflush(stderr);
    rynEngineExit();
}

// Looks at the next item without consuming it; callers advance state.item themselves. Null means
// either that this pass has no items left or that the recording has no blocks left, so a caller
// that must tell them apart checks state.block too.
const rec::Item* nextItem() {
    if (state.block >= state.recording.blocks.size()) {
        return nullptr;
    }
    const std::vector<rec::Item>& items = state.recording.blocks[state.block];
    return state.item < items.size() ? &items[state.item] : nullptr;
}

// The kind must stay below kRepeatBit, because the format uses that bit of the same byte to mark a
// repeated item.
void store(int kind, const void* data, uint32_t size, void*) {
    state.writer.add(static_cast<uint8_t>(kind), data, size);
}

// Gives the platform the next recorded answer, and returns its size or -1 when there is none to
// give. Reads must come in the recorded order and with the same kinds. An item smaller than the
// capacity is accepted: 16 recorded bytes for a capacity of 20 return 16 and leave the last 4
// untouched. A mismatch does not move the position.
int32_t load(int kind, void* data, uint32_t capacity, void*) {
    if (state.diverged || state.ended) {
        return -1;
    }
    const rec::Item* item = nextItem();
    if (item == nullptr || item->kind == rec::kEndMark) {
        diverge(std::string("the game read ") + kindName(kind) + " after the recorded pass ended");
        return -1;
    }
    if (item->kind != kind || item->size > capacity) {
        diverge(std::string("the game read ") + kindName(kind) + " where the recording has " +
                kindName(item->kind));
        return -1;
    }
    ++state.item;
    // An empty item is a valid answer of size 0, distinct from -1. The copy is skipped because
    // memcpy must not be given a null pointer, even for no bytes.
    if (item->size > 0) {
        std::memcpy(data, state.recording.data(*item), item->size);
    }
    return static_cast<int32_t>(item->size);
}

// The end of a replayed pass: whatever the game did not read means it took
// another path (a state check it did not make is left alone: it may hash
// nothing).
void finishReplayedBlock() {
    while (const rec::Item* item = nextItem()) {
        if (item->kind != rec::kStateCheck && item->kind != rec::kEndMark) {
            diverge(std::string("the game did not read ") + kindName(item->kind) +
                    " as the recorded run did");
            break;
        }
        ++state.item;
    }
    // Moves on after a divergence and after an empty pass alike, so block keeps counting passes.
    ++state.block;
    state.item = 0;
}

// Pads to 16 digits so that two hashes line up; with the closing zero that takes 17 of the 24
// characters.
std::string hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// Compares parts by position, so the feeder must name them in the same order in both runs. If the
// recording has "player" and "enemies" and the replay feeds just "player", index 1 reports
// "enemies" as not fed. The first difference ends the comparison, and a check counts as matched
// when all parts agree.
void compareCheck(const rec::StateCheck& recorded, const rec::StateCheck& replayed) {
    const size_t count = std::max(recorded.parts.size(), replayed.parts.size());
    for (size_t i = 0; i < count; ++i) {
        if (i >= recorded.parts.size()) {
            diverge("state part '" + replayed.parts[i].name + "' was not in the recorded run");
            return;
        }
        if (i >= replayed.parts.size()) {
            diverge("state part '" + recorded.parts[i].name + "' was not fed in the replay");
            return;
        }
        const rec::HashPart& a = recorded.parts[i];
        const rec::HashPart& b = replayed.parts[i];
        if (a.name != b.name) {
            diverge("state part '" + b.name + "' where the recording has '" + a.name + "'");
            return;
        }
        if (a.hash != b.hash) {
            diverge("state part '" + a.name + "' differs (recorded " + hex(a.hash) + ", replayed " +
                    hex(b.hash) + ")");
            return;
        }
    }
    ++state.checksMatched;
}

// Runs the game's feeder, which calls back into rynEngineHashPart and rynEngineHashBytes to fill
// state.check. The caller must have made sure that a feeder is set.
rec::StateCheck takeCheck() {
    // The previous check was moved out, which leaves its contents unspecified, so a fresh one is
    // needed.
    state.check = rec::StateCheck{};
    state.check.frame = state.frame;
    state.feeding = true;
    state.feeder(state.feederUser);
    state.feeding = false;
    return std::move(state.check);
}

// Reached from recordingBeginPass when the recording has run out, or from recordingEndPass when
// the game quits on the last pass. The ended flag keeps the summary from being printed twice.
void finishReplay() {
    if (state.ended) {
        return;
    }
    state.ended = true;
    std::string note;
    // Tested before the missing end mark, since a cut file usually lacks that mark too and the cut
    // is the more precise reason.
    if (state.recording.cutBytes > 0) {
        note = " (the recording was cut short: " + std::to_string(state.recording.cutBytes) +
               " bytes after its last whole pass left out)";
    } else if (!state.recording.ended) {
        note = " (the recorded run did not end normally)";
    }
    std::fprintf(stderr, "Replay of %s finished: %" PRIu32 " frames, %d state checks matched%s\n",
                 state.path.c_str(), state.frame, state.checksMatched, note.c_str());
    std::fflush(stderr);
    rynEngineExit();
}

void refuse(const char* what, const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s %s refused: %s\n", what, path.c_str(), why.c_str());
    std::fflush(stderr);
}

// Returns to Mode::Off. The recorder is detached before the writer closes, so store cannot be
// called on a closed file. The feeder, its user pointer and the interval are kept, so the game may
// set its state hash before or after choosing a file.
void reset() {
    rynPlatformSetRecorder(nullptr, nullptr);
    state.writer.close();
    state.recording = rec::Recording{};
    state.mode = Mode::Off;
    state.block = 0;
    state.item = 0;
    state.flags = 0;
    state.diverged = false;
    state.checksMatched = 0;
    state.frame = 0;
    state.inPass = false;
    state.ended = false;
}

} // namespace

namespace ryn::engine {

// Checks what is first known from the game's description; the engine version was already compared
// in rynEngineReplay. With neither recording nor replay chosen it does nothing and returns true.
bool recordingStart(const rynEngineDesc& desc) {
    const std::string tag = desc.title != nullptr ? desc.title : "";
    if (state.mode == Mode::Record) {
        rec::Header header;
        header.engineVersion = engineVersion();
        header.width = desc.width;
        header.height = desc.height;
        header.tag = tag;
        std::string error;
        if (!state.writer.open(state.path.c_str(), header, error)) {
            refuse("Recording", state.path, error);
            // Without this the later hooks would go on adding blocks to a writer that never
            // opened.
            state.mode = Mode::Off;
            return false;
        }
        rynPlatformSetRecorder(store, nullptr);
    } else if (state.mode == Mode::Replay) {
        // Refers into state.recording, which reset replaces, so it must not be used after that
        // call.
        const rec::Header& header = state.recording.header;
        std::string why;
        if (header.tag != tag) {
            why = "it was made by \"" + header.tag + "\", not \"" + tag + "\"";
        } else if (header.width != desc.width || header.height != desc.height) {
            why = "it was made in a " + std::to_string(header.width) + " x " +
                  std::to_string(header.height) + " window, not " + std::to_string(desc.width) +
                  " x " + std::to_string(desc.height);
        }
        if (!why.empty()) {
            refuse("Replay of", state.path, why);
            reset();
            return false;
        }
        rynWindowSetHidden((state.flags & RYN_REPLAY_HIDDEN) != 0);
        rynPlatformSetPlayer(load, nullptr);
    }
    return true;
}

void recordingStartUpDone() {
    if (state.mode == Mode::Record) {
        state.writer.endBlock();
    } else if (state.mode == Mode::Replay) {
        finishReplayedBlock();
        // The fixed point for the replay's pace: recordingFrameDone adds the game's elapsed
        // seconds to it.
        state.wallStart = std::chrono::steady_clock::now();
    }
}

bool recordingBeginPass() {
    state.inPass = true;
    if (state.mode != Mode::Replay || state.diverged) {
        return !state.diverged;
    }
    // A replay is over when no block is left or when the next item is the end mark, as in the
    // block recordingExit writes. A null item alone is not the end: a pass without reads is an
    // empty block and must still run.
    const rec::Item* next = nextItem();
    if (state.block >= state.recording.blocks.size() ||
        (next != nullptr && next->kind == rec::kEndMark)) {
        // The end of the recording ends the run: going on with live input
        // would play the rest from a situation the player never saw.
        finishReplay();
        state.inPass = false;
        return false;
    }
    return true;
}

// Counts first, so frames are numbered from 1 and an interval of 60 checks frames 60, 120 and so
// on. It runs after the game's loop, which puts the check behind the reads made so far in the same
// block.
void recordingFrameDone() {
    ++state.frame;
    if (state.mode == Mode::Record) {
        if (state.feeder != nullptr && state.frame % static_cast<uint32_t>(state.checkEvery) == 0) {
            const std::vector<uint8_t> bytes = rec::encodeStateCheck(takeCheck());
            state.writer.add(rec::kStateCheck, bytes.data(), bytes.size());
        }
    } else if (state.mode == Mode::Replay && !state.diverged) {
        // The recording says which frames were checked.
        const rec::Item* item = nextItem();
        if (item != nullptr && item->kind == rec::kStateCheck) {
            // Consumed even when no feeder is set; otherwise a later read in this pass would meet
            // the check and count as a divergence.
            ++state.item;
            if (state.feeder != nullptr) {
                rec::StateCheck recorded;
                if (!rec::decodeStateCheck(state.recording.data(*item), item->size, recorded)) {
                    diverge("the recorded state check cannot be read");
                    return;
                }
                compareCheck(recorded, takeCheck());
            }
        }
        if ((state.flags & RYN_REPLAY_FAST) == 0) {
            // At the recorded pace: each frame waits for its recorded time.
            const auto due =
                state.wallStart + std::chrono::duration<double>(rynSystemGetElapsedSeconds());
            // With 2.5 elapsed seconds the frame waits until 2.5 seconds after wallStart. A time
            // already past returns at once, and because the times count from one start, a slow
            // frame is caught up instead of delaying all that follow.
            std::this_thread::sleep_until(
                std::chrono::time_point_cast<std::chrono::steady_clock::duration>(due));
        }
    }
}

// When recording, the end mark goes in before endBlock, so it shares the last pass's block. A pass
// without reads still writes its block, which keeps blocks and passes in step.
void recordingEndPass(bool quitting) {
    state.inPass = false;
    if (state.mode == Mode::Record) {
        if (quitting && !state.ended) {
            state.writer.add(rec::kEndMark, nullptr, 0);
            state.ended = true;
        }
        state.writer.endBlock();
    } else if (state.mode == Mode::Replay && !state.diverged && !state.ended) {
        // Must come before the tests below, which need block to point past this pass. With 5
        // blocks the last pass is block 4; afterwards block is 5, nothing remains, and quitting
        // here is the expected end.
        finishReplayedBlock();
        if (quitting && state.block < state.recording.blocks.size()) {
            diverge("the game quit where the recorded run went on");
        } else if (quitting) {
            finishReplay();
        }
    }
}

// Inside a pass the mark is left to recordingEndPass, so that it follows the pass's remaining
// reads. Outside one, it gets a block of its own.
void recordingExit() {
    if (state.mode == Mode::Record && !state.inPass && !state.ended) {
        state.writer.add(rec::kEndMark, nullptr, 0);
        state.writer.endBlock();
        state.ended = true;
    }
}

int recordingExitStatus() {
    return state.diverged ? 1 : 0;
}

} // namespace ryn::engine

extern "C" {

// Ends any earlier run first, so a refused call leaves the mode Off. An existing file is emptied
// here already, while the header is written later, in recordingStart.
bool rynEngineRecord(const char* file) {
    reset();
    if (file == nullptr || file[0] == '\0') {
        refuse("Recording", "", "no file named");
        return false;
    }
    // Created at once, so a folder that cannot take it is said before the game starts.
    std::FILE* probe = std::fopen(file, "wb");
    if (probe == nullptr) {
        refuse("Recording", file, std::string("cannot create it: ") + std::strerror(errno));
        return false;
    }
    std::fclose(probe);
    state.mode = Mode::Record;
    state.path = file;
    return true;
}

// Loads the whole file now and leaves tag and window size to recordingStart. The mode is set last,
// so a refusal leaves no replay pending.
bool rynEngineReplay(const char* file, int flags) {
    reset();
    if (file == nullptr || file[0] == '\0') {
        refuse("Replay of", "", "no file named");
        return false;
    }
    std::string error;
    if (!rec::readFile(file, state.recording, error)) {
        refuse("Replay of", file, error);
        reset();
        return false;
    }
    // The match is exact, patch number included.
    if (state.recording.header.engineVersion != engineVersion()) {
        refuse("Replay of", file,
               "it was recorded by engine " + versionText(state.recording.header.engineVersion) +
                   ", this is " + versionText(engineVersion()));
        reset();
        return false;
    }
    if (state.recording.cutBytes > 0) {
        // Block 0 is start-up, so 4 whole blocks are reported as 3 passes. An empty list is
        // handled apart because subtracting 1 from an unsigned zero would wrap round.
        std::fprintf(stderr,
                     "Replay of %s: the recording is cut short (%zu bytes of an unfinished "
                     "pass); replaying its %zu whole passes\n",
                     file, state.recording.cutBytes,
                     state.recording.blocks.empty() ? size_t{0}
                                                    : state.recording.blocks.size() - 1);
        std::fflush(stderr);
    }
    state.mode = Mode::Replay;
    state.path = file;
    state.flags = flags;
    return true;
}

// A null feeder turns the checks off; a replay then steps over the recorded ones. The interval
// matters when recording, since a replay checks the frames the recording names.
void rynEngineSetStateHash(rynEngineStateHashFeeder feeder, void* user, int everyFrames) {
    state.feeder = feeder;
    state.feederUser = feeder != nullptr ? user : nullptr;
    state.checkEvery = everyFrames > 0 ? everyFrames : kDefaultCheckEvery;
}

void rynEngineHashPart(const char* name) {
    // The part count is stored in one byte. Names past the 255th are ignored, and bytes fed after
    // them run on into part 255.
    if (!state.feeding || state.check.parts.size() >= 255) {
        return;
    }
    std::string text = name != nullptr ? name : "";
    // The name's length is one byte as well, so names that differ only after 255 characters look
    // the same.
    if (text.size() > 255) {
        text.resize(255);
    }
    state.check.parts.push_back(rec::HashPart{text, rec::kFnvStart});
}

// Continues the current part's hash, so feeding data in several calls gives the same result as one
// call with all of it. The raw memory counts: padding bytes or pointers in a struct can differ
// between two otherwise equal runs.
void rynEngineHashBytes(const void* data, size_t size) {
    if (!state.feeding || data == nullptr) {
        return;
    }
    // Bytes fed before a part is named go into one called "state"; a later rynEngineHashPart opens
    // a second part after it.
    if (state.check.parts.empty()) {
        state.check.parts.push_back(rec::HashPart{"state", rec::kFnvStart});
    }
    rec::HashPart& part = state.check.parts.back();
    part.hash = rec::fnv1a(part.hash, data, size);
}

} // extern "C"
