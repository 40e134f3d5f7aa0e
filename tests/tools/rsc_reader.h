// Reads the generated resource folder through the engine itself: pictures with
// its TGA reader (the image buffer), sprite folders with the folder listing
// its sprite loader plays in order.
#ifndef RYN_TESTS_RSC_READER_H
#define RYN_TESTS_RSC_READER_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rscTest {

struct Picture {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    // Red, green, blue and, with 4 bytes per pixel, alpha; row 0 is the
    // bottom row, as the engine's reader delivers it.
    std::vector<uint8_t> pixels;

    const uint8_t* at(int x, int y) const {
        return &pixels[(size_t(y) * width + x) * size_t(bytesPerPixel)];
    }
};

// The resource folder the build generated.
std::filesystem::path resourceFolder();

// A resource path as the game spells it ("Claw\ClawArmAnim\" or
// "BgWall/WallBG128.TGA") to a path below the folder.
std::filesystem::path resolve(const std::string& gamePath);

// Nothing when the file is missing, is not an uncompressed 24/32-bit TGA the
// engine can read, or its size does not match its header.
std::optional<Picture> readPicture(const std::filesystem::path& file);

// The frame files of a sprite folder in the order the engine plays them.
std::vector<std::filesystem::path> listFrames(const std::filesystem::path& folder);

bool isPowerOfTwo(int v);

} // namespace rscTest

#endif
