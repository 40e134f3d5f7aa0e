// The recording file: CRC-32, the header, blocks of items, the state checks;
// the layout is described in rynrecording_internal.h.
#include "rynengine/rynrecording_internal.h"

#include "common/rynreadrest.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace ryn::recording {

namespace {

constexpr char kMagic[4] = {'R', 'Y', 'N', 'R'};
// Magic, format version, engine version, width, height and tag length add up to 20 bytes, so
// parseHeader finds them at offsets 0, 4, 6, 10, 14 and 18. Changing a field here means changing
// encodeHeader and those offsets too.
constexpr size_t kHeaderFixed = 4 + 2 + 4 + 4 + 4 + 2; // up to the tag

// Entry i is the checksum effect of byte i, worked out bit by bit with the reflected CRC-32
// polynomial. For i = 0x80, seven shifts bring the bit down to 1 and the eighth step leaves
// 0xEDB88320.
std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01, which
// get32 puts together again.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Each byte is widened before its shift: a plain uint8_t becomes a signed int, and a byte of 0x80
// or more shifted by 24 would reach the sign bit.
uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint64_t get64(const uint8_t* p) {
    return static_cast<uint64_t>(get32(p)) | static_cast<uint64_t>(get32(p + 4)) << 32;
}

// Seven bits per byte, lowest first, with the top bit set on each byte but the last. 300 gives AC
// 02: its low seven bits 0x2C with 0x80 added, then 300 >> 7 = 2. Sizes below 128 take one byte.
void putSize(std::vector<uint8_t>& out, size_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// False when the number runs past end or over 32 bits.
bool getSize(const uint8_t*& p, const uint8_t* end, uint32_t& v) {
    uint64_t value = 0;
    // At most five bytes, at shifts 0 to 28. They can carry 35 bits, hence the range check on the
    // last one; a fifth byte that still announces another ends in failure. AC 02 reads as 0x2C +
    // (2 << 7) = 300.
    for (int shift = 0; shift < 35; shift += 7) {
        if (p == end) {
            return false;
        }
        const uint8_t b = *p++;
        value |= static_cast<uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            if (value > UINT32_MAX) {
                return false;
            }
            v = static_cast<uint32_t>(value);
            return true;
        }
    }
    return false;
}

bool parseHeader(const std::vector<uint8_t>& bytes, Header& header, size_t& used,
                 std::string& error) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a recording (wrong magic)";
        return false;
    }
    if (bytes.size() < kHeaderFixed) {
        error = "the header is cut short";
        return false;
    }
    const uint8_t* p = bytes.data();
    header.formatVersion = get16(p + 4);
    // Tested ahead of the checksum, so a file of another format version is reported as such and
    // not as corrupt.
    if (header.formatVersion != kFormatVersion) {
        error = "format version " + std::to_string(header.formatVersion) +
                ", this engine reads version " + std::to_string(kFormatVersion);
        return false;
    }
    header.engineVersion = get32(p + 6);
    header.width = static_cast<int32_t>(get32(p + 10));
    header.height = static_cast<int32_t>(get32(p + 14));
    const size_t tagLength = get16(p + 18);
    // The tag is followed by a 4-byte checksum over everything before it. A 3-byte tag makes used
    // 27, with the checksum at offset 23; the first block starts at used.
    used = kHeaderFixed + tagLength + 4;
    if (bytes.size() < used) {
        error = "the header is cut short";
        return false;
    }
    if (crc32(p, used - 4) != get32(p + used - 4)) {
        error = "the header's checksum does not match (corrupt file)";
        return false;
    }
    header.tag.assign(reinterpret_cast<const char*>(p + kHeaderFixed), tagLength);
    return true;
}

// Splits the block between begin and end into items that hold offsets into out.bytes, not copies,
// so they mean something only together with that buffer. last carries the newest payload of each
// kind from block to block.
bool parseItems(Recording& out, size_t begin, size_t end, std::vector<Item>& items,
                std::vector<Item>& last) {
    const uint8_t* base = out.bytes.data();
    const uint8_t* p = base + begin;
    const uint8_t* stop = base + end;
    while (p < stop) {
        const uint8_t tag = *p++;
        const uint8_t kind = tag & static_cast<uint8_t>(~kRepeatBit);
        if ((tag & kRepeatBit) != 0) {
            if (last[kind].offset == UINT32_MAX) {
                return false; // a repeat of nothing
            }
            // A repeat has no size or payload of its own: the new item points at the earlier
            // bytes, possibly in a previous block.
            items.push_back(Item{kind, last[kind].offset, last[kind].size});
            continue;
        }
        uint32_t size = 0;
        // The size must fit in what is left of this block, so an item cannot reach into the next
        // one.
        if (!getSize(p, stop, size) || size > static_cast<size_t>(stop - p)) {
            return false;
        }
        const Item item{kind, static_cast<uint32_t>(p - base), size};
        items.push_back(item);
        last[kind] = item;
        p += size;
    }
    return true;
}

} // namespace

// The inversion on entry undoes the one on return, so passing an earlier result as crc continues
// it: two chained calls give the checksum of both pieces joined.
uint32_t crc32(const void* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = makeCrcTable();
    const auto* p = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

// The caller supplies the starting hash, and a result can be passed back in to go on over further
// data.
uint64_t fnv1a(uint64_t hash, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 0x100000001b3ULL;
    }
    return hash;
}

std::vector<uint8_t> encodeHeader(const Header& header) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    put16(out, header.formatVersion);
    put32(out, header.engineVersion);
    put32(out, static_cast<uint32_t>(header.width));
    put32(out, static_cast<uint32_t>(header.height));
    // The length field has 16 bits, so a longer tag is cut to 65535 bytes.
    const size_t tagLength = std::min<size_t>(header.tag.size(), UINT16_MAX);
    put16(out, static_cast<uint16_t>(tagLength));
    out.insert(out.end(), header.tag.begin(), header.tag.begin() + static_cast<long>(tagLength));
    put32(out, crc32(out.data(), out.size()));
    return out;
}

bool parse(std::vector<uint8_t> bytes, Recording& out, std::string& error) {
    out = Recording{};
    out.bytes = std::move(bytes);
    size_t pos = 0;
    if (!parseHeader(out.bytes, out.header, pos, error)) {
        return false;
    }
    // Lives outside the loop because repeats cross block borders. An offset of UINT32_MAX marks a
    // kind that has not occurred yet.
    std::vector<Item> last(kRepeatBit, Item{0, UINT32_MAX, 0});
    while (pos < out.bytes.size()) {
        const size_t left = out.bytes.size() - pos;
        // A block starts with 8 bytes, its length and its checksum. A tail too short for them, or
        // for the announced length, counts as a cut-off recording: cutBytes notes it, the whole
        // blocks before it are kept and parse still succeeds.
        if (left < 8) {
            out.cutBytes = left;
            break;
        }
        const uint32_t length = get32(out.bytes.data() + pos);
        // Comes before the test for a cut tail, so an absurd length is an error instead of passing
        // for a recording that merely stops early.
        if (length > kMaxBlock) {
            error = "block " + std::to_string(out.blocks.size()) + " is corrupt (length " +
                    std::to_string(length) + ")";
            return false;
        }
        if (length > left - 8) {
            out.cutBytes = left;
            break;
        }
        const uint32_t stored = get32(out.bytes.data() + pos + 4);
        // The checksum runs over the length field first and then the items, as Writer::endBlock
        // computes it.
        const uint32_t crc =
            crc32(out.bytes.data() + pos + 8, length, crc32(out.bytes.data() + pos, 4));
        if (crc != stored) {
            error = "block " + std::to_string(out.blocks.size()) +
                    " is corrupt (checksum does not match)";
            return false;
        }
        std::vector<Item> items;
        if (!parseItems(out, pos + 8, pos + 8 + length, items, last)) {
            error = "block " + std::to_string(out.blocks.size()) + " is corrupt (bad items)";
            return false;
        }
        for (const Item& item : items) {
            if (item.kind == kEndMark) {
                out.ended = true;
            }
        }
        out.blocks.push_back(std::move(items));
        pos += 8 + length;
    }
    return true;
}

bool readFile(const char* path, Recording& out, std::string& error) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        error = std::string("cannot open it: ") + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    const bool failed = !ryn::readRest(file, bytes);
    std::fclose(file);
    if (failed) {
        error = "cannot read it";
        return false;
    }
    return parse(std::move(bytes), out, error);
}

std::vector<uint8_t> encodeStateCheck(const StateCheck& check) {
    std::vector<uint8_t> out;
    put32(out, check.frame);
    // Count and name length are single bytes, so parts after the 255th are dropped and longer
    // names are cut to 255 bytes.
    const size_t count = std::min<size_t>(check.parts.size(), 255);
    out.push_back(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const HashPart& part = check.parts[i];
        const size_t length = std::min<size_t>(part.name.size(), 255);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), part.name.begin(), part.name.begin() + static_cast<long>(length));
        put64(out, part.hash);
    }
    return out;
}

bool decodeStateCheck(const uint8_t* data, size_t size, StateCheck& out) {
    out = StateCheck{};
    if (size < 5) {
        return false;
    }
    out.frame = get32(data);
    const size_t count = data[4];
    size_t pos = 5;
    for (size_t i = 0; i < count; ++i) {
        // A part takes 1 + length + 8 bytes; the name "ab" needs 11. Testing pos first keeps the
        // read of data[pos] inside the buffer and the subtraction from wrapping.
        if (pos >= size || size - pos < 1u + data[pos] + 8u) {
            return false;
        }
        const size_t length = data[pos];
        HashPart part;
        part.name.assign(reinterpret_cast<const char*>(data + pos + 1), length);
        part.hash = get64(data + pos + 1 + length);
        out.parts.push_back(std::move(part));
        pos += 1 + length + 8;
    }
    // Bytes left over after the last part make the check invalid as well.
    return pos == size;
}

Writer::~Writer() {
    close();
}

bool Writer::open(const char* path, const Header& header, std::string& error) {
    // Ends any earlier recording and forgets its payloads, so the new file cannot begin with a
    // repeat of something it does not contain.
    close();
    file_ = std::fopen(path, "wb");
    if (file_ == nullptr) {
        error = std::string("cannot create it: ") + std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t> bytes = encodeHeader(header);
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
    return true;
}

// Items gather in block_ until endBlock writes them. A payload equal to the last one of its kind
// shrinks to a single tag byte; parseItems resolves it by following the same last-of-its-kind
// rule, so both must change together.
void Writer::add(uint8_t kind, const void* data, size_t size) {
    kind &= static_cast<uint8_t>(~kRepeatBit);
    const auto* p = static_cast<const uint8_t*>(data);
    std::vector<uint8_t>& last = last_[kind];
    // seen_ tells an empty payload already written from none at all, as last is empty in both
    // cases.
    if (seen_[kind] && last.size() == size &&
        (size == 0 || std::memcmp(last.data(), p, size) == 0)) {
        block_.push_back(kind | kRepeatBit);
        return;
    }
    block_.push_back(kind);
    putSize(block_, size);
    block_.insert(block_.end(), p, p + size);
    last.assign(p, p + size);
    seen_[kind] = true;
}

void Writer::endBlock() {
    if (file_ == nullptr) {
        return;
    }
    std::vector<uint8_t> head;
    put32(head, static_cast<uint32_t>(block_.size()));
    put32(head, crc32(block_.data(), block_.size(), crc32(head.data(), 4)));
    std::fwrite(head.data(), 1, head.size(), file_);
    // A pass without items still writes its 8-byte head, so it remains in the file as an empty
    // block.
    if (!block_.empty()) {
        std::fwrite(block_.data(), 1, block_.size(), file_);
    }
    // Flushed every pass: a crash keeps everything up to it.
    std::fflush(file_);
    block_.clear();
}

void Writer::close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    block_.clear();
    for (auto& bytes : last_) {
        bytes.clear();
    }
    std::fill(std::begin(seen_), std::end(seen_), false);
}

} // namespace ryn::recording
