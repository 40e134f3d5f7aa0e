// Fuzzes the TGA reader through the image buffer: every input is a file; the
// result must agree with a plain reading of the format, pixel by pixel.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ryncore.h"
#include "ryncore/rynpicture_internal.h"
#include "rynfuzz_platform.h"

namespace {

using rynFuzz::input;
using rynFuzz::inputSize;

int byteAt(size_t i) {
    return input[i];
}

// What a correct reader makes of the input: the sizes, or 0 x 0 when the
// file is no uncompressed true-colour picture of 24 or 32 bits held whole.
struct Expected {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    size_t offset = 0;
    bool topDown = false;
    bool rightToLeft = false;
};

Expected expected() {
    Expected e;
    if (inputSize < 18) {
        return e;
    }
    const int width = byteAt(12) + byteAt(13) * 256;
    const int height = byteAt(14) + byteAt(15) * 256;
    const int bytesPerPixel = byteAt(16) / 8;
    if (byteAt(2) != 2 || width == 0 || height == 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        return e;
    }
    size_t offset = 18 + static_cast<size_t>(byteAt(0));
    if (byteAt(1) == 1) {
        offset += static_cast<size_t>(byteAt(5) + byteAt(6) * 256) * ((byteAt(7) + 7) / 8);
    }
    const uint64_t size = static_cast<uint64_t>(width) * height * bytesPerPixel;
    if (size > INT32_MAX || offset + size > inputSize) {
        return e;
    }
    e.width = width;
    e.height = height;
    e.bytesPerPixel = bytesPerPixel;
    e.offset = offset;
    e.topDown = (byteAt(17) & 0x20) != 0;
    e.rightToLeft = (byteAt(17) & 0x10) != 0;
    return e;
}

bool sameChannel(float got, int byte) {
    return got == static_cast<float>(byte) / 255.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input = data;
    inputSize = size;
    rynImgBufferLoad("fuzz.tga");
    // Files that start like the other formats go to their decoders (no
    // readable TGA file starts so); their own targets check them.
    if (ryn::graphics::pictureFormatOf(data, size) != ryn::graphics::PictureFormat::Tga) {
        rynImgBufferFree();
        return 0;
    }
    const Expected e = expected();
    const int width = rynImgBufferGetWidth();
    const int height = rynImgBufferGetHeight();
    if (width != e.width || height != e.height) {
        std::fprintf(stderr, "read %d x %d, expected %d x %d\n", width, height, e.width, e.height);
        __builtin_trap();
    }
    rynColor c;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rynImgBufferGetPixel(x, y, &c);
            const int row = e.topDown ? height - 1 - y : y;
            const int column = e.rightToLeft ? width - 1 - x : x;
            const size_t at = e.offset + (static_cast<size_t>(row) * width + column) *
                                             static_cast<size_t>(e.bytesPerPixel);
            const int alpha = e.bytesPerPixel == 4 ? byteAt(at + 3) : 0;
            if (!sameChannel(c.red, byteAt(at + 2)) || !sameChannel(c.green, byteAt(at + 1)) ||
                !sameChannel(c.blue, byteAt(at)) || !sameChannel(c.alpha, alpha)) {
                std::fprintf(stderr, "pixel (%d, %d) differs\n", x, y);
                __builtin_trap();
            }
        }
    }
    // Nothing is read outside the picture.
    const int outside[][2] = {{-1, 0}, {0, -1}, {width, 0}, {0, height}, {width, height}};
    for (const auto& p : outside) {
        rynImgBufferGetPixel(p[0], p[1], &c);
        if (c.red != 0.0f || c.green != 0.0f || c.blue != 0.0f || c.alpha != 0.0f) {
            __builtin_trap();
        }
    }
    rynImgBufferFree();
    return 0;
}
