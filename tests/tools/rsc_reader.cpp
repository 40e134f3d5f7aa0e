#include "rsc_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rscTest {

std::filesystem::path resourceFolder() {
    return RYN_DEMO_RSC_DIR;
}

std::filesystem::path resolve(const std::string& gamePath) {
    std::string p = gamePath;
    std::replace(p.begin(), p.end(), '\\', '/');
    return resourceFolder() / p;
}

std::optional<Picture> readPicture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < 18 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 2) {
        return std::nullopt;
    }
    Picture p;
    p.width = bytes[12] | bytes[13] << 8;
    p.height = bytes[14] | bytes[15] << 8;
    p.bytesPerPixel = bytes[16] / 8;
    if (p.width <= 0 || p.height <= 0 || (p.bytesPerPixel != 3 && p.bytesPerPixel != 4)) {
        return std::nullopt;
    }
    size_t size = size_t(p.width) * p.height * p.bytesPerPixel;
    if (bytes.size() != 18 + size) {
        return std::nullopt;
    }
    p.pixels.assign(bytes.begin() + 18, bytes.end());
    for (size_t i = 0; i < size; i += size_t(p.bytesPerPixel)) {
        std::swap(p.pixels[i], p.pixels[i + 2]);
    }
    return p;
}

static std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return s;
}

std::vector<std::filesystem::path> listFrames(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> frames;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (upper(entry.path().extension().string()) == ".TGA") {
            frames.push_back(entry.path());
        }
    }
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) {
        return upper(a.filename().string()) < upper(b.filename().string());
    });
    return frames;
}

bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace rscTest
