// The gl1 back-end: fixed-function GL on a compatibility context. Runs are
// client vertex arrays drawn with glDrawArrays; the matrices, the current
// colour, the point size and the line width are GL's own, so a game may mix
// its own GL calls in anywhere in the default mode.
#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ryncore/render/gl1/ryngl1_internal.h"
#include "ryncore/render/rynbackend_internal.h"

namespace {

using ryn::render::Capabilities;
using ryn::render::Kind;
using ryn::render::Left;
using ryn::render::Pixels;
using ryn::render::Run;
using ryn::render::Texture;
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
    // Alone, the draw enables its own target and leaves the game's others as
    // they are (an untextured draw touches none).
    if (target != 0) {
        if (alone) {
            glEnable(target);
            state.enabledTarget.set(target);
        } else {
            setEnabledTarget(target);
        }
        bindTexture(target, run.texture.name);
    } else if (!alone) {
        setEnabledTarget(0);
    }
    if (run.kind == Kind::Points || run.kind == Kind::PointSprites) {
        setPointSize(run.size);
    } else if (run.kind == Kind::Lines) {
        setLineWidth(run.size);
    }
    // Gathered, point sprites stay on for point-sprite runs only: left on,
    // llvmpipe drew the next textured quads in one texel's colour.
    if (!alone || run.kind == Kind::PointSprites) {
        setPointSprite(run.kind == Kind::PointSprites);
    }
    if (alone) {
        // One call's few vertices: immediate mode sets no client-array state
        // (switching it on and off around every call costs more than this).
        // Point sprites take their coordinates from the point.
        const bool coordinates = target != 0 && run.kind != Kind::PointSprites;
        glBegin(modeOf(run.kind));
        for (int i = 0; i < count; ++i) {
            if (colors != nullptr) {
                glColor4f(colors[i].red, colors[i].green, colors[i].blue, colors[i].alpha);
            }
            if (coordinates) {
                glTexCoord2f(vertices[i].u, vertices[i].v);
            }
            glVertex2f(vertices[i].x, vertices[i].y);
        }
        glEnd();
        return;
    }
    setArrays(vertices);
    setColorArray(colors);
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

// ---- Start-up and the frame ---------------------------------------------------

// The compatibility profile has everything this back-end calls; the
// capabilities only tell a game what else it may use.
bool start(Capabilities& provided) {
    glewInit();
    provided.glsl = GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader;
    provided.rectangleTextures = GLEW_ARB_texture_rectangle;
    provided.pointSprites = GLEW_ARB_point_sprite;
    provided.framebuffers = GLEW_EXT_framebuffer_object;
    forgetAll();
    return true;
}

void setViewport(int width, int height) {
    glViewport(0, 0, width, height);
}

void setProjection(float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setView(const float* matrix) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLoadMatrixf(matrix);
}

void setClearColor(const rynColor& c) {
    glClearColor(c.red, c.green, c.blue, c.alpha);
}

void clear() {
    glClear(GL_COLOR_BUFFER_BIT);
}

void finish() {
    glFinish();
}

// ---- Textures -------------------------------------------------------------------

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

Texture createTexture(int width, int height, Pixels format, const void* pixels, bool anySize) {
    const GLenum target = anySize || (isPowerOfTwo(width) && isPowerOfTwo(height))
                              ? GL_TEXTURE_2D
                              : GL_TEXTURE_RECTANGLE_ARB;
    // The bind below is not the cache's.
    forgetTextures();
    if (format == Pixels::Coverage) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    }
    // Pictures leave rows unpadded set, as they always have.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    glTexParameterf(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == Pixels::Coverage) {
        // Intensity: every channel, alpha included, is the coverage.
        glTexImage2D(target, 0, GL_INTENSITY8, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                     pixels);
        glPopClientAttrib();
    } else {
        const GLenum layout = format == Pixels::Rgb ? GL_RGB : GL_RGBA;
        glTexImage2D(target, 0, static_cast<GLint>(layout), width, height, 0, layout,
                     GL_UNSIGNED_BYTE, pixels);
    }
    return Texture{target, texture};
}

void updateTexture(Texture texture, Pixels format, int rowLength, int x, int y, int w, int h,
                   const void* picture) {
    forgetTextures();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
    glBindTexture(texture.target, texture.name);
    const GLenum layout = format == Pixels::Coverage ? GL_LUMINANCE
                          : format == Pixels::Rgb    ? GL_RGB
                                                     : GL_RGBA;
    glTexSubImage2D(texture.target, 0, x, y, w, h, layout, GL_UNSIGNED_BYTE, picture);
    glPopClientAttrib();
}

void setTextureRepeat(Texture texture, bool repeat) {
    forgetTextures();
    const GLfloat mode = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(texture.target, texture.name);
    glTexParameterf(texture.target, GL_TEXTURE_WRAP_S, mode);
    glTexParameterf(texture.target, GL_TEXTURE_WRAP_T, mode);
}

void deleteTexture(Texture texture) {
    forgetTextures();
    glDeleteTextures(1, &texture.name);
}

int maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

// ---- Render targets -------------------------------------------------------------

uint32_t createFramebuffer(Texture texture) {
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, texture.target,
                              texture.name, 0);
    const bool complete =
        glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return complete ? framebuffer : 0;
}

void useFramebuffer(uint32_t framebuffer, int width, int height) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, width, height);
    // The projection stays the window's: its whole area maps onto the picture.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void useWindow() {
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void deleteFramebuffer(uint32_t framebuffer) {
    const GLuint name = framebuffer;
    glDeleteFramebuffersEXT(1, &name);
}

// ---- Programs -------------------------------------------------------------------

// The driver's info log of a shader or program object.
std::vector<char> infoLog(GLhandleARB object) {
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(object, length, &written, log.data());
    // One line end after the log, whether or not the driver ended it with one.
    for (size_t end = std::strlen(log.data()); end > 0 && log[end - 1] == '\n'; --end) {
        log[end - 1] = '\0';
    }
    return log;
}

// Compile and link errors change no result; they go to standard error so the
// game's author sees why the picture is wrong.
void reportCompile(GLhandleARB shader, const char* kind, const char* fileName) {
    GLint compiled = GL_FALSE;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled == GL_FALSE) {
        std::fprintf(stderr, "%s shader \"%s\" did not compile:\n%s\n", kind, fileName,
                     infoLog(shader).data());
        std::fflush(stderr);
    }
}

void reportLink(GLhandleARB program, const char* vertexFile, const char* fragmentFile) {
    GLint linked = GL_FALSE;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == GL_FALSE) {
        std::fprintf(stderr, "GLSL program of \"%s\" and \"%s\" did not link:\n%s\n", vertexFile,
                     fragmentFile, infoLog(program).data());
        std::fflush(stderr);
    }
}

GLhandleARB compile(GLenum kind, const char* source) {
    const GLhandleARB shader = glCreateShaderObjectARB(kind);
    const GLcharARB* text = source;
    glShaderSourceARB(shader, 1, &text, nullptr);
    glCompileShaderARB(shader);
    return shader;
}

uint32_t createProgram(const char* vertexSource, const char* fragmentSource, const char* vertexFile,
                       const char* fragmentFile) {
    const GLhandleARB vertexShader = compile(GL_VERTEX_SHADER_ARB, vertexSource);
    const GLhandleARB fragmentShader = compile(GL_FRAGMENT_SHADER_ARB, fragmentSource);
    reportCompile(vertexShader, "Vertex", vertexFile);
    reportCompile(fragmentShader, "Fragment", fragmentFile);
    const GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertexShader);
    glAttachObjectARB(program, fragmentShader);
    glLinkProgramARB(program);
    reportLink(program, vertexFile, fragmentFile);
    return static_cast<uint32_t>(program);
}

int uniformLocation(uint32_t program, const char* name) {
    // Without the shader entry points (before rynGraphicsInit, or on a driver
    // without them) no name has a location.
    return glGetUniformLocationARB != nullptr
               ? glGetUniformLocationARB(static_cast<GLhandleARB>(program), name)
               : -1;
}

void setUniformInt(int location, int value) {
    glUniform1iARB(location, value);
}

void setUniformFloats(int location, int count, const float* v) {
    switch (count) {
    case 1:
        glUniform1fARB(location, v[0]);
        break;
    case 2:
        glUniform2fARB(location, v[0], v[1]);
        break;
    default:
        glUniform4fARB(location, v[0], v[1], v[2], v[3]);
        break;
    }
}

// ---- Screen capture ---------------------------------------------------------------

void readPixels(int width, int height, uint8_t* out) {
    // Rows tightly packed, whatever alignment the game left set.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

} // namespace

namespace ryn::render {

const Backend kGl1 = [] {
    Backend b{};
    b.name = "gl1";
    b.gathersAlways = false;
    b.otherSizes = GL_TEXTURE_RECTANGLE_ARB;
    b.start = start;
    b.setViewport = setViewport;
    b.setProjection = setProjection;
    b.setView = setView;
    b.setClearColor = setClearColor;
    b.clear = clear;
    b.finish = finish;
    b.draw = draw;
    b.handOver = handOver;
    b.setBlend = setBlend;
    b.useProgram = useProgram;
    b.forgetTextures = forgetTextures;
    b.forgetProgram = forgetProgram;
    b.readColor = readColor;
    b.readLineWidth = readLineWidth;
    b.readPointSize = readPointSize;
    b.createTexture = createTexture;
    b.updateTexture = updateTexture;
    b.setTextureRepeat = setTextureRepeat;
    b.deleteTexture = deleteTexture;
    b.maxTextureSize = maxTextureSize;
    b.createFramebuffer = createFramebuffer;
    b.useFramebuffer = useFramebuffer;
    b.useWindow = useWindow;
    b.deleteFramebuffer = deleteFramebuffer;
    b.createProgram = createProgram;
    b.uniformLocation = uniformLocation;
    b.setUniformInt = setUniformInt;
    b.setUniformFloats = setUniformFloats;
    b.readPixels = readPixels;
    return b;
}();

} // namespace ryn::render
