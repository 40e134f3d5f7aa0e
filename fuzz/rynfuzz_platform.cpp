// The platform answers of the fuzz harnesses: the current input as the only
// file, no window, no renderer batch, nothing to report about opening.
#include <cstdio>
#include <cstring>

#include "ryncore/render/rynbackend_internal.h"
#include "rynfuzz_platform.h"

namespace rynFuzz {
const uint8_t* input = nullptr;
size_t inputSize = 0;
} // namespace rynFuzz

extern "C" FILE* rynFileSystemOpenFile(const char*, const char* mode) {
    if (std::strcmp(mode, "rb") != 0) {
        return nullptr;
    }
    if (rynFuzz::inputSize == 0) {
        return std::fopen("/dev/null", "rb");
    }
    return fmemopen(const_cast<uint8_t*>(rynFuzz::input), rynFuzz::inputSize, "rb");
}

extern "C" int rynWindowGetWidth(void) {
    return 0;
}
extern "C" int rynWindowGetHeight(void) {
    return 0;
}

// The screen capture draws the renderer's pending batch first; there is none here.
namespace ryn::graphics {
void batchDraw() {}
} // namespace ryn::graphics

// No back-end: a harness that needs its calls answered defines its own (this
// one is weak), the others never reach it.
namespace ryn::render {
__attribute__((weak)) const Backend& backend() {
    static const Backend none{};
    return none;
}
} // namespace ryn::render

// The reader names a file it cannot open; the harness always opens its input.
namespace ryn::filesystem {
void reportOpenFailure(const char*) {}
} // namespace ryn::filesystem
