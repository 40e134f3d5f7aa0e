// rscgen: writes the demo's whole resource folder (pictures, sprite folders,
// font, GLSL programs, music) and, on request, a review sheet.
//
//   rscgen <resource folder> [--sheet <file.tga>]
//
// The output depends on nothing but this program and the DejaVu fonts: two
// runs give the same bytes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "art.h"
#include "text.h"

int main(int argc, char** argv) {
    std::string outDir, sheet;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
            sheet = argv[++i];
        } else if (outDir.empty()) {
            outDir = argv[i];
        } else {
            std::fprintf(stderr, "usage: rscgen <resource folder> [--sheet <file.tga>]\n");
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: rscgen <resource folder> [--sheet <file.tga>]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "rscgen: cannot create %s: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    rsc::Output out(outDir);
    // In the order of the game's resource table, roughly, so the sheet reads
    // the same way.
    rsc::makeMusic(out);
    rsc::makeShaders(out);
    rsc::makeFont(out);
    rsc::makeScreens(out);
    rsc::makeScenery(out);
    rsc::makeEffects(out);
    rsc::makeProps(out);
    rsc::makeVehicle(out);
    rsc::makeEnemies(out);
    rsc::makeHud(out);
    if (!sheet.empty()) {
        rsc::writeContactSheet(out, sheet);
    }
    rsc::textShutdown();
    return 0;
}
