// Compares two pictures of the same state, drawn once in the renderer's
// default mode and once batched. The batched mode places vertices on the CPU,
// the default mode leaves that to the driver's matrices; the last bits of a
// vertex differ, so a picture drawn through a scaling projection (a render
// target of another size than the window) may round a texel blend one step
// the other way, and a turned or scaled shape's edge may land on the other
// side of a pixel centre. Nothing else may differ.
#ifndef RYN_TESTS_PIXELCOMPARE_H
#define RYN_TESTS_PIXELCOMPARE_H

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"

namespace pixelCompare {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// The framebuffer bound for reading (the window or a render target), from
// its bottom-left corner. Ryn's pending draws must have been flushed.
inline Image readPixels(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

// Guards against comparing two blank pictures: a drawn frame shows many.
inline size_t distinctColors(const Image& image) {
    std::unordered_set<uint32_t> colors;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        colors.insert(static_cast<uint32_t>(image.rgba[i]) << 16 |
                      static_cast<uint32_t>(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    }
    return colors.size();
}

struct Result {
    long total = 0;     // pixels compared
    long differing = 0; // pixels whose colour differs in any channel
    long larger = 0;    // of those, the ones differing by more than 1 in some channel
    int maxDelta = 0;   // largest difference of one channel
    // Of the larger ones, those no edge explains: in some channel the other
    // picture's value lies outside the range the reference shows over the
    // pixel and its eight neighbours. A moved shape edge gives a colour from
    // that range; a wrong colour, texture, blend or position in a flat area
    // does not.
    long offEdge = 0;
    int firstOffEdgeX = -1;
    int firstOffEdgeY = -1;
};

inline Result compare(const Image& reference, const Image& other) {
    Result r;
    if (reference.width != other.width || reference.height != other.height) {
        r.total = -1;
        return r;
    }
    r.total = static_cast<long>(reference.width) * reference.height;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const uint8_t* a = reference.at(x, y);
            const uint8_t* b = other.at(x, y);
            int delta = 0;
            for (int c = 0; c < 3; ++c) {
                delta = std::max(delta, std::abs(a[c] - b[c]));
            }
            if (delta == 0) {
                continue;
            }
            ++r.differing;
            r.maxDelta = std::max(r.maxDelta, delta);
            if (delta == 1) {
                continue; // rounding, wherever it falls
            }
            ++r.larger;
            bool explained = true;
            for (int c = 0; c < 3 && explained; ++c) {
                int low = 255;
                int high = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(reference.height - 1, y + 1);
                     ++ny) {
                    for (int nx = std::max(0, x - 1); nx <= std::min(reference.width - 1, x + 1);
                         ++nx) {
                        low = std::min(low, static_cast<int>(reference.at(nx, ny)[c]));
                        high = std::max(high, static_cast<int>(reference.at(nx, ny)[c]));
                    }
                }
                explained = b[c] >= low && b[c] <= high;
            }
            if (!explained) {
                if (r.offEdge == 0) {
                    r.firstOffEdgeX = x;
                    r.firstOffEdgeY = y;
                }
                ++r.offEdge;
            }
        }
    }
    return r;
}

// A binary PPM, top row first, for looking at a failed comparison.
inline bool save(const Image& image, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            std::fwrite(image.at(x, y), 1, 3, f);
        }
    }
    return std::fclose(f) == 0;
}

// One line per comparison, for quoting.
inline void report(const std::string& name, const Result& r) {
    std::printf("pixel-compare %s: %ld differ of %ld, max delta %d; %ld by more than 1, %ld of "
                "them off edges\n",
                name.c_str(), r.differing, r.total, r.maxDelta, r.larger, r.offEdge);
    std::fflush(stdout);
}

inline ::testing::AssertionResult identical(const Result& r) {
    if (r.total > 0 && r.differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << r.differing << " of " << r.total << " pixels differ, max delta " << r.maxDelta;
}

// What a batched picture may differ by from the default one: at most
// maxDiffering pixels, one step in a channel anywhere; at most maxLarger of
// them by more, each on an edge.
struct Bound {
    long maxDiffering;
    long maxLarger;
};

inline ::testing::AssertionResult within(const Result& r, const Bound& bound) {
    if (r.total <= 0) {
        return ::testing::AssertionFailure() << "the pictures differ in size";
    }
    if (r.offEdge > 0) {
        return ::testing::AssertionFailure()
               << r.offEdge << " pixels differ by more than 1 off any edge, the first at ("
               << r.firstOffEdgeX << ", " << r.firstOffEdgeY << ") from the bottom-left";
    }
    if (r.larger > bound.maxLarger) {
        return ::testing::AssertionFailure() << r.larger << " pixels differ by more than 1, over "
                                             << bound.maxLarger << " allowed";
    }
    if (r.differing > bound.maxDiffering) {
        return ::testing::AssertionFailure()
               << r.differing << " of " << r.total << " pixels differ, over " << bound.maxDiffering
               << " allowed";
    }
    return ::testing::AssertionSuccess();
}

// A program's frame, drawn again from its current state, and where to read
// it: the window, and the render target the world is drawn into.
struct FrameSource {
    void (*draw)();
    int windowWidth, windowHeight;
    int target;
    int targetWidth, targetHeight;
};

struct Shot {
    Image target;
    Image window;
    uint64_t draws = 0; // GL draws the frame issued
};

// One frame in the given mode; batchLimit caps the vertices of one batched
// draw (0: the normal capacity).
inline Shot shoot(const FrameSource& source, bool batching, int batchLimit) {
    rynGraphicsSetBatching(batching);
    rynTestingGraphicsSetBatchLimit(batchLimit);
    Shot shot;
    const uint64_t before = rynTestingGraphicsGetDrawCount();
    source.draw();
    shot.draws = rynTestingGraphicsGetDrawCount() - before;
    rynGraphicsFlush(); // GL calls of our own follow
    shot.window = readPixels(source.windowWidth, source.windowHeight);
    rynGraphicsSetRenderingTarget(source.target);
    shot.target = readPixels(source.targetWidth, source.targetHeight);
    rynGraphicsSetRenderingTarget(-1);
    rynTestingGraphicsSetBatchLimit(0);
    return shot;
}

// Keeps both pictures of a failed comparison in the working folder.
inline std::string keep(const std::string& name, const Image& reference, const Image& batched) {
    std::string file;
    for (char c : name) {
        file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    char dir[PATH_MAX];
    const std::string at = getcwd(dir, sizeof dir) != nullptr ? std::string(dir) + "/" : "";
    save(reference, at + file + "-default.ppm");
    save(batched, at + file + "-batched.ppm");
    return "pictures kept as " + at + file + "-{default,batched}.ppm";
}

// Draws the source's current state twice in the default mode (the two must
// agree, or comparing means nothing), then batched with the normal capacity
// and with capped runs, and holds each batched picture to the default one.
inline void expectBatchedMatchesDefault(const std::string& name, const FrameSource& source,
                                        const Bound& bound) {
    const Shot reference = shoot(source, false, 0);
    const Shot again = shoot(source, false, 0);
    ASSERT_TRUE(identical(compare(reference.target, again.target)))
        << name << ": two default-mode draws of one state, target";
    ASSERT_TRUE(identical(compare(reference.window, again.window)))
        << name << ": two default-mode draws of one state, window";
    ASSERT_GT(distinctColors(reference.target), 500u) << name << ": the target shows nothing";
    ASSERT_GT(distinctColors(reference.window), 500u) << name << ": the window shows nothing";

    const struct {
        const char* label;
        int batchLimit;
    } modes[] = {
        {"", 0},
        // Every call drawn on its own, through the state cache.
        {" (one call a draw)", 1},
        // Every run split into draws of two quads.
        {" (runs of 10 vertices)", 10},
    };
    for (const auto& mode : modes) {
        const Shot batched = shoot(source, true, mode.batchLimit);
        EXPECT_TRUE(rynGraphicsIsBatching());
        const std::string where = name + mode.label;
        const struct {
            const char* what;
            const Image& reference;
            const Image& batched;
        } pictures[] = {{"target", reference.target, batched.target},
                        {"window", reference.window, batched.window}};
        for (const auto& picture : pictures) {
            const Result result = compare(picture.reference, picture.batched);
            report(where + ", " + picture.what, result);
            const ::testing::AssertionResult ok = within(result, bound);
            if (!ok) {
                ADD_FAILURE() << where << ", " << picture.what << ": " << ok.message() << "; "
                              << keep(where + " " + picture.what, picture.reference,
                                      picture.batched);
            }
        }
        if (mode.batchLimit == 0) {
            std::printf("draw-count %s: default %llu, batched %llu\n", name.c_str(),
                        static_cast<unsigned long long>(reference.draws),
                        static_cast<unsigned long long>(batched.draws));
            // Otherwise nothing was gathered and the comparison proves little.
            EXPECT_LT(batched.draws, reference.draws) << name;
        }
    }
    rynGraphicsSetBatching(false);
}

} // namespace pixelCompare

#endif
