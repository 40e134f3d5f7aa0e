// TGA files: the reader behind every picture, the screenshot writer, screen
// capture, and the image buffer through which a game reads single pixels of
// any picture.
#include "ryncore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/rynassert.h"
#include "ryncore/render/rynbackend_internal.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/rynfilesystem_internal.h"
#include "ryncore/rynpicture_internal.h"
#include "ryncore/ryntga_internal.h"

namespace {

constexpr uint8_t kTrueColor = 2; // uncompressed true-colour image type
constexpr uint8_t kColorMapPresent = 1;
constexpr uint8_t kTopToBottom = 0x20; // descriptor: the first row is the top one
constexpr uint8_t kRightToLeft = 0x10; // descriptor: each row starts at the right

void reject(rynTgaImage* image) {
    image->width = 0;
    image->height = 0;
    image->bytesPerPixel = 0;
    image->size = 0;
    image->pixels = nullptr;
}

// Bytes left between the read position and the end; -1 when unknown.
long bytesLeft(FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < 0) {
        return -1;
    }
    return end - here;
}

void swapRows(uint8_t* pixels, int width, int height, int bytesPerPixel) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels + row * static_cast<size_t>(top);
        uint8_t* b = pixels + row * static_cast<size_t>(bottom);
        for (size_t i = 0; i < row; ++i) {
            const uint8_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

void mirrorRows(uint8_t* pixels, int width, int height, int bytesPerPixel) {
    const size_t bpp = static_cast<size_t>(bytesPerPixel);
    const size_t row = static_cast<size_t>(width) * bpp;
    for (int y = 0; y < height; ++y) {
        uint8_t* line = pixels + row * static_cast<size_t>(y);
        for (int left = 0, right = width - 1; left < right; ++left, --right) {
            uint8_t* a = line + bpp * static_cast<size_t>(left);
            uint8_t* b = line + bpp * static_cast<size_t>(right);
            for (size_t i = 0; i < bpp; ++i) {
                const uint8_t t = a[i];
                a[i] = b[i];
                b[i] = t;
            }
        }
    }
}

// Reads everything after the file was opened; leaves the file open.
void readFrom(FILE* file, rynTgaImage* image) {
    if (std::fread(image->header, 1, sizeof image->header, file) != sizeof image->header ||
        std::fread(image->dimensions, 1, sizeof image->dimensions, file) !=
            sizeof image->dimensions) {
        return;
    }
    const uint8_t* h = image->header;
    const uint8_t* d = image->dimensions;
    const int width = d[1] * 256 + d[0];
    const int height = d[3] * 256 + d[2];
    const int bytesPerPixel = d[4] / 8;
    // Run-length and colour-mapped pixels are no true-colour bytes: read as
    // such they would make a garbage picture, so they are refused.
    if (h[2] != kTrueColor || width <= 0 || height <= 0 ||
        (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        return;
    }
    // The pixels follow the image-ID field and any colour map.
    long skip = h[0];
    if (h[1] == kColorMapPresent) {
        const long entries = h[5] + h[6] * 256;
        skip += entries * ((h[7] + 7) / 8);
    }
    // At most 65535 x 65535 x 4: more than the size field holds.
    const int64_t size = static_cast<int64_t>(width) * height * bytesPerPixel;
    if (size > INT32_MAX) {
        return;
    }
    // A file too short for its fields and its header's size is refused before
    // allocating: a header can ask for 2 GB of pixels.
    const long left = bytesLeft(file);
    if (left >= 0 && static_cast<int64_t>(left) - skip < size) {
        return;
    }
    if (skip > 0 && std::fseek(file, skip, SEEK_CUR) != 0) {
        return;
    }
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (pixels == nullptr) {
        return;
    }
    if (std::fread(pixels, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
        std::free(pixels);
        return;
    }
    for (int64_t i = 0; i < size; i += bytesPerPixel) {
        const uint8_t blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
    }
    // Row 0 is always the bottom row, as drawing expects.
    if (d[5] & kTopToBottom) {
        swapRows(pixels, width, height, bytesPerPixel);
    }
    if (d[5] & kRightToLeft) {
        mirrorRows(pixels, width, height, bytesPerPixel);
    }
    image->width = width;
    image->height = height;
    image->bytesPerPixel = bytesPerPixel;
    image->size = static_cast<int32_t>(size);
    image->pixels = pixels;
}

void putShort(uint8_t* at, int16_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>(v >> 8);
}

struct State {
    // The image buffer: the last file loaded for single-pixel reads.
    rynTgaImage buffer = {};
} state;

} // namespace

namespace ryn::graphics {

FILE* pictureOpen(const char* fileName) {
    FILE* file = rynFileSystemOpenFile(fileName, "rb");
    if (file == nullptr) {
        // Which picture, and where it was looked for, before the report that
        // ends the game.
        ryn::filesystem::reportOpenFailure(fileName);
        RYN_ASSERT(file!=NULL);
    }
    return file;
}

void tgaReadFrom(FILE* file, rynTgaImage* image) {
    readFrom(file, image);
    if (image->pixels == nullptr) {
        reject(image);
    }
}

void tgaRead(const char* fileName, rynTgaImage* image) {
    std::memset(image, 0, sizeof *image);
    FILE* file = pictureOpen(fileName);
    if (file == nullptr) {
        return;
    }
    tgaReadFrom(file, image);
    std::fclose(file);
}

bool tgaWrite(const char* fileName, int16_t width, int16_t height, uint8_t* pixels) {
    FILE* file = rynFileSystemOpenFile(fileName, "wb");
    if (file == nullptr) {
        return false;
    }
    // ID length, colour-map type, image type, colour-map first entry and
    // length, entry size, x and y origin, width, height, depth, descriptor.
    uint8_t header[18] = {0, 0, kTrueColor, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putShort(header + 12, width);
    putShort(header + 14, height);
    header[16] = 24;
    header[17] = 0;
    const size_t count =
        width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 3 : 0;
    for (size_t i = 0; i < count; i += 3) {
        const uint8_t red = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = red;
    }
    // A full disk must not pass for a written screenshot.
    bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header &&
                   std::fwrite(pixels, 1, count, file) == count;
    written = std::fclose(file) == 0 && written;
    return written;
}

uint8_t* readScreen(int width, int height) {
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    uint8_t* pixels = RYN_CHECK_ALLOC(static_cast<uint8_t*>(std::calloc(size > 0 ? size : 1, 1)));
    batchDraw();
    ryn::render::backend().readPixels(width, height, pixels);
    return pixels;
}

bool tgaCaptureScreen(const char* fileName) {
    const int width = rynWindowGetWidth();
    const int height = rynWindowGetHeight();
    uint8_t* pixels = readScreen(width, height);
    const bool written =
        tgaWrite(fileName, static_cast<int16_t>(width), static_cast<int16_t>(height), pixels);
    std::free(pixels);
    return written;
}

} // namespace ryn::graphics

extern "C" {

void rynImgBufferLoad(const char* fileName) {
    // Each load replaces the last one; its pixels are not leaked.
    std::free(state.buffer.pixels);
    state.buffer.pixels = nullptr;
    ryn::graphics::pictureRead(fileName, &state.buffer);
}

void rynImgBufferFree(void) {
    std::free(state.buffer.pixels);
    state.buffer.pixels = nullptr;
}

int rynImgBufferGetWidth(void) {
    return state.buffer.width;
}

int rynImgBufferGetHeight(void) {
    return state.buffer.height;
}

void rynImgBufferGetPixel(int x, int y, rynColor* color) {
    // Outside the picture there is nothing to read: transparent black.
    const rynTgaImage& b = state.buffer;
    if (b.pixels == nullptr || x < 0 || y < 0 || x >= b.width || y >= b.height) {
        *color = rynColor{0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const uint8_t* p = b.pixels + (static_cast<size_t>(y) * static_cast<size_t>(b.width) +
                                   static_cast<size_t>(x)) *
                                      static_cast<size_t>(b.bytesPerPixel);
    color->red = p[0] / 255.0f;
    color->green = p[1] / 255.0f;
    color->blue = p[2] / 255.0f;
    // 24-bit pictures read alpha 0, not 1.
    color->alpha = b.bytesPerPixel == 4 ? p[3] / 255.0f : 0.0f;
}

} // extern "C"
