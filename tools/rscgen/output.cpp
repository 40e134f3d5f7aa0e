/*
 * Turns pictures and text into files below root_ and remembers the pictures. image and sprite both
 * run encodeTga, then writeFile, then append to entries_, so an entry exists only once its files
 * are written. file writes its contents without leaving an entry. A failed write ends the whole
 * program.
 */
#include "output.h"

#include <cstdio>
#include <cstdlib>

namespace rsc {

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    // fclose is checked as well, because buffered bytes may fail to reach the disk only then.
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::fprintf(stderr, "rscgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Output::image(const std::string& path, const Image& img, Kind kind) {
    std::vector<uint8_t> bytes = encodeTga(img, kind);
    writeFile(root_ / path, bytes.data(), bytes.size());
    entries_.push_back({path, kind, false, {{path, img}}});
}

void Output::sprite(const std::string& folder, const std::vector<Image>& frames, Kind kind) {
    // "Claw/ClawArmAnim/" -> "ClawArmAnim"
    std::string base = folder.substr(0, folder.size() - 1);
    // With no slash left, find_last_of gives npos and adding 1 wraps to 0, so "AirVent/" yields
    // "AirVent".
    base = base.substr(base.find_last_of('/') + 1);
    Entry e{folder, kind, true, {}};
    for (size_t i = 0; i < frames.size(); i++) {
        char num[24];
        std::snprintf(num, sizeof num, "%02zu", i);
        std::string file = folder + base + num + ".tga";
        std::vector<uint8_t> bytes = encodeTga(frames[i], kind);
        writeFile(root_ / file, bytes.data(), bytes.size());
        e.frames.push_back({file, frames[i]});
    }
    entries_.push_back(std::move(e));
}

void Output::file(const std::string& path, const std::string& contents) {
    writeFile(root_ / path, contents.data(), contents.size());
}

} // namespace rsc
