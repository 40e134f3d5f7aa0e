// The renderer's batching mode: one pending run of vertices, the cache of the
// GL state the renderer last set, and the public switch and flush.
#include "ryncore.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/rynassert.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/ryntesting.h"

namespace {

using ryn::graphics::Primitive;
using ryn::graphics::Vertex;

// 64k vertices (2 MiB): large enough that a frame's long runs are one draw,
// small enough to stay in the cache-friendly range of the driver's upload.
constexpr int kCapacity = 65536;

GLenum modeOf(Primitive primitive) {
    switch (primitive) {
    case Primitive::Quads:
        return GL_QUADS;
    case Primitive::Triangles:
        return GL_TRIANGLES;
    case Primitive::Lines:
        return GL_LINES;
    default:
        return GL_POINTS;
    }
}

// A value GL holds, and whether we know it.
template <typename T> struct Known {
    bool known = false;
    T value{};
    bool is(const T& v) const { return known && value == v; }
    void set(const T& v) {
        known = true;
        value = v;
    }
};

struct Blend {
    bool enabled;
    GLenum source;
    GLenum destination;
    bool operator==(const Blend& o) const {
        return enabled == o.enabled &&
               (!enabled || (source == o.source && destination == o.destination));
    }
};

struct Run {
    Primitive primitive = Primitive::Quads;
    GLenum target = 0; // 0: untextured
    GLuint texture = 0;
    float size = 0.0f;
};

struct State {
    bool batching = false;
    uint64_t draws = 0;
    int limit = kCapacity;

    std::vector<Vertex> vertices; // kCapacity, allocated on the first batched call
    int count = 0;
    Run run;
    // Most runs have one colour: drawn with it as the current colour, the
    // driver fetches and interpolates no colour array, and none is written.
    // The first other colour fills the array in for the vertices so far.
    bool oneColor = true;
    rynColor runColor = {};
    std::vector<rynColor> colors; // as many as vertices

    // What the renderer's calls have left, as the default mode would leave
    // it in GL; the colour and the line width are read from GL when unknown.
    Known<rynColor> color;
    Known<float> lineWidthLeft;
    Known<float> pointSizeLeft;

    // What GL holds.
    Known<GLenum> enabledTarget; // 0: no texture target enabled
    Known<GLuint> bound2D;
    Known<GLuint> boundRect;
    Known<bool> unit0Active;
    Known<float> pointSize;
    Known<float> lineWidth;
    Known<Blend> blend;
    Known<uint32_t> program;
    Known<bool> arrays;     // client vertex and texture-coordinate arrays
    Known<bool> colorArray; // and the colour array
} state;

bool sameColor(const rynColor& a, const rynColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Forget every GL value: after a flush the game may change any of them.
void forgetAll() {
    state.color = {};
    state.lineWidthLeft = {};
    state.pointSizeLeft = {};
    state.enabledTarget = {};
    state.bound2D = {};
    state.boundRect = {};
    state.unit0Active = {};
    state.pointSize = {};
    state.lineWidth = {};
    state.blend = {};
    state.program = {};
    state.arrays = {};
    state.colorArray = {};
}

void setEnabledTarget(GLenum target) {
    if (state.enabledTarget.is(target)) {
        return;
    }
    // Unknown: both off first, as each draw of the default mode leaves them.
    const GLenum previous = state.enabledTarget.known ? state.enabledTarget.value : GL_NONE;
    if (!state.enabledTarget.known || previous == GL_TEXTURE_2D) {
        glDisable(GL_TEXTURE_2D);
    }
    if (!state.enabledTarget.known || previous == GL_TEXTURE_RECTANGLE_ARB) {
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
    }
    if (target != 0) {
        glEnable(target);
    }
    state.enabledTarget.set(target);
}

void setLineWidth(float width) {
    if (!state.lineWidth.is(width)) {
        glLineWidth(width);
        state.lineWidth.set(width);
    }
}

void setArrays(bool on) {
    if (state.arrays.is(on)) {
        return;
    }
    if (on) {
        const Vertex* v = state.vertices.data();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
        glColorPointer(4, GL_FLOAT, sizeof(rynColor), state.colors.data());
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    state.arrays.set(on);
}

void setColorArray(bool on) {
    if (state.colorArray.is(on)) {
        return;
    }
    if (on) {
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    state.colorArray.set(on);
}

} // namespace

namespace ryn::graphics {

bool batching() {
    return state.batching;
}

void countDraws(uint64_t draws) {
    state.draws += draws;
}

void batchDraw() {
    if (state.count == 0) {
        return;
    }
    const Run& run = state.run;
    if (run.target != 0) {
        cacheTexture(run.target, run.texture);
    } else {
        cacheNoTexture();
    }
    if (run.primitive == Primitive::Points) {
        cachePointSize(run.size);
    } else if (run.primitive == Primitive::Lines) {
        setLineWidth(run.size);
    }
    setArrays(true);
    setColorArray(!state.oneColor);
    if (state.oneColor) {
        const rynColor& c = state.runColor;
        glColor4f(c.red, c.green, c.blue, c.alpha);
    }
    glDrawArrays(modeOf(run.primitive), 0, state.count);
    ++state.draws;
    state.count = 0;
}

Vertex* batchAppend(Primitive primitive, GLenum textureTarget, GLuint texture, float size,
                    int count) {
    if (state.vertices.empty()) {
        state.vertices.resize(kCapacity);
        state.colors.resize(kCapacity);
    }
    const Run next = {primitive, textureTarget, textureTarget != 0 ? texture : 0, size};
    const bool same = state.run.primitive == next.primitive && state.run.target == next.target &&
                      state.run.texture == next.texture && state.run.size == next.size;
    if (state.count > 0 && (!same || state.count + count > state.limit)) {
        batchDraw();
    }
    state.run = next;
    // A shape larger than the whole buffer (a polygon of 100k points) gets
    // room of its own.
    if (count > static_cast<int>(state.vertices.size())) {
        state.vertices.resize(static_cast<size_t>(count));
        state.colors.resize(static_cast<size_t>(count));
        state.arrays = {}; // the pointers moved
    }
    Vertex* out = state.vertices.data() + state.count;
    const rynColor& c = currentColor();
    if (state.count == 0) {
        state.oneColor = true;
        state.runColor = c;
    } else if (state.oneColor && !sameColor(c, state.runColor)) {
        std::fill(state.colors.begin(), state.colors.begin() + state.count, state.runColor);
        state.oneColor = false;
    }
    if (!state.oneColor) {
        std::fill(state.colors.begin() + state.count, state.colors.begin() + state.count + count,
                  c);
    }
    state.count += count;
    return out;
}

const rynColor& currentColor() {
    if (!state.color.known) {
        GLfloat c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_CURRENT_COLOR, c);
        state.color.set(rynColor{c[0], c[1], c[2], c[3]});
    }
    return state.color.value;
}

void setCurrentColor(float r, float g, float b, float a) {
    state.color.set(rynColor{r, g, b, a});
}

float lineWidthLeft() {
    if (!state.lineWidthLeft.known) {
        GLfloat width = 1.0f;
        glGetFloatv(GL_LINE_WIDTH, &width);
        state.lineWidthLeft.set(width);
        state.lineWidth.set(width);
    }
    return state.lineWidthLeft.value;
}

float pointSizeLeft() {
    if (!state.pointSizeLeft.known) {
        GLfloat size = 1.0f;
        glGetFloatv(GL_POINT_SIZE, &size);
        state.pointSizeLeft.set(size);
        state.pointSize.set(size);
    }
    return state.pointSizeLeft.value;
}

void setLineWidthLeft(float width) {
    state.lineWidthLeft.set(width);
}

void setPointSizeLeft(float size) {
    state.pointSizeLeft.set(size);
}

void cacheTexture(GLenum target, GLuint texture) {
    setEnabledTarget(target);
    if (!state.unit0Active.is(true)) {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        state.unit0Active.set(true);
    }
    Known<GLuint>& bound = target == GL_TEXTURE_2D ? state.bound2D : state.boundRect;
    if (!bound.is(texture)) {
        glBindTexture(target, texture);
        bound.set(texture);
    }
}

void cacheNoTexture() {
    setEnabledTarget(0);
}

void cachePointSize(float size) {
    if (!state.pointSize.is(size)) {
        glPointSize(size);
        state.pointSize.set(size);
    }
}

void cacheBlend(bool enabled, GLenum source, GLenum destination) {
    const Blend wanted = {enabled, source, destination};
    if (state.blend.is(wanted)) {
        return;
    }
    batchDraw();
    if (!enabled) {
        glDisable(GL_BLEND);
    } else {
        if (!state.blend.known || !state.blend.value.enabled) {
            glEnable(GL_BLEND);
        }
        if (!state.blend.known || !state.blend.value.enabled ||
            state.blend.value.source != source || state.blend.value.destination != destination) {
            glBlendFunc(source, destination);
        }
    }
    state.blend.set(wanted);
}

void cacheProgram(uint32_t program) {
    if (state.program.is(program)) {
        return;
    }
    batchDraw();
    glUseProgramObjectARB(static_cast<GLhandleARB>(program));
    state.program.set(program);
}

void forgetTextures() {
    state.enabledTarget = {};
    state.bound2D = {};
    state.boundRect = {};
    state.unit0Active = {};
}

void forgetProgram() {
    state.program = {};
}

// The mode outlives the context: a game may choose it before start-up.
void batchInit() {
    state.draws = 0;
    state.count = 0;
    forgetAll();
}

void batchDeInit() {
    rynGraphicsFlush();
    state.vertices = std::vector<Vertex>();
    state.colors = std::vector<rynColor>();
    forgetAll();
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
        forgetAll();
    }
    state.batching = enabled;
}

bool rynGraphicsIsBatching(void) {
    return state.batching;
}

void rynGraphicsFlush(void) {
    if (!state.batching) {
        return;
    }
    ryn::graphics::batchDraw();
    // The state every default-mode call leaves behind.
    setEnabledTarget(0);
    setArrays(false);
    setColorArray(false);
    if (state.color.known) {
        const rynColor& c = state.color.value;
        glColor4f(c.red, c.green, c.blue, c.alpha);
        // Mesa holds a current colour set outside begin/end until the next
        // draw or query; a game's glPopAttrib before either would lose to it.
        GLfloat committed[4];
        glGetFloatv(GL_CURRENT_COLOR, committed);
    }
    if (state.pointSizeLeft.known) {
        ryn::graphics::cachePointSize(state.pointSizeLeft.value);
    }
    if (state.lineWidthLeft.known) {
        setLineWidth(state.lineWidthLeft.value);
    }
    forgetAll();
}

uint64_t rynTestingGraphicsGetDrawCount(void) {
    return state.draws;
}

void rynTestingGraphicsSetBatchLimit(int vertices) {
    ryn::graphics::batchDraw();
    state.limit = vertices > 0 ? vertices : kCapacity;
}

} // extern "C"
