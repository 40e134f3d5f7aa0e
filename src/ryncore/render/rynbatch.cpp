// The renderer's vertex sink: one pending run of vertices, drawn through the
// active back-end at the end of each call (default mode) or when the next
// draw needs another run (batching); and the public switch and flush.
#include "ryncore.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ryncore/render/rynbackend_internal.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/ryntesting.h"

namespace {

using ryn::render::backend;
using ryn::render::Kind;
using ryn::render::Run;
using ryn::render::Texture;
using ryn::render::Vertex;

// 64k vertices (2 MiB): large enough that a frame's long runs are one draw,
// small enough to stay in the cache-friendly range of the driver's upload.
constexpr int kCapacity = 65536;

template <typename T> struct Known {
    bool known = false;
    T value{};
    void set(const T& v) {
        known = true;
        value = v;
    }
    const T* get() const { return known ? &value : nullptr; }
};

struct State {
    bool batching = false;
    uint64_t draws = 0;
    int limit = kCapacity;

    std::vector<Vertex> vertices; // kCapacity, allocated on the first call that draws
    int count = 0;
    Run run;
    // Most runs have one colour: drawn with it as the current colour, the
    // driver fetches and interpolates no colour array, and none is written.
    // The first other colour fills the array in for the vertices so far.
    // Alone (default mode), a one-colour run is drawn in GL's current colour
    // and its colour is never read.
    bool oneColor = true;
    Known<rynColor> runColor;
    std::vector<rynColor> colors; // as many as vertices

    // What the renderer's calls have left, as the default mode would leave
    // it in GL; the colour and the sizes are read from GL when unknown.
    Known<rynColor> color;
    Known<float> lineWidthLeft;
    Known<float> pointSizeLeft;
} state;

bool sameColor(const rynColor& a, const rynColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

void forgetLeft() {
    state.color = {};
    state.lineWidthLeft = {};
    state.pointSizeLeft = {};
}

// The state every default-mode call leaves behind, then the cache forgotten.
void handOver(bool alone) {
    ryn::render::Left left;
    left.color = state.color.get();
    left.pointSize = state.pointSizeLeft.get();
    left.lineWidth = state.lineWidthLeft.get();
    backend().handOver(left, alone);
    forgetLeft();
}

void reserve(int count) {
    if (state.vertices.empty()) {
        state.vertices.resize(kCapacity);
        state.colors.resize(kCapacity);
    }
    // A shape larger than the whole buffer (a polygon of 100k points) gets
    // room of its own.
    if (count > static_cast<int>(state.vertices.size())) {
        state.vertices.resize(static_cast<size_t>(count));
        state.colors.resize(static_cast<size_t>(count));
    }
}

} // namespace

namespace ryn::graphics {

bool batching() {
    return state.batching || backend().gathersAlways;
}

void batchDraw() {
    if (state.count == 0) {
        return;
    }
    const bool alone = !batching();
    backend().draw(state.run, state.vertices.data(), state.oneColor ? nullptr : state.colors.data(),
                   state.oneColor ? state.runColor.get() : nullptr, state.count, alone);
    ++state.draws;
    state.count = 0;
}

Shape begin(Kind kind, Texture texture, float size, int count) {
    if (texture.target == 0) {
        texture.name = 0;
    }
    const Run next = {kind, texture, size};
    if (state.count > 0 && (!(state.run == next) || state.count + count > state.limit)) {
        batchDraw();
    }
    reserve(state.count + count);
    state.run = next;
    if (state.count == 0) {
        state.oneColor = true;
        state.runColor = {};
    }
    if (batching()) {
        // Gathered vertices carry their colour; alone, GL's current colour is it.
        const rynColor& c = currentColor();
        if (!state.runColor.known) {
            state.runColor.set(c);
        } else if (state.oneColor && !sameColor(c, state.runColor.value)) {
            std::fill(state.colors.begin(), state.colors.begin() + state.count,
                      state.runColor.value);
            state.oneColor = false;
        }
    }
    if (!state.oneColor) {
        std::fill(state.colors.begin() + state.count, state.colors.begin() + state.count + count,
                  currentColor());
    }
    Vertex* at = state.vertices.data() + state.count;
    state.count += count;
    return Shape(at);
}

void shapeColor(const Vertex* at, const rynColor& color) {
    const auto index = static_cast<size_t>(at - state.vertices.data());
    if (state.oneColor) {
        if (state.runColor.known && sameColor(color, state.runColor.value)) {
            return;
        }
        // Every vertex so far, and those still to be written, in the current colour.
        std::fill(state.colors.begin(), state.colors.begin() + state.count, currentColor());
        state.oneColor = false;
    }
    state.colors[index] = color;
}

void done() {
    if (!batching()) {
        batchDraw();
        handOver(true);
    }
}

const rynColor& currentColor() {
    if (!state.color.known) {
        state.color.set(backend().readColor());
    }
    return state.color.value;
}

void setCurrentColor(float r, float g, float b, float a) {
    state.color.set(rynColor{r, g, b, a});
}

float lineWidthLeft() {
    if (!state.lineWidthLeft.known) {
        state.lineWidthLeft.set(backend().readLineWidth());
    }
    return state.lineWidthLeft.value;
}

float pointSizeLeft() {
    if (!state.pointSizeLeft.known) {
        state.pointSizeLeft.set(backend().readPointSize());
    }
    return state.pointSizeLeft.value;
}

void setLineWidthLeft(float width) {
    state.lineWidthLeft.set(width);
}

void setPointSizeLeft(float size) {
    state.pointSizeLeft.set(size);
}

void setBlend(bool enabled, uint32_t source, uint32_t destination) {
    batchDraw();
    backend().setBlend(enabled, source, destination);
}

void useProgram(uint32_t program) {
    batchDraw();
    backend().useProgram(program);
}

void forgetTextures() {
    backend().forgetTextures();
}

void forgetProgram() {
    backend().forgetProgram();
}

// The mode outlives the context: a game may choose it before start-up.
void batchInit() {
    state.draws = 0;
    state.count = 0;
    forgetLeft();
}

void batchDeInit() {
    rynGraphicsFlush();
    state.count = 0;
    state.vertices = std::vector<Vertex>();
    state.colors = std::vector<rynColor>();
    forgetLeft();
}

} // namespace ryn::graphics

extern "C" {

void rynGraphicsSetBatching(bool enabled) {
    if (enabled == state.batching) {
        return;
    }
    if (!enabled) {
        rynGraphicsFlush();
    } else {
        forgetLeft();
    }
    // Kept as asked, also where the back-end always gathers: it holds again
    // on a back-end that does not.
    state.batching = enabled;
}

bool rynGraphicsIsBatching(void) {
    return ryn::graphics::batching();
}

void rynGraphicsFlush(void) {
    if (!ryn::graphics::batching()) {
        return;
    }
    ryn::graphics::batchDraw();
    handOver(false);
}

uint64_t rynTestingGraphicsGetDrawCount(void) {
    return state.draws;
}

void rynTestingGraphicsSetBatchLimit(int vertices) {
    ryn::graphics::batchDraw();
    state.limit = vertices > 0 ? vertices : kCapacity;
}

} // extern "C"
