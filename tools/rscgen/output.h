// Where the generated files go, and the record of every picture written, which
// the contact sheet reads back.
#ifndef RSCGEN_OUTPUT_H
#define RSCGEN_OUTPUT_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "raster.h"

namespace rsc {

// How the game blends a picture decides how it is stored.
enum class Kind {
    Alpha,    // alpha blending: 32-bit, straight colour, real alpha channel
    Additive, // additive blending: 24-bit, black where nothing shows
    Glow,     // additive, but also usable with alpha: 32-bit, alpha = brightest channel
    Opaque,   // drawn without blending: 24-bit
};

struct Frame {
    std::string file; // path below the resource folder
    Image img;
};

struct Entry {
    std::string path; // as the game names it: a file, or a folder ending in '/'
    Kind kind;
    bool sprite;
    std::vector<Frame> frames;
};

// The bytes of an uncompressed TGA file: rows bottom-up, pixels blue, green,
// red (, alpha), as the engine's reader expects.
std::vector<uint8_t> encodeTga(const Image& img, Kind kind);
std::vector<uint8_t> encodeTgaRaw(int w, int h, int bytesPerPixel, const uint8_t* rgbaTopDown);

class Output {
  public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
    void image(const std::string& path, const Image& img, Kind kind);
    // Frames are named <folder name><NN>.tga so that the listing order (by
    // upper-cased name) is the frame order.
    void sprite(const std::string& folder, const std::vector<Image>& frames, Kind kind);
    void file(const std::string& path, const std::string& contents);
    const std::vector<Entry>& entries() const { return entries_; }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::vector<Entry> entries_;
};

void writeFile(const std::filesystem::path& path, const void* data, size_t size);

} // namespace rsc

#endif
