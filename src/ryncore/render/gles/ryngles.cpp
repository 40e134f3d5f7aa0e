// The gles back-end: one shader source for GL 3.3 core, GLES 3.0 and WebGL 2
// (the #version line chosen when it starts). Every run is streamed into one
// vertex buffer; quads (and the points and wide lines widened into quads)
// are drawn through one prebuilt index buffer; the projection and the
// camera's view are multiplied on the CPU and handed over as one matrix.
// Nothing here is fixed-function, so batching is always on.
#include <GL/glew.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ryncore/render/gles/ryngles_internal.h"
#include "ryncore/render/rynbackend_internal.h"

namespace {

using ryn::render::Capabilities;
using ryn::render::Kind;
using ryn::render::Left;
using ryn::render::Pixels;
using ryn::render::Run;
using ryn::render::Texture;
using ryn::render::Vertex;

// What the programs read, one vertex as it goes to the driver: position,
// texture coordinates, colour, and an offset in window pixels that widens
// points and lines on the screen whatever the matrix.
struct GpuVertex {
    // In the units of the matrix, not yet projected; the vertex program does that.
    float x, y;
    float u, v;
    // Bytes rather than floats keep a vertex at 28 bytes: 8 for position, 8 for texture
    // coordinates, 4 for colour, 8 for offset.
    uint8_t r, g, b, a;
    float ox, oy;
};

// The attribute slots of the built-in programs, bound by name in a game's.
enum Attribute : GLuint { kPosition = 0, kTexcoord = 1, kColor = 2, kOffset = 3 };

// How the fragment program samples: untextured, a colour picture, coverage.
enum Sampling : int { kUntextured = 0, kPicture = 1, kCoverage = 2 };

// Has no #version line of its own, since versioned() puts one in front. The offset is multiplied
// by w so that the later divide by w cancels it and the shift stays fixed in pixels. With a
// viewport 800 wide, ryn_PixelSize.x is 2/800, so an offset of 4 moves the corner 0.01 in clip
// units, which is 4 pixels.
const char* const kVertexSource = R"(
in vec2 ryn_Position;
in vec2 ryn_TexCoord;
in vec4 ryn_Color;
in vec2 ryn_Offset;
uniform mat4 ryn_Matrix;
uniform vec2 ryn_PixelSize;
out vec2 ryn_texCoord;
out vec4 ryn_color;
void main() {
    gl_Position = ryn_Matrix * vec4(ryn_Position, 0.0, 1.0);
    gl_Position.xy += ryn_Offset * ryn_PixelSize * gl_Position.w;
    ryn_texCoord = ryn_TexCoord;
    ryn_color = ryn_Color;
}
)";

// The numbers tested here must match Sampling. Coverage sits in the red channel and scales all
// four colour channels, alpha included: red (1, 0, 0, 1) at coverage 0.5 comes out as (0.5, 0, 0,
// 0.5).
const char* const kFragmentSource = R"(
in vec2 ryn_texCoord;
in vec4 ryn_color;
uniform sampler2D ryn_Texture;
uniform int ryn_Sampling;
out vec4 ryn_FragColor;
void main() {
    if (ryn_Sampling == 0) {
        ryn_FragColor = ryn_color;
    } else {
        vec4 t = texture(ryn_Texture, ryn_texCoord);
        ryn_FragColor = (ryn_Sampling == 2 ? t.rrrr : t) * ryn_color;
    }
}
)";

// Locations in one linked program. GL answers -1 for a name the program doesn't use, and draw()
// skips those, so a game's program may leave out what it has no need of.
struct Uniforms {
    GLint matrix = -1;
    GLint pixelSize = -1;
    GLint texture = -1;
    GLint sampling = -1;
};

// Everything the back-end remembers between calls. start() replaces it whole, so a new field needs
// a default that is right for a fresh context.
struct State {
    bool es = false;
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    size_t indexQuads = 0; // quads the index buffer holds
    GLuint builtIn = 0;
    // A game's program in use, or 0 for the built-in one.
    GLuint program = 0;
    // Filled by uniformsOf() the first time a program draws, so later draws needn't ask the driver
    // by name.
    std::unordered_map<GLuint, Uniforms> uniforms;
    std::unordered_set<GLuint> coverage; // textures that hold coverage
    // Scratch for draw(), kept here so that its memory is reused from run to run.
    std::vector<GpuVertex> out;

    // All three are column-major, as GL takes them. matrix is projection times view and goes stale
    // unless updateMatrix() follows a change to either.
    float projection[16] = {};
    float view[16] = {};
    float matrix[16] = {};
    // Kept at 1 or more, because draw() divides by both sizes.
    int viewportWidth = 1;
    int viewportHeight = 1;
    int windowWidth = 1;
    int windowHeight = 1;
    std::vector<GLint> savedViewports; // for the window, under render targets

    // What the game's calls left: no such state in GL here.
    rynColor color = {1.0f, 1.0f, 1.0f, 1.0f};
    // Kept to be read back; draw() takes its width and point size from the run instead.
    float lineWidth = 1.0f;
    float pointSize = 1.0f;
} state;

void identity(float* m) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// The element at row r, column c is at c * 4 + r. out must be neither a nor b: it is written while
// both are still being read.
void multiply(const float* a, const float* b, float* out) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + r] * b[c * 4 + k];
            }
            out[c * 4 + r] = sum;
        }
    }
}

// The view is on the right, so a vertex goes through the view first and the projection after.
void updateMatrix() {
    multiply(state.projection, state.view, state.matrix);
}

// The version line has to come before any other statement in a shader, so everything else is
// appended to it. state.es must be settled before the first call.
std::string versioned(const char* source, bool fragment) {
    std::string text = state.es ? "#version 300 es\n" : "#version 330 core\n";
    // GLSL ES gives floats no default precision in fragment programs, and without this line their
    // float declarations wouldn't compile.
    if (fragment && state.es) {
        text += "precision mediump float;\n";
    }
    return text + source;
}

// A failure is reported on stderr and the shader is returned all the same; linking it then fails
// and is reported by link(). The name serves the message alone.
GLuint compile(GLenum kind, const std::string& source, const char* name) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "%s shader \"%s\" did not compile:\n%s\n",
                     kind == GL_VERTEX_SHADER ? "Vertex" : "Fragment", name, log);
        std::fflush(stderr);
    }
    return shader;
}

// Takes over both shaders: the caller must not use them afterwards. A failed link is reported, and
// the program's name is returned even then.
GLuint link(GLuint vertex, GLuint fragment, const char* vertexName, const char* fragmentName) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they must come before it. Fixed slots let one
    // vertex array serve every program linked here; a name that a program doesn't declare is
    // ignored.
    glBindAttribLocation(program, kPosition, "ryn_Position");
    glBindAttribLocation(program, kTexcoord, "ryn_TexCoord");
    glBindAttribLocation(program, kColor, "ryn_Color");
    glBindAttribLocation(program, kOffset, "ryn_Offset");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "GLSL program of \"%s\" and \"%s\" did not link:\n%s\n", vertexName,
                     fragmentName, log);
        std::fflush(stderr);
    }
    // The shaders are still attached, so GL only marks them now and frees them when the program
    // itself goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// Locations are fixed once a program is linked, so one look-up is enough. The reference stays good
// while other programs are added, since an unordered_map doesn't move its elements when it grows.
const Uniforms& uniformsOf(GLuint program) {
    auto it = state.uniforms.find(program);
    if (it == state.uniforms.end()) {
        Uniforms u;
        u.matrix = glGetUniformLocation(program, "ryn_Matrix");
        u.pixelSize = glGetUniformLocation(program, "ryn_PixelSize");
        u.texture = glGetUniformLocation(program, "ryn_Texture");
        u.sampling = glGetUniformLocation(program, "ryn_Sampling");
        it = state.uniforms.emplace(program, u).first;
    }
    return it->second;
}

// Grows the index buffer when a run has more quads than any before it, and never shrinks it. Call
// it with state.vao bound, because the element buffer binding is recorded in the vertex array.
void ensureQuadIndices(size_t quads) {
    if (quads <= state.indexQuads) {
        return;
    }
    // Doubling keeps rebuilds rare: a run of 40000 quads takes the room from 16384 to 65536. The
    // first size still fits 16-bit indices (65536 vertices), but any growth passes that, hence
    // GLuint.
    size_t room = state.indexQuads > 0 ? state.indexQuads : 16384;
    while (room < quads) {
        room *= 2;
    }
    std::vector<GLuint> indices(room * 6);
    for (size_t q = 0; q < room; ++q) {
        const auto base = static_cast<GLuint>(q * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must go
        // round the outline. Quad 1 starts at vertex 4 and gives 4, 5, 6, 4, 6, 7.
        const GLuint quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::memcpy(&indices[q * 6], quad, sizeof quad);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    state.indexQuads = room;
}

uint8_t byteOf(float channel) {
    const float c = channel < 0.0f ? 0.0f : channel > 1.0f ? 1.0f : channel;
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

// Texture coordinates come in separately from the vertex because point sprites replace the
// vertex's own with those of the picture's corners.
GpuVertex gpuVertex(const Vertex& v, const rynColor& c, float ox, float oy, float u, float tv) {
    return GpuVertex{
        v.x, v.y, u, tv, byteOf(c.red), byteOf(c.green), byteOf(c.blue), byteOf(c.alpha), ox, oy};
}

// Where a point lands in window pixels, for widening lines across the screen.
void toPixels(const Vertex& v, float& px, float& py) {
    // The third column is skipped because z is 0. Pixels are measured from the centre of the
    // viewport, which is enough because only the difference of two points is used: x / w of 0.5 in
    // a viewport 800 wide gives 200.
    const float* m = state.matrix;
    const float x = m[0] * v.x + m[4] * v.y + m[12];
    const float y = m[1] * v.x + m[5] * v.y + m[13];
    const float w = m[3] * v.x + m[7] * v.y + m[15];
    px = (x / w) * static_cast<float>(state.viewportWidth) / 2.0f;
    py = (y / w) * static_cast<float>(state.viewportHeight) / 2.0f;
}

// Turns one run into GpuVertex records in state.out, sends matrix, pixel size and sampling to the
// program in use, then uploads and draws. It binds program, texture, vertex array and buffer
// itself each time, so it doesn't rely on what the game or another method left bound.
void draw(const Run& run, const Vertex* vertices, const rynColor* colors, const rynColor* color,
          int count, bool) {
    // Colours are chosen in this order: one for each vertex if colors is given, else the single
    // color, else the colour last left by handOver().
    const rynColor one = color != nullptr ? *color : state.color;
    auto colorAt = [&](int i) -> const rynColor& { return colors != nullptr ? colors[i] : one; };
    std::vector<GpuVertex>& out = state.out;
    out.clear();
    GLenum mode = GL_TRIANGLES;
    bool quads = false;
    switch (run.kind) {
    case Kind::Quads:
    case Kind::Triangles:
        // Quads must come as four vertices each, in order round the outline. Triangles need no
        // indices and go to glDrawArrays as they are.
        quads = run.kind == Kind::Quads;
        for (int i = 0; i < count; ++i) {
            out.push_back(gpuVertex(vertices[i], colorAt(i), 0, 0, vertices[i].u, vertices[i].v));
        }
        break;
    case Kind::Points:
    case Kind::PointSprites: {
        // Screen-aligned squares of the point size; sprites take the whole
        // picture, its top row at the top, as GL's point sprites do.
        quads = true;
        const float h = run.size / 2.0f;
        // Each row is offset x, offset y, u, v. Offsets grow upwards while v is 0 at the picture's
        // top row, so the upper corners take v = 0. A size of 8 gives corners 4 pixels either side
        // of the point.
        const float corners[4][4] = {{-h, -h, 0, 1}, {h, -h, 1, 1}, {h, h, 1, 0}, {-h, h, 0, 0}};
        for (int i = 0; i < count; ++i) {
            for (const auto& k : corners) {
                out.push_back(gpuVertex(vertices[i], colorAt(i), k[0], k[1], k[2], k[3]));
            }
        }
        break;
    }
    case Kind::Lines: {
        // Each segment a quad of the line width across its direction on the screen.
        quads = true;
        const float h = run.size / 2.0f;
        // Vertices are taken in pairs and a last one without a partner is dropped: five vertices
        // give the segments 0-1 and 2-3.
        for (int i = 0; i + 1 < count; i += 2) {
            float ax, ay, bx, by;
            toPixels(vertices[i], ax, ay);
            toPixels(vertices[i + 1], bx, by);
            float dx = bx - ax;
            float dy = by - ay;
            const float length = std::sqrt(dx * dx + dy * dy);
            if (length > 0.0f) {
                dx /= length;
                dy /= length;
            } else {
                // Both ends fall on the same pixel position, and dividing by the length would give
                // NaN. Any unit direction will do.
                dx = 1.0f;
                dy = 0.0f;
            }
            // The direction turned a quarter turn and scaled to half the width. From (0, 0) to
            // (30, 40) the direction is (0.6, 0.8); with a width of 10 the normal is (-4, 3), so
            // the edges lie 5 pixels either side.
            const float nx = -dy * h;
            const float ny = dx * h;
            const Vertex& a = vertices[i];
            const Vertex& b = vertices[i + 1];
            // The order a+n, a-n, b-n, b+n goes round the outline, as the shared index pattern
            // needs; swapping the last two would cross the quad over itself.
            out.push_back(gpuVertex(a, colorAt(i), nx, ny, a.u, a.v));
            out.push_back(gpuVertex(a, colorAt(i), -nx, -ny, a.u, a.v));
            out.push_back(gpuVertex(b, colorAt(i + 1), -nx, -ny, b.u, b.v));
            out.push_back(gpuVertex(b, colorAt(i + 1), nx, ny, b.u, b.v));
        }
        break;
    }
    }
    // Happens with a count of 0, or with a single vertex for lines. Leaving here also leaves GL's
    // bindings as they were.
    if (out.empty()) {
        return;
    }
    const GLuint program = state.program != 0 ? state.program : state.builtIn;
    // Must come before the uniforms are set: glUniform calls act on the program in use.
    glUseProgram(program);
    const Uniforms& u = uniformsOf(program);
    // Sent with every draw, because uniform values belong to each program and the matrix may have
    // changed since this one last drew.
    if (u.matrix >= 0) {
        glUniformMatrix4fv(u.matrix, 1, GL_FALSE, state.matrix);
    }
    if (u.pixelSize >= 0) {
        // Clip space is 2 units across, so this is the size of one pixel in it, for the viewport
        // now in use.
        glUniform2f(u.pixelSize, 2.0f / static_cast<float>(state.viewportWidth),
                    2.0f / static_cast<float>(state.viewportHeight));
    }
    // No texture (a frame that was never read) draws in the colour alone, as
    // fixed-function GL does with an incomplete texture.
    const bool textured = run.texture.target != 0 && run.texture.name != 0;
    if (u.sampling >= 0) {
        // Coverage is looked up by texture name, as createTexture() noted it; the run itself
        // carries no pixel format to this point.
        glUniform1i(u.sampling, !textured                                ? kUntextured
                                : state.coverage.count(run.texture.name) ? kCoverage
                                                                         : kPicture);
    }
    if (u.texture >= 0) {
        // The sampler takes a texture unit's number, not a texture's name; 0 matches the
        // GL_TEXTURE0 made active below.
        glUniform1i(u.texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textured ? run.texture.name : 0);
    glBindVertexArray(state.vao);
    glBindBuffer(GL_ARRAY_BUFFER, state.vertexBuffer);
    // Replaces the whole store rather than writing into it, so the driver can give fresh memory
    // while earlier draws still read the old. The attribute pointers refer to the buffer by name
    // and stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out.size() * sizeof(GpuVertex)),
                 out.data(), GL_STREAM_DRAW);
    if (quads) {
        // Four vertices make one quad and six indices: 12 vertices are 3 quads and 18 indices. It
        // comes after glBindVertexArray so that a rebuilt index buffer is bound into state.vao.
        ensureQuadIndices(out.size() / 4);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indexBuffer);
        glDrawElements(mode, static_cast<GLsizei>(out.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(mode, 0, static_cast<GLsizei>(out.size()));
    }
}

// Takes over the values the game's calls left, for later draws and for the read functions. A null
// member means no change, so the former value stands.
void handOver(const Left& left, bool) {
    if (left.color != nullptr) {
        state.color = *left.color;
    }
    if (left.pointSize != nullptr) {
        state.pointSize = *left.pointSize;
    }
    if (left.lineWidth != nullptr) {
        state.lineWidth = *left.lineWidth;
    }
    // The game may bind anything between draws: the next draw binds again.
    glBindVertexArray(0);
}

// The factors are GL's own values and go straight to glBlendFunc. With blending off they are
// ignored, and GL keeps the former ones.
void setBlend(bool enabled, uint32_t source, uint32_t destination) {
    if (enabled) {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
    } else {
        glDisable(GL_BLEND);
    }
}

// Only records the choice: draw() and the uniform setters bind it when they need it. 0 goes back
// to the built-in program.
void useProgram(uint32_t program) {
    state.program = program;
}

// For the table's forgetTextures and forgetProgram: draw() binds texture and program every time,
// so there is no remembered binding to drop.
void nothing() {}

// Answers from state, without asking the driver, so it shows what the last handOver() brought.
rynColor readColor() {
    return state.color;
}

float readLineWidth() {
    return state.lineWidth;
}

float readPointSize() {
    return state.pointSize;
}

// ---- Start-up and the frame ---------------------------------------------------

bool start(Capabilities& provided) {
    // Has GLEW load entry points even when the extension string doesn't list them, as happens in
    // core contexts. It must be set before glewInit().
    glewExperimental = GL_TRUE;
    glewInit();
    // glewInit asks for the extension string the old way; a core context
    // answers that with an error nobody should see later.
    while (glGetError() != GL_NO_ERROR) {
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The result of glewInit() isn't consulted; the entry points themselves show whether the
    // context can do the work. A null version string means that no context is current.
    if (version == nullptr || glCreateShader == nullptr || glGenVertexArrays == nullptr ||
        glBindBufferBase == nullptr) {
        std::fprintf(stderr,
                     "The gles renderer needs OpenGL 3.3 or OpenGL ES 3.0 (%s): no shaders, "
                     "vertex arrays or buffers.\n",
                     version != nullptr ? version : "no context");
        std::fflush(stderr);
        return false;
    }
    // Drops all GL names from an earlier start without deleting them. The matrices become all
    // zeros, so the identities below are needed before anything can be drawn.
    state = State();
    // OpenGL ES puts these words in its version string. This has to be known before the built-in
    // sources go through versioned().
    state.es = std::strstr(version, "OpenGL ES") != nullptr;
    identity(state.projection);
    identity(state.view);
    updateMatrix();

    const GLuint vertex = compile(GL_VERTEX_SHADER, versioned(kVertexSource, false), "built-in");
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, versioned(kFragmentSource, true), "built-in");
    state.builtIn = link(vertex, fragment, "built-in", "built-in");

    glGenVertexArrays(1, &state.vao);
    glGenBuffers(1, &state.vertexBuffer);
    glGenBuffers(1, &state.indexBuffer);
    glBindVertexArray(state.vao);
    // glVertexAttribPointer records the buffer bound at that moment, so the vertex buffer must be
    // bound before the attributes are described. The vertex array keeps it all, and draw() only
    // has to bind that.
    glBindBuffer(GL_ARRAY_BUFFER, state.vertexBuffer);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          at(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(kTexcoord);
    glVertexAttribPointer(kTexcoord, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          at(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE scales the bytes to 0 to 1, so 255 reaches the program as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          at(offsetof(GpuVertex, r)));
    glEnableVertexAttribArray(kOffset);
    glVertexAttribPointer(kOffset, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          at(offsetof(GpuVertex, ox)));
    glBindVertexArray(0);

    // Everything a game checks for is here, drawn this back-end's way.
    provided.glsl = true;
    provided.rectangleTextures = true;
    provided.pointSprites = true;
    provided.framebuffers = true;
    return true;
}

// GL is given the sizes as they come, while the kept ones are raised to at least 1 for the
// divisions in draw().
void setViewport(int width, int height) {
    state.windowWidth = state.viewportWidth = width > 0 ? width : 1;
    state.windowHeight = state.viewportHeight = height > 0 ? height : 1;
    glViewport(0, 0, width, height);
}

// Maps 0 to width and 0 to height onto -1 to 1, with the origin at the bottom left: for a width of
// 800, x = 200 gives 200 * 2 / 800 - 1 = -0.5. It also resets the view, so setView() must come
// after it.
void setProjection(float width, float height) {
    identity(state.projection);
    state.projection[0] = 2.0f / width;
    state.projection[5] = 2.0f / height;
    state.projection[10] = -1.0f;
    state.projection[12] = -1.0f;
    state.projection[13] = -1.0f;
    identity(state.view);
    updateMatrix();
}

// Reads 16 floats, column-major, and copies them; the caller's array needn't outlive the call.
void setView(const float* matrix) {
    std::memcpy(state.view, matrix, sizeof state.view);
    updateMatrix();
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

Texture createTexture(int width, int height, Pixels format, const void* pixels, bool) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows come without padding. At GL's default alignment of 4, an RGB row 3 pixels wide would be
    // read as 12 bytes instead of 9 and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's default minifying filter expects mipmaps; with none made here, the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == Pixels::Coverage) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Without this note draw() would treat it as a picture, and a texture with red alone would
        // colour everything red.
        state.coverage.insert(texture);
    } else if (format == Pixels::Rgb) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
    return Texture{GL_TEXTURE_2D, texture};
}

void updateTexture(Texture texture, Pixels format, int rowLength, int x, int y, int w, int h,
                   const void* picture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // picture points at the start of the whole picture, not of the changed part, and GL steps to
    // it by itself. With a row length of 256, x = 10 and y = 5, an RGBA upload starts (5 * 256 +
    // 10) * 4 = 5160 bytes in.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
    const GLenum layout = format == Pixels::Coverage ? GL_RED
                          : format == Pixels::Rgb    ? GL_RGB
                                                     : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, layout, GL_UNSIGNED_BYTE, picture);
    // These settings hold for every upload in the context; left set, they would make the next
    // createTexture() read from the wrong place.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void setTextureRepeat(Texture texture, bool repeat) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    const GLint mode = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void deleteTexture(Texture texture) {
    // GL may hand a deleted name out again. If it stayed in the set, a colour picture given that
    // name would be drawn as coverage.
    state.coverage.erase(texture.name);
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
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // 0 tells the caller that the texture can't be drawn into; it is also GL's name for the
    // window, so no real target has it.
    return complete ? framebuffer : 0;
}

// Saves the present viewport on a stack, width first and height after, for useWindow() to take
// back. The view starts afresh for the target, while the projection stays until setProjection() is
// called.
void useFramebuffer(uint32_t framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    state.savedViewports.push_back(state.viewportWidth);
    state.savedViewports.push_back(state.viewportHeight);
    state.viewportWidth = width > 0 ? width : 1;
    state.viewportHeight = height > 0 ? height : 1;
    glViewport(0, 0, width, height);
    identity(state.view);
    updateMatrix();
}

// Pops the height before the width, the reverse of how useFramebuffer() pushed them. With nothing
// saved the viewport stays as it is. The view and projection aren't restored here.
void useWindow() {
    if (state.savedViewports.size() >= 2) {
        state.viewportHeight = state.savedViewports.back();
        state.savedViewports.pop_back();
        state.viewportWidth = state.savedViewports.back();
        state.savedViewports.pop_back();
        glViewport(0, 0, state.viewportWidth, state.viewportHeight);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void deleteFramebuffer(uint32_t framebuffer) {
    const GLuint name = framebuffer;
    glDeleteFramebuffers(1, &name);
}

// ---- Programs -------------------------------------------------------------------

// A source with its own #version line passes unchanged; others get this
// context's version line (and the fragment program its precision) and the
// declarations of the renderer's inputs, so a game's program only uses them.
std::string gameSource(const char* source, bool fragment) {
    const char* at = source;
    // Sources written as raw strings often begin with a line break, so blank space is skipped
    // before looking for the version line.
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') {
        ++at;
    }
    if (std::strncmp(at, "#version", 8) == 0) {
        return source;
    }
    // ryn_Offset and ryn_PixelSize aren't declared here: a program that wants points and lines
    // widened must declare and apply them itself, or their corners fall together.
    const char* inputs = fragment ? "uniform sampler2D ryn_Texture;\n"
                                  : "in vec2 ryn_Position;\n"
                                    "in vec2 ryn_TexCoord;\n"
                                    "in vec4 ryn_Color;\n"
                                    "uniform mat4 ryn_Matrix;\n";
    return versioned(inputs, fragment) + source;
}

// The file names appear in error messages only; both sources are already text.
uint32_t createProgram(const char* vertexSource, const char* fragmentSource, const char* vertexFile,
                       const char* fragmentFile) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, gameSource(vertexSource, false), vertexFile);
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, gameSource(fragmentSource, true), fragmentFile);
    return link(vertex, fragment, vertexFile, fragmentFile);
}

// Gives -1 for a name the program doesn't use; GL silently ignores a uniform set at -1, so callers
// may pass it on.
int uniformLocation(uint32_t program, const char* name) {
    return glGetUniformLocation(program, name);
}

void setUniformInt(int location, int value) {
    // draw() may have left another program bound, and glUniform1i writes to the one in use, so the
    // game's program is bound first.
    if (state.program != 0) {
        glUseProgram(state.program);
    }
    glUniform1i(location, value);
}

void setUniformFloats(int location, int count, const float* v) {
    if (state.program != 0) {
        glUseProgram(state.program);
    }
    switch (count) {
    case 1:
        glUniform1f(location, v[0]);
        break;
    case 2:
        glUniform2f(location, v[0], v[1]);
        break;
    // Any count other than 1 or 2 reads four floats, so v must hold that many.
    default:
        glUniform4f(location, v[0], v[1], v[2], v[3]);
        break;
    }
}

// ---- Screen capture ---------------------------------------------------------------

// GLES reads RGBA only; the alpha goes.
void readPixels(int width, int height, uint8_t* out) {
    // Sizes are widened before multiplying so that a large picture doesn't overflow int. out needs
    // width * height * 3 bytes, and its first row is the bottom one, as GL reads upwards.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
        // Pixel i moves from byte i * 4 to byte i * 3: pixel 2 is read at 8 and written at 6,
        // leaving its fourth byte behind.
        std::memcpy(out + i * 3, &rgba[i * 4], 3);
    }
}

} // namespace

namespace ryn::render {

// Built once by a lambda that runs at start-up, before any context is needed: it stores function
// pointers and constants and calls no GL. Members not set here keep the zero or default that b{}
// gives them.
const Backend kGles = [] {
    Backend b{};
    b.name = "gles";
    b.gathersAlways = true;
    // The same target that createTexture() returns, whatever the picture's size.
    b.otherSizes = GL_TEXTURE_2D;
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
    b.forgetTextures = nothing;
    b.forgetProgram = nothing;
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
