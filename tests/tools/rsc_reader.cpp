#include "rsc_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ryncore.h"
#include "rynutil.h"

namespace rscTest {

std::filesystem::path resourceFolder() {
    return RYN_DEMO_RSC_DIR;
}

std::filesystem::path resolve(const std::string& gamePath) {
    std::string p = gamePath;
    std::replace(p.begin(), p.end(), '\\', '/');
    return resourceFolder() / p;
}

namespace {

// The engine reads resources below its resource path: point it at the
// generated folder once (the working path is recorded there, then the test's
// own working directory comes back).
void useEngineFileSystem() {
    static const bool ready = [] {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(resourceFolder());
        const bool ok = rynFileSystemInit();
        rynFileSystemSetResourcePath("/");
        std::filesystem::current_path(previous);
        return ok;
    }();
    (void)ready;
}

std::string engineName(const std::filesystem::path& file) {
    return file.lexically_relative(resourceFolder()).generic_string();
}

} // namespace

// Through the engine's own TGA reader (the image buffer); the depth comes from
// the header, which the buffer does not report.
std::optional<Picture> readPicture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    uint8_t header[18];
    if (!in || !in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return std::nullopt;
    }
    useEngineFileSystem();
    rynImgBufferLoad(engineName(file).c_str());
    Picture p;
    p.width = rynImgBufferGetWidth();
    p.height = rynImgBufferGetHeight();
    p.bytesPerPixel = header[16] / 8;
    if (p.width <= 0 || p.height <= 0 || (p.bytesPerPixel != 3 && p.bytesPerPixel != 4)) {
        rynImgBufferFree();
        return std::nullopt;
    }
    p.pixels.resize(size_t(p.width) * p.height * p.bytesPerPixel);
    for (int y = 0; y < p.height; y++) {
        for (int x = 0; x < p.width; x++) {
            rynColor c;
            rynImgBufferGetPixel(x, y, &c);
            uint8_t* out = &p.pixels[(size_t(y) * p.width + x) * size_t(p.bytesPerPixel)];
            const float channels[4] = {c.red, c.green, c.blue, c.alpha};
            for (int k = 0; k < p.bytesPerPixel; k++) {
                out[k] = uint8_t(std::lround(channels[k] * 255.0f));
            }
        }
    }
    rynImgBufferFree();
    return p;
}

// The engine's folder listing, which the sprite loader plays in list order.
std::vector<std::filesystem::path> listFrames(const std::filesystem::path& folder) {
    useEngineFileSystem();
    std::vector<std::filesystem::path> frames;
    const int list = rynLinkedListCreate();
    rynFileSystemQueryFiles((engineName(folder) + "/").c_str(), list, "tga");
    for (void* name = rynLinkedListGetFirst(list); name != nullptr;
         name = rynLinkedListGetNext(list)) {
        frames.push_back(folder / static_cast<const char*>(name));
        std::free(name);
    }
    rynLinkedListDestroy(list);
    return frames;
}

bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace rscTest
