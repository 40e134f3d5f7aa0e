// The renderer's batching mode: one pending run of vertices, the cache of the
// GL state the renderer last set, and the public switch and flush.
#include "ryncore.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/rynassert.h"
#include "ryncore/rynbatch_internal.h"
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
} s;

bool sameColor(const rynColor& a, const rynColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Forget every GL value: after a flush the game may change any of them.
void forgetAll() {
    s.color = {};
    s.lineWidthLeft = {};
    s.pointSizeLeft = {};
    s.enabledTarget = {};
    s.bound2D = {};
    s.boundRect = {};
    s.unit0Active = {};
    s.pointSize = {};
    s.lineWidth = {};
    s.blend = {};
    s.program = {};
    s.arrays = {};
    s.colorArray = {};
}

void setEnabledTarget(GLenum target) {
    if (s.enabledTarget.is(target)) {
        return;
    }
    // Unknown: both off first, as each draw of the default mode leaves them.
    const GLenum previous = s.enabledTarget.known ? s.enabledTarget.value : GL_NONE;
    if (!s.enabledTarget.known || previous == GL_TEXTURE_2D) {
        glDisable(GL_TEXTURE_2D);
    }
    if (!s.enabledTarget.known || previous == GL_TEXTURE_RECTANGLE_ARB) {
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
    }
    if (target != 0) {
        glEnable(target);
    }
    s.enabledTarget.set(target);
}

void setLineWidth(float width) {
    if (!s.lineWidth.is(width)) {
        glLineWidth(width);
        s.lineWidth.set(width);
    }
}

void setArrays(bool on) {
    if (s.arrays.is(on)) {
        return;
    }
    if (on) {
        const Vertex* v = s.vertices.data();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
        glColorPointer(4, GL_FLOAT, sizeof(rynColor), s.colors.data());
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    s.arrays.set(on);
}

void setColorArray(bool on) {
    if (s.colorArray.is(on)) {
        return;
    }
    if (on) {
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    s.colorArray.set(on);
}

} // namespace

namespace ryn::graphics {

bool batching() {
    return s.batching;
}

void countDraws(uint64_t draws) {
    s.draws += draws;
}

void batchDraw() {
    if (s.count == 0) {
        return;
    }
    const Run& run = s.run;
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
    setColorArray(!s.oneColor);
    if (s.oneColor) {
        const rynColor& c = s.runColor;
        glColor4f(c.red, c.green, c.blue, c.alpha);
    }
    glDrawArrays(modeOf(run.primitive), 0, s.count);
    ++s.draws;
    s.count = 0;
}

Vertex* batchAppend(Primitive primitive, GLenum textureTarget, GLuint texture, float size,
                    int count) {
    if (s.vertices.empty()) {
        s.vertices.resize(kCapacity);
        s.colors.resize(kCapacity);
    }
    const Run next = {primitive, textureTarget, textureTarget != 0 ? texture : 0, size};
    const bool same = s.run.primitive == next.primitive && s.run.target == next.target &&
                      s.run.texture == next.texture && s.run.size == next.size;
    if (s.count > 0 && (!same || s.count + count > s.limit)) {
        batchDraw();
    }
    s.run = next;
    // A shape larger than the whole buffer (a polygon of 100k points) gets
    // room of its own.
    if (count > static_cast<int>(s.vertices.size())) {
        s.vertices.resize(static_cast<size_t>(count));
        s.colors.resize(static_cast<size_t>(count));
        s.arrays = {}; // the pointers moved
    }
    Vertex* out = s.vertices.data() + s.count;
    const rynColor& c = currentColor();
    if (s.count == 0) {
        s.oneColor = true;
        s.runColor = c;
    } else if (s.oneColor && !sameColor(c, s.runColor)) {
        std::fill(s.colors.begin(), s.colors.begin() + s.count, s.runColor);
        s.oneColor = false;
    }
    if (!s.oneColor) {
        std::fill(s.colors.begin() + s.count, s.colors.begin() + s.count + count, c);
    }
    s.count += count;
    return out;
}

const rynColor& currentColor() {
    if (!s.color.known) {
        GLfloat c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_CURRENT_COLOR, c);
        s.color.set(rynColor{c[0], c[1], c[2], c[3]});
    }
    return s.color.value;
}

void setCurrentColor(float r, float g, float b, float a) {
    s.color.set(rynColor{r, g, b, a});
}

float lineWidthLeft() {
    if (!s.lineWidthLeft.known) {
        GLfloat width = 1.0f;
        glGetFloatv(GL_LINE_WIDTH, &width);
        s.lineWidthLeft.set(width);
        s.lineWidth.set(width);
    }
    return s.lineWidthLeft.value;
}

float pointSizeLeft() {
    if (!s.pointSizeLeft.known) {
        GLfloat size = 1.0f;
        glGetFloatv(GL_POINT_SIZE, &size);
        s.pointSizeLeft.set(size);
        s.pointSize.set(size);
    }
    return s.pointSizeLeft.value;
}

void setLineWidthLeft(float width) {
    s.lineWidthLeft.set(width);
}

void setPointSizeLeft(float size) {
    s.pointSizeLeft.set(size);
}

void cacheTexture(GLenum target, GLuint texture) {
    setEnabledTarget(target);
    if (!s.unit0Active.is(true)) {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        s.unit0Active.set(true);
    }
    Known<GLuint>& bound = target == GL_TEXTURE_2D ? s.bound2D : s.boundRect;
    if (!bound.is(texture)) {
        glBindTexture(target, texture);
        bound.set(texture);
    }
}

void cacheNoTexture() {
    setEnabledTarget(0);
}

void cachePointSize(float size) {
    if (!s.pointSize.is(size)) {
        glPointSize(size);
        s.pointSize.set(size);
    }
}

void cacheBlend(bool enabled, GLenum source, GLenum destination) {
    const Blend wanted = {enabled, source, destination};
    if (s.blend.is(wanted)) {
        return;
    }
    batchDraw();
    if (!enabled) {
        glDisable(GL_BLEND);
    } else {
        if (!s.blend.known || !s.blend.value.enabled) {
            glEnable(GL_BLEND);
        }
        if (!s.blend.known || !s.blend.value.enabled || s.blend.value.source != source ||
            s.blend.value.destination != destination) {
            glBlendFunc(source, destination);
        }
    }
    s.blend.set(wanted);
}

void cacheProgram(uint32_t program) {
    if (s.program.is(program)) {
        return;
    }
    batchDraw();
    glUseProgramObjectARB(static_cast<GLhandleARB>(program));
    s.program.set(program);
}

void forgetTextures() {
    s.enabledTarget = {};
    s.bound2D = {};
    s.boundRect = {};
    s.unit0Active = {};
}

void forgetProgram() {
    s.program = {};
}

// The mode outlives the context: a game may choose it before start-up.
void batchInit() {
    s.draws = 0;
    s.count = 0;
    forgetAll();
}

void batchDeInit() {
    rynGraphicsFlush();
    s.vertices = std::vector<Vertex>();
    s.colors = std::vector<rynColor>();
    forgetAll();
}

} // namespace ryn::graphics

extern "C" {

void rynGraphicsSetBatching(bool enabled) {
    if (enabled == s.batching) {
        return;
    }
    if (!enabled) {
        rynGraphicsFlush();
    } else {
        forgetAll();
    }
    s.batching = enabled;
}

bool rynGraphicsIsBatching(void) {
    return s.batching;
}

void rynGraphicsFlush(void) {
    if (!s.batching) {
        return;
    }
    ryn::graphics::batchDraw();
    // The state every default-mode call leaves behind.
    setEnabledTarget(0);
    setArrays(false);
    setColorArray(false);
    if (s.color.known) {
        const rynColor& c = s.color.value;
        glColor4f(c.red, c.green, c.blue, c.alpha);
        // Mesa holds a current colour set outside begin/end until the next
        // draw or query; a game's glPopAttrib before either would lose to it.
        GLfloat committed[4];
        glGetFloatv(GL_CURRENT_COLOR, committed);
    }
    if (s.pointSizeLeft.known) {
        ryn::graphics::cachePointSize(s.pointSizeLeft.value);
    }
    if (s.lineWidthLeft.known) {
        setLineWidth(s.lineWidthLeft.value);
    }
    forgetAll();
}

uint64_t rynTestingGraphicsGetDrawCount(void) {
    return s.draws;
}

void rynTestingGraphicsSetBatchLimit(int vertices) {
    ryn::graphics::batchDraw();
    s.limit = vertices > 0 ? vertices : kCapacity;
}

} // extern "C"
