// Fuzzes the PNG, JPEG or WebP path of the picture reader (RYN_FUZZ_FORMAT
// picks which: every input gets that format's signature) through the image
// buffer: nothing larger than the caps is accepted, an accepted picture has
// the size its header claims, and reading its pixels stays inside it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ryncore.h"
#include "ryncore/rynpicture_internal.h"
#include "rynfuzz_platform.h"

namespace {

using ryn::graphics::PictureFormat;

constexpr PictureFormat kFormat = static_cast<PictureFormat>(RYN_FUZZ_FORMAT);

// Lays the format's signature over the input, so that every run reaches its
// decoder rather than the TGA reader.
void sign(std::vector<uint8_t>& bytes) {
    auto put = [&bytes](size_t at, const char* text, size_t count) {
        for (size_t i = 0; i < count && at + i < bytes.size(); ++i) {
            bytes[at + i] = static_cast<uint8_t>(text[i]);
        }
    };
    switch (kFormat) {
    case PictureFormat::Png:
        put(0, "\x89PNG\r\n\x1a\n", 8);
        break;
    case PictureFormat::Jpeg:
        put(0, "\xFF\xD8\xFF", 3);
        break;
    case PictureFormat::Webp:
        put(0, "RIFF", 4);
        put(8, "WEBP", 4);
        break;
    case PictureFormat::Tga:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    sign(bytes);
    rynFuzz::input = bytes.data();
    rynFuzz::inputSize = bytes.size();
    rynImgBufferLoad("fuzz.picture");
    const int width = rynImgBufferGetWidth();
    const int height = rynImgBufferGetHeight();
    if (width == 0 && height == 0) {
        return 0;
    }
    if (width <= 0 || height <= 0 || width > ryn::graphics::kMaxPictureSide ||
        height > ryn::graphics::kMaxPictureSide ||
        static_cast<int64_t>(width) * height > ryn::graphics::maxPicturePixels()) {
        std::fprintf(stderr, "accepted %d x %d\n", width, height);
        __builtin_trap();
    }
    // The header read before decoding agrees with what was decoded: the caps
    // were checked against the real size.
    int64_t claimedWidth = 0;
    int64_t claimedHeight = 0;
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    const PictureFormat format = ryn::graphics::pictureFormatOf(bytes.data(), bytes.size());
    if (file == nullptr || format == PictureFormat::Tga ||
        !ryn::graphics::pictureHeaderSize(file, format, &claimedWidth, &claimedHeight) ||
        claimedWidth != width || claimedHeight != height) {
        std::fprintf(stderr, "decoded %d x %d, the header claims %lld x %lld\n", width, height,
                     static_cast<long long>(claimedWidth), static_cast<long long>(claimedHeight));
        __builtin_trap();
    }
    std::fclose(file);
    rynColor c;
    float sum = 0.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rynImgBufferGetPixel(x, y, &c);
            sum += c.red + c.green + c.blue + c.alpha;
        }
    }
    if (!(sum >= 0.0f)) {
        __builtin_trap();
    }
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
