// The input the fuzz harnesses hand to the readers as their only file.
#ifndef RYN_FUZZ_PLATFORM_H
#define RYN_FUZZ_PLATFORM_H

#include <cstddef>
#include <cstdint>

namespace rynFuzz {
// What rynFileSystemOpenFile opens for reading, whatever the name.
extern const uint8_t* input;
extern size_t inputSize;
} // namespace rynFuzz

#endif
