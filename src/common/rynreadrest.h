// Reading what is left of an open file into memory, for readers that take a
// whole file at once (recordings, TrueType fonts).
#ifndef RYN_COMMON_READREST_H
#define RYN_COMMON_READREST_H

#include <cstdint>
#include <cstdio>
#include <vector>

namespace ryn {

// Appends the rest of file to bytes; false on a read error (what came before
// it stays appended). The file stays open.
inline bool readRest(std::FILE* file, std::vector<uint8_t>& bytes) {
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return std::ferror(file) == 0;
}

} // namespace ryn

#endif
