// Helpers for the picture tests: one small picture with alpha written in every
// format (TGA byte by byte, the others by ImageMagick, an encoder of its own).
#ifndef RYN_TESTS_PICTURE_SUPPORT_H
#define RYN_TESTS_PICTURE_SUPPORT_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rynrender_testsupport.h"

namespace rynTest {

// Red, green, blue, alpha, 0 to 255.
struct Rgba {
    int r, g, b, a;
};

// A picture no turn or mirror maps onto itself: every pixel its own colour,
// alpha from fully clear to opaque.
struct Picture {
    int width;
    int height;
    // Alpha only 0 or 255, as colour-keyed and palette pictures hold it.
    bool binaryAlpha = false;
    // (x, y) from the bottom-left corner, as the engine's buffers hold pictures.
    Rgba at(int x, int y) const {
        const int alpha = x == 0 && y == 0                    ? 0
                          : x == width - 1 && y == height - 1 ? 255
                                                              : (40 + x * 30 + y * 9) % 256;
        return {(x * 47 + y * 13 + 20) % 256, (200 - x * 23 + y * 31) % 256,
                (x * 11 + y * 67) % 256, binaryAlpha ? (alpha < 128 ? 0 : 255) : alpha};
    }
};

inline bool haveConvert() {
    return hostShell("command -v convert") == 0;
}

// The picture as raw RGBA bytes, top row first, as ImageMagick takes them.
inline std::string rawRgba(const Picture& p) {
    std::string raw;
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = p.at(x, y);
            for (int v : {c.r, c.g, c.b, c.a}) {
                raw += static_cast<char>(v);
            }
        }
    }
    return raw;
}

// Writes the picture to folder/name with ImageMagick's options before the
// name (e.g. "PNG32:"-style prefixes go in the name); false when it failed.
inline bool convertPicture(const ResourceFolder& folder, const Picture& p,
                           const std::string& options, const std::string& name) {
    folder.write("source.rgba", rawRgba(p));
    const std::string command = "cd '" + folder.root().string() + "' && convert -size " +
                                std::to_string(p.width) + "x" + std::to_string(p.height) +
                                " -depth 8 rgba:source.rgba " + options + " '" + name + "'";
    return rynTest::hostShell(command) == 0;
}

// The picture as an uncompressed TGA file, 32 bits with alpha or 24 without,
// stored bottom-up or top-down.
inline std::string pictureTga(const Picture& p, bool alpha, bool topDown) {
    TgaSpec s;
    s.width = p.width;
    s.height = p.height;
    s.bits = alpha ? 32 : 24;
    s.descriptor = topDown ? 0x20 : 0;
    for (int row = 0; row < p.height; ++row) {
        const int y = topDown ? p.height - 1 - row : row;
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = p.at(x, y);
            s.pixels.insert(s.pixels.end(), {static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g),
                                             static_cast<uint8_t>(c.r)});
            if (alpha) {
                s.pixels.push_back(static_cast<uint8_t>(c.a));
            }
        }
    }
    return tgaBytes(s);
}

} // namespace rynTest

#endif
