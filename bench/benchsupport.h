// Shared by the benchmark programs: a scratch working folder over the build's
// resources, so that runs never write into the build or the source tree.
#ifndef RYN_BENCH_BENCHSUPPORT_H
#define RYN_BENCH_BENCHSUPPORT_H

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace rynBench {

// Makes a fresh folder under /tmp whose "rsc" links to rscDir, and enters it.
inline bool enterScratchFolder(const char* rscDir) {
    char pattern[] = "/tmp/rynbench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir != nullptr && symlink(rscDir, (std::string(dir) + "/rsc").c_str()) == 0 &&
           chdir(dir) == 0;
}

} // namespace rynBench

#endif
