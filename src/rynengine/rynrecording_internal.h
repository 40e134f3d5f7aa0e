// The recording file of RynEngine's record and replay: its reader and writer
// (hidden; no SDL or GL, so the format's tests need no display).
//
// Layout, all numbers little-endian:
//   header  "RYNR"                     4 bytes, the magic
//           format version             u16 (kFormatVersion)
//           engine version             u32 (major << 16 | minor << 8 | patch)
//           window width, height       i32, i32
//           tag length                 u16, then the game's tag (its window title)
//           CRC-32 of all the above    u32
//   blocks  one per main-loop pass (the first: start-up), written and
//           flushed as the run goes:
//           payload length             u32 (at most kMaxBlock)
//           CRC-32 of length + payload u32
//           payload                    items, back to back
//   item    kind                       u8; with bit 0x80 set: the same bytes as
//                                      the previous item of that kind, nothing follows
//           size                       LEB128 unsigned
//           bytes                      what the platform said (RYN_PLATFORM_*), or a
//                                      state check (kStateCheck), or the end mark
//                                      (kEndMark, 0 bytes, in the last block of a
//                                      run that ended normally)
//   state check bytes: frame number u32, part count u8, then per part: name
//           length u8, name, FNV-1a 64-bit hash u64.
//
// A crash cuts the file anywhere. A block whose length runs past the end of
// the file, or whose length field itself is cut, is a cut tail: accepted,
// replayed up to the last whole block, and reported. A whole block whose CRC
// does not match, a length over kMaxBlock or items that do not parse are
// corruption: the file is refused.
#ifndef RYN_RYNENGINE_RECORDING_INTERNAL_H
#define RYN_RYNENGINE_RECORDING_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ryn::recording {

constexpr uint16_t kFormatVersion = 1;
constexpr uint32_t kMaxBlock = 1u << 20;
constexpr uint8_t kStateCheck = 16;
constexpr uint8_t kEndMark = 17;
constexpr uint8_t kRepeatBit = 0x80;

uint32_t crc32(const void* data, size_t size, uint32_t crc = 0);

struct Header {
    uint16_t formatVersion = kFormatVersion;
    uint32_t engineVersion = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string tag;
};

// One item; its bytes lie in the recording's buffer (repeats point back).
struct Item {
    uint8_t kind;
    uint32_t offset;
    uint32_t size;
};

struct Recording {
    Header header;
    std::vector<uint8_t> bytes;            // the whole file
    std::vector<std::vector<Item>> blocks; // by pass, the start-up first
    bool ended = false;                    // the end mark is there
    size_t cutBytes = 0;                   // bytes of a cut tail, left out
    const uint8_t* data(const Item& item) const { return bytes.data() + item.offset; }
};

// Parses a whole file's bytes; false with the reason in error when refused.
bool parse(std::vector<uint8_t> bytes, Recording& out, std::string& error);
bool readFile(const char* path, Recording& out, std::string& error);

std::vector<uint8_t> encodeHeader(const Header& header);

// A named part of a state check.
struct HashPart {
    std::string name;
    uint64_t hash;
};
struct StateCheck {
    uint32_t frame = 0;
    std::vector<HashPart> parts;
};
std::vector<uint8_t> encodeStateCheck(const StateCheck& check);
bool decodeStateCheck(const uint8_t* data, size_t size, StateCheck& out);

constexpr uint64_t kFnvStart = 0xcbf29ce484222325ULL;
uint64_t fnv1a(uint64_t hash, const void* data, size_t size);

// Builds blocks item by item and writes each whole block, flushed, to the file.
class Writer {
  public:
    ~Writer();
    bool open(const char* path, const Header& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    void add(uint8_t kind, const void* data, size_t size);
    // Writes the block gathered so far (also an empty one: a pass without reads).
    void endBlock();
    void close();

  private:
    std::FILE* file_ = nullptr;
    std::vector<uint8_t> block_;
    std::vector<uint8_t> last_[kRepeatBit]; // previous bytes by kind
    bool seen_[kRepeatBit] = {};
};

} // namespace ryn::recording

#endif
