// Sprites per second: 1,000, 5,000 and 20,000 rotated, alpha-blended sprites
// a frame, at 32 x 32 (the software rasteriser's fill rate sets the pace) and
// 2 x 2 (the cost of each call sets it). Rows, one frame each per iteration:
//   immediate  plain GL immediate mode as one writes it by hand: texture bound
//              once, then per sprite push, translate, rotate, one quad, pop;
//   batch      every quad in one begin/end block, corners turned on the CPU:
//              what the rasteriser alone costs;
//   ryn        rynGraphicsRenderImg1 per sprite, default mode;
//   ryn-cache  the same with batching on and one call per draw (the state
//              cache alone);
//   ryn-fast   the same with batching on at its normal capacity.
// The ryn rows also count Ryn's GL draws per frame. The game has 64 pictures
// loaded and draws the last ones made.
// Text: glyphs per second, the same 40-character line drawn 200 times a frame
// at size 16 with the bitmap font and with DejaVu Sans as a TrueType font (at
// its own height), in the default mode and batching.
// Run under a display: tests/run-xvfb build/bench/rynrenderer_bench; on a
// busy machine add --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true (the table takes the medians).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWindow = 512;
constexpr int kPictures = 64;

struct Sprite {
    rynRect rect;
    float rotation;
};

// A round, soft-edged picture with alpha, written as a 32-bit TGA file.
std::string ballTga(int size) {
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = static_cast<char>(size);
    out[14] = static_cast<char>(size);
    out[16] = 32;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size - 0.5f;
            const float dy = (y + 0.5f) / size - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) * 2.0f;
            const int alpha = d >= 1.0f ? 0 : static_cast<int>((1.0f - d) * 255.0f);
            out += static_cast<char>(60 + x * 4);  // blue
            out += static_cast<char>(200 - y * 4); // green
            out += static_cast<char>(255);         // red
            out += static_cast<char>(alpha);
        }
    }
    return out;
}

std::vector<Sprite> scene(int count, float size) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(0.0f, kWindow - size);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::vector<Sprite> sprites;
    for (int i = 0; i < count; ++i) {
        sprites.push_back({{position(random), position(random), size, size}, angle(random)});
    }
    return sprites;
}

struct Setup {
    int image32 = -1;
    int image2 = -1;
    int bitmapFont = -1;
    int ttfFont = -1;
    GLuint texture32 = 0;
    GLuint texture2 = 0;
} setup;

void beginFrame() {
    rynGraphicsBeginScene();
    rynGraphicsSetBlendingMode(3);
    rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, 0.8f);
}

enum class Mode { plain, cache, fast };

// Each run sets its mode up and puts the default back, so interleaved rows
// never see another's.
void ours(benchmark::State& state, int count, int size, Mode mode) {
    const int image = size == 32 ? setup.image32 : setup.image2;
    const std::vector<Sprite> sprites = scene(count, static_cast<float>(size));
    const bool batching = mode != Mode::plain;
    rynGraphicsSetBatching(batching);
    rynTestingGraphicsSetBatchLimit(mode == Mode::cache ? 1 : 0);
    const uint64_t draws0 = rynTestingGraphicsGetDrawCount();
    for (auto _ : state) {
        beginFrame();
        for (const Sprite& s : sprites) {
            rynGraphicsRenderImg1(image, &s.rect, s.rotation);
        }
        if (batching) {
            rynGraphicsFlush();
        }
        glFinish();
    }
    const uint64_t draws = rynTestingGraphicsGetDrawCount() - draws0;
    rynTestingGraphicsSetBatchLimit(0);
    rynGraphicsSetBatching(false);
    state.SetItemsProcessed(state.iterations() * count);
    if (state.iterations() > 0) {
        state.counters["draws"] =
            static_cast<double>(draws) / static_cast<double>(state.iterations());
    }
}

// Immediate mode as an ordinary GL program writes it: the texture bound once
// a frame, one self-contained quad per sprite under its own matrix.
void immediate(benchmark::State& state, int count, int size) {
    const GLuint texture = size == 32 ? setup.texture32 : setup.texture2;
    const std::vector<Sprite> sprites = scene(count, static_cast<float>(size));
    for (auto _ : state) {
        beginFrame();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (const Sprite& s : sprites) {
            const float half = s.rect.width * 0.5f;
            glPushMatrix();
            glTranslatef(s.rect.x + half, s.rect.y + half, 0.0f);
            glRotatef(s.rotation, 0.0f, 0.0f, 1.0f);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex2f(-half, -half);
            glTexCoord2f(1, 0);
            glVertex2f(half, -half);
            glTexCoord2f(1, 1);
            glVertex2f(half, half);
            glTexCoord2f(0, 1);
            glVertex2f(-half, half);
            glEnd();
            glPopMatrix();
        }
        glDisable(GL_TEXTURE_2D);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Every quad in one begin/end block, corners turned on the CPU: what the
// rasteriser alone costs, the bound for any batching.
void oneBatch(benchmark::State& state, int count, int size) {
    const GLuint texture = size == 32 ? setup.texture32 : setup.texture2;
    const std::vector<Sprite> sprites = scene(count, static_cast<float>(size));
    for (auto _ : state) {
        beginFrame();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        for (const Sprite& s : sprites) {
            const float half = s.rect.width * 0.5f;
            const float cx = s.rect.x + half;
            const float cy = s.rect.y + half;
            const float r = s.rotation * 3.14159265f / 180.0f;
            const float c = std::cos(r) * half;
            const float n = std::sin(r) * half;
            const float corners[4][4] = {
                {0, 0, -1, -1}, {1, 0, 1, -1}, {1, 1, 1, 1}, {0, 1, -1, 1}};
            for (const auto& k : corners) {
                glTexCoord2f(k[0], k[1]);
                glVertex2f(cx + k[2] * c - k[3] * n, cy + k[2] * n + k[3] * c);
            }
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

constexpr char kLine[] = "The quick brown fox jumps over a lazy do";
constexpr int kLineLength = sizeof kLine - 1;
constexpr int kLines = 200;
constexpr float kTextSize = 16.0f;

// 16 x 16 cells of 16 pixels, each a soft white block, as a 32-bit TGA file.
std::string cellFontTga() {
    std::string out(18, '\0');
    out[2] = 2;
    out[13] = 1; // 256 wide
    out[15] = 1; // 256 high
    out[16] = 32;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const bool ink = x % 16 > 1 && x % 16 < 9 && y % 16 > 3 && y % 16 < 14;
            const char v = static_cast<char>(ink ? 255 : 0);
            out.append({v, v, v, v});
        }
    }
    return out;
}

void text(benchmark::State& state, bool ttf, bool batching) {
    const int font = ttf ? setup.ttfFont : setup.bitmapFont;
    rynGraphicsSetBatching(batching);
    const uint64_t draws0 = rynTestingGraphicsGetDrawCount();
    for (auto _ : state) {
        rynGraphicsBeginScene();
        rynGraphicsSetBlendingMode(1);
        rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < kLines; ++i) {
            const float y = static_cast<float>((i * 13) % (kWindow - 16));
            rynGraphicsRenderText(font, 0, kTextSize, 4.0f, y, 0.0f, "%s", kLine);
        }
        if (batching) {
            rynGraphicsFlush();
        }
        glFinish();
    }
    const uint64_t draws = rynTestingGraphicsGetDrawCount() - draws0;
    rynGraphicsSetBatching(false);
    state.SetItemsProcessed(state.iterations() * kLines * kLineLength);
    if (state.iterations() > 0) {
        state.counters["draws"] =
            static_cast<double>(draws) / static_cast<double>(state.iterations());
    }
}

// Keeps each run's sprites per second for the table at the end: the median
// when repeated (--benchmark_repetitions), else the one run.
class Reporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> perSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) {
                perSecond[run.run_name.function_name] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string name(const char* kind, int size, int count) {
    return std::string(kind) + "/" + std::to_string(size) + "px/" + std::to_string(count);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);

    char folder[] = "/tmp/rynrenderer-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    for (int size : {32, 2}) {
        std::ofstream("ball" + std::to_string(size) + ".tga", std::ios::binary) << ballTga(size);
    }
    if (rynWindowCreate("Ryn bench", kWindow, kWindow, false, true) == nullptr) {
        std::fprintf(stderr, "no window: run under a display (tests/run-xvfb)\n");
        return 1;
    }
    rynWindowSetUpPixelFormat(rynWindowGetDC(), 32, 0, 0, 0);
    rynGraphicsInit();
    rynFileSystemInit();
    rynFileSystemSetResourcePath("/");
    // A game's worth of pictures in the registry; the sprites use the last two.
    static std::vector<std::string> names;
    for (int i = 0; i < kPictures - 2; ++i) {
        names.push_back("other" + std::to_string(i) + ".tga");
        std::ofstream(names.back(), std::ios::binary) << ballTga(2);
    }
    for (const std::string& n : names) {
        rynGraphicsCreateImg(n.c_str());
    }
    std::ofstream("cells.tga", std::ios::binary) << cellFontTga();
    fs::copy_file(RYN_BENCH_TTF_FILE, "DejaVuSans.ttf");
    setup.bitmapFont = rynGraphicsCreateFont("cells.tga");
    setup.ttfFont = rynGraphicsCreateFontTTF("DejaVuSans.ttf", kTextSize);
    setup.image2 = rynGraphicsCreateImg("ball2.tga");
    setup.image32 = rynGraphicsCreateImg("ball32.tga");
    // The hand-written rows' textures: the same pictures, uploaded by hand.
    for (int size : {32, 2}) {
        const std::string bytes = ballTga(size);
        std::vector<uint8_t> rgba(bytes.begin() + 18, bytes.end());
        for (size_t i = 0; i < rgba.size(); i += 4) {
            std::swap(rgba[i], rgba[i + 2]);
        }
        GLuint& texture = size == 32 ? setup.texture32 : setup.texture2;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    }

    const int counts[] = {1000, 5000, 20000};
    const auto add = [](const std::string& n, auto&&... args) {
        benchmark::RegisterBenchmark(n.c_str(), args...)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    for (int size : {32, 2}) {
        for (int count : counts) {
            add(name("immediate", size, count), immediate, count, size);
            add(name("batch", size, count), oneBatch, count, size);
            add(name("ryn", size, count), ours, count, size, Mode::plain);
            add(name("ryn-cache", size, count), ours, count, size, Mode::cache);
            add(name("ryn-fast", size, count), ours, count, size, Mode::fast);
        }
    }
    for (const bool batching : {false, true}) {
        const std::string mode = batching ? "/batching" : "/default";
        add("text-bitmap" + mode, text, false, batching);
        add("text-ttf" + mode, text, true, batching);
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nsprites per second\n%-8s %7s %12s %12s %12s %12s %12s   %10s %8s %9s %8s\n",
                "size", "sprites", "immediate", "batch", "ryn", "ryn-cache", "ryn-fast",
                "fast/batch", "fast/ryn", "cache/ryn", "ryn/imm");
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (int size : {32, 2}) {
        for (int count : counts) {
            const double i = reporter.perSecond[name("immediate", size, count)];
            const double b = reporter.perSecond[name("batch", size, count)];
            const double r = reporter.perSecond[name("ryn", size, count)];
            const double c = reporter.perSecond[name("ryn-cache", size, count)];
            const double f = reporter.perSecond[name("ryn-fast", size, count)];
            if (i > 0 || b > 0 || r > 0 || c > 0 || f > 0) {
                std::printf("%2dx%-5d %7d %12.0f %12.0f %12.0f %12.0f %12.0f   %9.2fx %7.2fx "
                            "%8.2fx %7.2fx\n",
                            size, size, count, i, b, r, c, f, ratio(f, b), ratio(f, r), ratio(c, r),
                            ratio(r, i));
            }
        }
    }

    std::printf(
        "\nglyphs per second (%d lines of %d characters, size %.0f)\n%-10s %12s %12s %10s\n",
        kLines, kLineLength, kTextSize, "mode", "bitmap", "truetype", "ttf/bitmap");
    for (const char* mode : {"default", "batching"}) {
        const double b = reporter.perSecond[std::string("text-bitmap/") + mode];
        const double t = reporter.perSecond[std::string("text-ttf/") + mode];
        if (b > 0 || t > 0) {
            std::printf("%-10s %12.0f %12.0f %9.2fx\n", mode, b, t, ratio(t, b));
        }
    }

    rynGraphicsDeInit();
    rynWindowDeInit();
    fs::current_path(previous);
    fs::remove_all(folder);
    return 0;
}
