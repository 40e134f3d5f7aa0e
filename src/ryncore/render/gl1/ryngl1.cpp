// The gl1 back-end: fixed-function GL on a compatibility context. Runs are
// client vertex arrays drawn with glDrawArrays; the matrices, the current
// colour, the point size and the line width are GL's own, so a game may mix
// its own GL calls in anywhere in the default mode.
#include <GL/glew.h>

#include "ryncore/render/gl1/ryngl1_internal.h"
#include "ryncore/render/rynbackend_internal.h"

namespace {

using ryn::render::Kind;
using ryn::render::Left;
using ryn::render::Run;
using ryn::render::Vertex;

GLenum modeOf(Kind kind) {
    switch (kind) {
    case Kind::Quads:
        return GL_QUADS;
    case Kind::Triangles:
        return GL_TRIANGLES;
    case Kind::Lines:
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

// What GL holds, as far as the cache knows.
struct State {
    Known<GLenum> enabledTarget; // 0: no texture target enabled
    Known<GLuint> bound2D;
    Known<GLuint> boundRect;
    Known<bool> unit0Active;
    Known<bool> pointSprite;
    Known<float> pointSize;
    Known<float> lineWidth;
    Known<Blend> blend;
    Known<uint32_t> program;
    Known<const void*> arrays; // client vertex and texture-coordinate arrays, at that address
    Known<bool> colorArray;
} state;

void forgetAll() {
    state = State();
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

void bindTexture(GLenum target, GLuint texture) {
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

void setPointSize(float size) {
    if (!state.pointSize.is(size)) {
        glPointSize(size);
        state.pointSize.set(size);
    }
}

void setLineWidth(float width) {
    if (!state.lineWidth.is(width)) {
        glLineWidth(width);
        state.lineWidth.set(width);
    }
}

void setPointSprite(bool on) {
    if (state.pointSprite.is(on)) {
        return;
    }
    if (on) {
        glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_TRUE);
        glEnable(GL_POINT_SPRITE_ARB);
    } else {
        glDisable(GL_POINT_SPRITE_ARB);
    }
    state.pointSprite.set(on);
}

void setArrays(const Vertex* vertices) {
    if (state.arrays.is(vertices)) {
        return;
    }
    if (vertices != nullptr) {
        if (!state.arrays.known || state.arrays.value == nullptr) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices->u);
    } else {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    state.arrays.set(vertices);
}

void setColorArray(const rynColor* colors) {
    if (colors != nullptr) {
        // The pointer moves with the buffer; setting it is cheap.
        glColorPointer(4, GL_FLOAT, sizeof(rynColor), colors);
    }
    if (state.colorArray.is(colors != nullptr)) {
        return;
    }
    if (colors != nullptr) {
        glEnableClientState(GL_COLOR_ARRAY);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    state.colorArray.set(colors != nullptr);
}

void draw(const Run& run, const Vertex* vertices, const rynColor* colors, const rynColor* color,
          int count, bool alone) {
    const GLenum target = run.texture.target;
    // Alone, an untextured draw leaves the game's texture targets as they are.
    if (target != 0) {
        setEnabledTarget(target);
        bindTexture(target, run.texture.name);
    } else if (!alone) {
        setEnabledTarget(0);
    }
    if (run.kind == Kind::Points || run.kind == Kind::PointSprites) {
        setPointSize(run.size);
    } else if (run.kind == Kind::Lines) {
        setLineWidth(run.size);
    }
    if (alone ? run.kind == Kind::PointSprites : run.kind == Kind::Points ||
                                                     run.kind == Kind::PointSprites) {
        setPointSprite(run.kind == Kind::PointSprites);
    }
    setArrays(vertices);
    // Alone, the game's colour array is left as it is unless this draw needs one.
    if (colors != nullptr || !alone) {
        setColorArray(colors);
    }
    if (colors == nullptr && color != nullptr) {
        glColor4f(color->red, color->green, color->blue, color->alpha);
    }
    glDrawArrays(modeOf(run.kind), 0, count);
}

void handOver(const Left& left, bool alone) {
    if (alone) {
        // Only what this call's draw turned on.
        if (state.enabledTarget.known && state.enabledTarget.value != 0) {
            glDisable(state.enabledTarget.value);
        }
        if (state.pointSprite.is(true)) {
            glDisable(GL_POINT_SPRITE_ARB);
        }
        if (state.arrays.known && state.arrays.value != nullptr) {
            setArrays(nullptr);
        }
        if (state.colorArray.is(true)) {
            setColorArray(nullptr);
        }
    } else {
        setEnabledTarget(0);
        setPointSprite(false);
        if (!state.arrays.is(nullptr)) {
            state.arrays.known = false;
            setArrays(nullptr);
        }
        setColorArray(nullptr);
    }
    if (left.color != nullptr) {
        const rynColor& c = *left.color;
        glColor4f(c.red, c.green, c.blue, c.alpha);
        // Mesa holds a current colour set outside begin/end until the next
        // draw or query; a game's glPopAttrib before either would lose to it.
        GLfloat committed[4];
        glGetFloatv(GL_CURRENT_COLOR, committed);
    }
    if (left.pointSize != nullptr) {
        setPointSize(*left.pointSize);
    }
    if (left.lineWidth != nullptr) {
        setLineWidth(*left.lineWidth);
    }
    forgetAll();
}

void setBlend(bool enabled, uint32_t source, uint32_t destination) {
    const Blend wanted = {enabled, source, destination};
    if (state.blend.is(wanted)) {
        return;
    }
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

void useProgram(uint32_t program) {
    if (!state.program.is(program)) {
        glUseProgramObjectARB(static_cast<GLhandleARB>(program));
        state.program.set(program);
    }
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

rynColor readColor() {
    GLfloat c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_CURRENT_COLOR, c);
    return rynColor{c[0], c[1], c[2], c[3]};
}

float readLineWidth() {
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    state.lineWidth.set(width);
    return width;
}

float readPointSize() {
    GLfloat size = 1.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    state.pointSize.set(size);
    return size;
}

} // namespace

namespace ryn::render {

const Backend kGl1 = {"gl1",          draw,           handOver,  setBlend,
                      useProgram,     forgetTextures, forgetProgram, readColor,
                      readLineWidth, readPointSize};

} // namespace ryn::render
