// The recording file's reader and writer: round trips, repeats, checksums,
// refused files and files cut short by a crash (no display needed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rynengine/rynrecording_internal.h"

namespace rec = ryn::recording;

namespace {

// Checks the recording format from both sides: a Writer produces bytes in a temporary file, and
// rec::parse has to return the same header, blocks and items or refuse with an exact message. Most
// tests start from sampleFile(), which gives the bytes of one valid three-block recording, and
// then cut or alter a copy of them. Offsets are found through the layout the tests rely on: the
// header, then for each block a 4-byte little-endian length, a 4-byte checksum and the payload.
// The last tests cover the state check encoding and the fnv1a hash, which need no file.
struct TempFile {
    std::string path;
    TempFile() {
        // mkstemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/rynrecording-XXXXXX";
        const int fd = mkstemp(pattern);
        EXPECT_GE(fd, 0);
        close(fd);
        path = pattern;
    }
    ~TempFile() { std::remove(path.c_str()); }
    // Can be called while a Writer still has the file open; it then sees what has been flushed so
    // far. A file that cannot be opened gives an empty vector.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // An int, so that EOF stays distinct from a data byte of 0xFF.
        int c;
        while (f != nullptr && (c = std::fgetc(f)) != EOF) {
            out.push_back(static_cast<uint8_t>(c));
        }
        if (f != nullptr) {
            std::fclose(f);
        }
        return out;
    }
};

// Has to give the same values on each call: sampleFile() writes one copy and encodes another to
// learn how long the header in the file is.
rec::Header sampleHeader() {
    rec::Header header;
    header.engineVersion = 0x000100;
    header.width = 1024;
    header.height = 768;
    header.tag = "Test Game";
    return header;
}

// Three blocks: start-up, a pass with a repeated value, a pass that ends the run.
std::vector<uint8_t> sampleFile(size_t* headerSize = nullptr) {
    TempFile file;
    rec::Writer writer;
    std::string error;
    EXPECT_TRUE(writer.open(file.path.c_str(), sampleHeader(), error)) << error;
    const int64_t clock = 123456789;
    writer.add(1, &clock, sizeof clock);
    writer.endBlock();
    const uint8_t keys[4] = {0, 128, 0, 0};
    writer.add(5, keys, sizeof keys);
    writer.add(3, nullptr, 0);
    // The kind 3 item in between does not matter: a value is compared with the last one of its own
    // kind.
    writer.add(5, keys, sizeof keys); // repeat
    writer.endBlock();
    const int64_t later = 987654321;
    writer.add(2, &later, sizeof later);
    // Parsing reports ended only because of this item; it carries no data.
    writer.add(rec::kEndMark, nullptr, 0);
    writer.endBlock();
    writer.close();
    if (headerSize != nullptr) {
        *headerSize = rec::encodeHeader(sampleHeader()).size();
    }
    // The bytes are copied out before the destructor of file deletes it.
    return file.bytes();
}

std::vector<uint8_t> itemBytes(const rec::Recording& r, const rec::Item& item) {
    return std::vector<uint8_t>(r.data(item), r.data(item) + item.size);
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Puts a correct checksum on the block at offset at, as a tamperer would.
void resealBlock(std::vector<uint8_t>& bytes, size_t at) {
    // Reads the length as stored, low byte first, so a changed length has to be in place before
    // this call.
    const uint32_t length = static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 |
                                                  bytes[at + 2] << 16 | bytes[at + 3] << 24);
    // The checksum covers the length field and the payload but not itself: the four length bytes
    // are hashed first, and that result seeds the hash of the payload that starts 8 bytes in.
    put32(bytes, at + 4,
          rec::crc32(bytes.data() + at + 8, length, rec::crc32(bytes.data() + at, 4)));
}

} // namespace

TEST(RecordingFile, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(rec::crc32("123456789", 9), 0xCBF43926u);
    // Chained over two pieces it is the same as over the whole.
    EXPECT_EQ(rec::crc32("6789", 4, rec::crc32("12345", 5)), 0xCBF43926u);
}

TEST(RecordingFile, WhatIsWrittenReadsBackBlockByBlock) {
    rec::Recording r;
    std::string error;
    // The vector from sampleFile() is gone after this statement, yet r.data() is used below, so
    // the Recording has to keep the bytes itself.
    ASSERT_TRUE(rec::parse(sampleFile(), r, error)) << error;
    EXPECT_EQ(r.header.formatVersion, rec::kFormatVersion);
    EXPECT_EQ(r.header.engineVersion, 0x000100u);
    EXPECT_EQ(r.header.width, 1024);
    EXPECT_EQ(r.header.height, 768);
    EXPECT_EQ(r.header.tag, "Test Game");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.cutBytes, 0u);
    // An ASSERT, because the lines below index into the blocks.
    ASSERT_EQ(r.blocks.size(), 3u);
    ASSERT_EQ(r.blocks[1].size(), 3u);
    const std::vector<uint8_t> keys = {0, 128, 0, 0};
    EXPECT_EQ(r.blocks[1][0].kind, 5);
    EXPECT_EQ(itemBytes(r, r.blocks[1][0]), keys);
    EXPECT_EQ(r.blocks[1][1].kind, 3);
    EXPECT_EQ(r.blocks[1][1].size, 0u);
    EXPECT_EQ(r.blocks[1][2].kind, 5); // the repeat, resolved
    EXPECT_EQ(itemBytes(r, r.blocks[1][2]), keys);
    ASSERT_EQ(r.blocks[2].size(), 2u);
    int64_t later = 0;
    // Copied rather than read through a cast pointer, since an item can start at any offset and
    // need not be aligned for int64_t.
    std::memcpy(&later, r.data(r.blocks[2][0]), sizeof later);
    EXPECT_EQ(later, 987654321);
    EXPECT_EQ(r.blocks[2][1].kind, rec::kEndMark);
}

TEST(RecordingFile, AnUnchangedValueTakesOneByte) {
    TempFile file;
    rec::Writer writer;
    std::string error;
    ASSERT_TRUE(writer.open(file.path.c_str(), sampleHeader(), error));
    std::vector<uint8_t> keyboard(500, 0);
    writer.add(5, keyboard.data(), keyboard.size());
    writer.endBlock();
    const size_t first = file.bytes().size();
    writer.add(5, keyboard.data(), keyboard.size());
    writer.endBlock(); // flushed: visible in the file at once
    // 8 bytes of length and checksum plus one byte for the item, its kind with the repeat bit set;
    // the 500 bytes of data are not written again.
    EXPECT_EQ(file.bytes().size() - first, 8u + 1u);
    // One differing byte out of 500 is enough to make this a new value; read back as a repeat, it
    // would still hold 0 here.
    keyboard[7] = 128;
    writer.add(5, keyboard.data(), keyboard.size());
    writer.endBlock();
    rec::Recording r;
    ASSERT_TRUE(rec::parse(file.bytes(), r, error)) << error;
    ASSERT_EQ(r.blocks.size(), 3u);
    EXPECT_EQ(itemBytes(r, r.blocks[2][0]), keyboard);
    EXPECT_FALSE(r.ended); // no end mark: the run did not end normally
}

// Each case damages a fresh copy of one valid file in one place. The whole message is compared, so
// the cases also pin which check comes first when several would fail.
TEST(RecordingFile, BadFilesAreRefusedWithTheReason) {
    size_t headerSize = 0;
    const std::vector<uint8_t> good = sampleFile(&headerSize);
    // Only the low byte of the length is read, which is enough while the start-up block's payload
    // stays under 256 bytes. The result is the offset of the second block, which the messages call
    // block 1 because they count from 0.
    const size_t block1 = headerSize + 8 + good[headerSize]; // start-up block is small
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good;
        b[0] = 'X';
        cases.push_back({"wrong magic", b, "not a recording (wrong magic)"});
    }
    cases.push_back({"empty", {}, "not a recording (wrong magic)"});
    {
        std::vector<uint8_t> b = good;
        // The version follows the four magic bytes. The header checksum is not renewed, so the
        // version has to be judged before it for this message to appear.
        b[4] = 9;
        cases.push_back({"other version", b, "format version 9, this engine reads version 1"});
    }
    // Twelve bytes keep the magic and the version intact, so parsing gets past both before it runs
    // out of header.
    cases.push_back({"header cut in its fixed part",
                     std::vector<uint8_t>(good.begin(), good.begin() + 12),
                     "the header is cut short"});
    cases.push_back(
        {"header cut in its tag",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(headerSize) - 6),
         "the header is cut short"});
    {
        std::vector<uint8_t> b = good;
        // Flipping this bit only changes the letter's case, so the header keeps its length and
        // shape and nothing but the checksum can tell.
        b[headerSize - 6] ^= 0x20; // a letter of the tag
        cases.push_back(
            {"header tampered", b, "the header's checksum does not match (corrupt file)"});
    }
    {
        std::vector<uint8_t> b = good;
        b[block1 + 9] ^= 0x01; // inside the second block's payload
        cases.push_back(
            {"flipped bit in a whole block", b, "block 1 is corrupt (checksum does not match)"});
    }
    {
        std::vector<uint8_t> b = good;
        // The limit is 1048576, so this is the smallest length refused. The file is far shorter
        // than that, yet the block must count as corrupt and not as cut off, so the length is
        // checked before the missing bytes are.
        put32(b, block1, rec::kMaxBlock + 1);
        cases.push_back({"absurd length", b, "block 1 is corrupt (length 1048577)"});
    }
    {
        std::vector<uint8_t> b = good;
        b[block1 + 8] = 6 | rec::kRepeatBit; // a repeat of a kind never seen
        // Without a fresh checksum the block would be refused for that, and the item checks would
        // not be reached.
        resealBlock(b, block1);
        cases.push_back({"repeat of nothing", b, "block 1 is corrupt (bad items)"});
    }
    {
        std::vector<uint8_t> b = good;
        // The payload's first byte is the item's kind and the second its size, here 4 before the
        // change.
        b[block1 + 9] = 100; // the first item's size runs past its block
        resealBlock(b, block1);
        cases.push_back({"item past its block", b, "block 1 is corrupt (bad items)"});
    }
    for (const Case& c : cases) {
        rec::Recording r;
        std::string error;
        EXPECT_FALSE(rec::parse(c.bytes, r, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(RecordingFile, AFileCutAnywhereAfterItsHeaderKeepsItsWholeBlocks) {
    size_t headerSize = 0;
    const std::vector<uint8_t> good = sampleFile(&headerSize);
    // Block ends, as the writer laid them out.
    std::vector<size_t> ends;
    for (size_t at = headerSize; at < good.size();) {
        // Two length bytes are enough for these small blocks. With a payload of 10 bytes, for
        // example, the next block starts 18 bytes further on.
        at += 8 + (good[at] | good[at + 1] << 8);
        ends.push_back(at);
    }
    ASSERT_EQ(ends.size(), 3u);
    // Starts with a bare header, which is valid and has no blocks, and stops one byte short of the
    // full file, so the last block is never whole.
    for (size_t cut = headerSize; cut < good.size(); ++cut) {
        rec::Recording r;
        std::string error;
        ASSERT_TRUE(rec::parse(
            std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)), r, error))
            << "cut at " << cut << ": " << error;
        size_t whole = 0;
        size_t lastEnd = headerSize;
        for (size_t end : ends) {
            // A cut exactly at a block's end keeps that block.
            if (end <= cut) {
                ++whole;
                lastEnd = end;
            }
        }
        EXPECT_EQ(r.blocks.size(), whole) << "cut at " << cut;
        // The bytes after the last whole block are counted, not treated as an error: a cut 3 bytes
        // into the first block gives no blocks and cutBytes 3.
        EXPECT_EQ(r.cutBytes, cut - lastEnd) << "cut at " << cut;
        EXPECT_FALSE(r.ended) << "cut at " << cut; // the end mark is in the last block
    }
}

TEST(RecordingFile, StateChecksRoundTripAndMalformedOnesAreRejected) {
    rec::StateCheck check;
    check.frame = 600;
    // The first hash has eight different bytes, so one lost or misplaced on the way would show.
    // The names include an empty one and one of 255 characters.
    check.parts = {{"score", 0x1122334455667788ULL}, {"", 7}, {std::string(255, 'p'), 0}};
    const std::vector<uint8_t> bytes = rec::encodeStateCheck(check);
    rec::StateCheck back;
    ASSERT_TRUE(rec::decodeStateCheck(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.frame, 600u);
    ASSERT_EQ(back.parts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.parts[i].name, check.parts[i].name);
        EXPECT_EQ(back.parts[i].hash, check.parts[i].hash);
    }
    // Each shorter prefix has to fail, the empty one and those that end exactly between two parts
    // included.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(rec::decodeStateCheck(bytes.data(), cut, back)) << "cut at " << cut;
    }
    // Bytes left over after the last part are refused too: the size has to match exactly.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(rec::decodeStateCheck(longer.data(), longer.size(), back));
}

TEST(RecordingFile, Fnv1aHashesOrderAndContent) {
    // The first argument carries the hash so far, so data can be fed in pieces with the same
    // result as in one go.
    const uint64_t ab = rec::fnv1a(rec::fnv1a(rec::kFnvStart, "a", 1), "b", 1);
    EXPECT_EQ(ab, rec::fnv1a(rec::kFnvStart, "ab", 2));
    EXPECT_NE(ab, rec::fnv1a(rec::kFnvStart, "ba", 2));
    EXPECT_EQ(rec::fnv1a(rec::kFnvStart, "a", 1), 0xaf63dc4c8601ec8cULL); // published test vector
}
