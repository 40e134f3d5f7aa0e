// Helpers for the renderer's tests: a scratch resource folder, TGA files made
// byte by byte, and a small window whose pixels are read back from GL.
#ifndef RYN_TESTS_RENDER_SUPPORT_H
#define RYN_TESTS_RENDER_SUPPORT_H

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "testsupport.h"

namespace rynTest {

namespace fs = std::filesystem;

// A TGA file: the 18-byte header, an image-ID field, then the pixel bytes as
// given (blue, green, red (, alpha) in file order).
struct TgaSpec {
    int width = 1;
    int height = 1;
    int bits = 24;
    std::vector<uint8_t> pixels;
    uint8_t descriptor = 0;
    uint8_t imageType = 2;
    uint8_t colorMapType = 0;
    std::string id;
    std::vector<uint8_t> colorMap; // written between the ID and the pixels
    int colorMapLength = 0;
    int colorMapEntryBits = 0;
};

inline std::string tgaBytes(const TgaSpec& s) {
    std::string out;
    auto put = [&out](int byte) { out += static_cast<char>(byte & 0xFF); };
    put(static_cast<int>(s.id.size()));
    put(s.colorMapType);
    put(s.imageType);
    put(0), put(0);
    put(s.colorMapLength), put(s.colorMapLength >> 8);
    put(s.colorMapEntryBits);
    put(0), put(0), put(0), put(0);
    put(s.width), put(s.width >> 8);
    put(s.height), put(s.height >> 8);
    put(s.bits);
    put(s.descriptor);
    out += s.id;
    out.append(s.colorMap.begin(), s.colorMap.end());
    out.append(s.pixels.begin(), s.pixels.end());
    return out;
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A uniform picture: every pixel the same (file order) bytes.
inline TgaSpec uniformTga(int width, int height, std::vector<uint8_t> pixel) {
    TgaSpec s;
    s.width = width;
    s.height = height;
    s.bits = static_cast<int>(pixel.size()) * 8;
    for (int i = 0; i < width * height; ++i) {
        s.pixels.insert(s.pixels.end(), pixel.begin(), pixel.end());
    }
    return s;
}

// A scratch directory made current, and the resource folder: its root.
class ResourceFolder {
  public:
    ResourceFolder() {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/rynrender-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            root_ = pattern;
            fs::current_path(root_);
        }
        rynFileSystemInit();
        rynFileSystemSetResourcePath("/");
    }
    ~ResourceFolder() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    void write(const std::string& name, const std::string& bytes) const {
        writeFile(root_ / name, bytes);
    }

  private:
    fs::path previous_;
    fs::path root_;
};

// Regex of the standard-error line that names a resource which could not be
// opened, the path it resolved to (any folder, ending in the name), and why.
inline std::string openFailureReport(const std::string& name, const std::string& reason) {
#ifdef _WIN32
    const char* root = "[A-Za-z]:/([^\"]*/)?"; // a drive's folder
#else
    const char* root = "/([^\"]*/)?";
#endif
    return literalRegex("Cannot open \"" + name + "\" (resolved to \"") + root +
           literalRegex(name + "\"): " + reason);
}

using Pixel = std::array<int, 3>;

// RYN_GRAPHICS=gles or gles:es runs them on the shader back-end.
inline bool shaderBackendRun() {
    const char* v = std::getenv("RYN_GRAPHICS");
    return v != nullptr && std::string(v).rfind("gles", 0) == 0;
}

// RYN_TEST_BATCHING=1 runs the renderer's tests with batching on: every
// read-back flushes first, as a game does before its own GL calls. The
// shader back-end always batches.
inline bool batchingRun() {
    const char* v = std::getenv("RYN_TEST_BATCHING");
    return (v != nullptr && v[0] == '1') || shaderBackendRun();
}

// For tests of fixed-function GL itself (its state, a game's GLSL 1.10).
#define RYN_SKIP_ON_SHADER_BACKEND()                                                               \
    if (rynTest::shaderBackendRun()) {                                                             \
        GTEST_SKIP() << "checks fixed-function GL, which the gles back-end does not use";          \
    }

// For tests of the GL calls and state of the default mode itself.
#define RYN_SKIP_WHEN_BATCHING()                                                                   \
    if (rynTest::batchingRun()) {                                                                  \
        GTEST_SKIP() << "checks the GL calls and state of the default mode";                       \
    }

// GL's model-view matrix. The gles back-end keeps the view in its own
// program's matrix and GL has none: identity there, which is what every
// drawing call must leave anyway.
inline void modelView(float m[16]) {
    if (shaderBackendRun()) {
        for (int i = 0; i < 16; ++i) {
            m[i] = i % 5 == 0 ? 1.0f : 0.0f;
        }
        return;
    }
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
}

inline Pixel readPixel(int x, int y) {
    rynGraphicsFlush();
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// Channels within 2 of the expected 0..255 values (the window has no alpha).
inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& want, int tolerance = 2) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                   << "), expected about (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult pixelIs(int x, int y, const Pixel& want, int tolerance = 2) {
    return near(readPixel(x, y), want, tolerance) << " at (" << x << ", " << y << ")";
}

// The whole window's pixels, bottom row first.
inline std::vector<Pixel> readWindow(int width, int height) {
    rynGraphicsFlush();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<Pixel> out;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        out.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    return out;
}

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // inclusive; empty when x1 < x0
    bool empty() const { return x1 < x0; }
};

// The bounding box of every pixel that is not black.
inline Box litBox(int width, int height) {
    const std::vector<Pixel> pixels = readWindow(width, height);
    Box box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel& p = pixels[static_cast<size_t>(y) * width + x];
            if (p[0] + p[1] + p[2] > 0) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    if (box.x1 < 0) {
        return Box{};
    }
    return box;
}

// A small window with the graphics module started, black background, white
// current colour, default camera. Subclasses choose the size.
template <int W, int H> class RenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = W;
    static constexpr int kHeight = H;

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe"); // the GL driver runs threads
        rynTestingSetMessageBoxHook([](const char*, const char*, bool) {});
        ASSERT_NE(rynWindowCreate("Ryn", W, H, false, true), nullptr);
        rynWindowSetUpPixelFormat(rynWindowGetDC(), 32, 0, 0, 0);
        rynGraphicsInit();
        rynGraphicsSetBatching(batchingRun());
        rynGraphicsSetBgColor1(0, 0, 0, 1);
        rynGraphicsBeginScene();
        rynGraphicsSetColor0(1, 1, 1, 1);
    }
    void TearDown() override {
        rynGraphicsDeInit();
        rynWindowDeInit();
        rynTestingResetWindow();
    }
};

} // namespace rynTest

#endif
