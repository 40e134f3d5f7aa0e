// The post-process programs compile and link through the ARB shader objects
// the engine uses, and each turns a picture on texture unit 0 into what its
// name says, with no uniform set.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rsc_reader.h"

namespace {

// Returns the whole file as text. A file that cannot be opened gives an empty string, which
// build() reports.
std::string source(const char* name) {
    std::ifstream in(rscTest::resolve(name));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Rgb {
    int r, g, b;
};

// What each program makes of one flat colour.
struct Case {
    const char* file;
    // A plain function pointer is enough, since the table's lambdas capture nothing.
    Rgb (*expected)(Rgb in);
};

// The three channels differ, so a program that swaps or drops one cannot pass by luck.
const Rgb kInput{200, 100, 50};

const Case kCases[] = {
    {"GLSLScript/grayscale.frag",
     [](Rgb c) {
         // For kInput: 59.8 + 58.7 + 5.7 = 124.2, so all three channels become 124.
         int y = int(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
         return Rgb{y, y, y};
     }},
    {"GLSLScript/sharpen.frag", [](Rgb c) { return c; }},     // flat: nothing to sharpen
    {"GLSLScript/diognalblur.frag", [](Rgb c) { return c; }}, // flat: nothing to smear
    {"GLSLScript/inverted.frag",
     [](Rgb c) {
         // kInput becomes 55, 155, 205.
         return Rgb{255 - c.r, 255 - c.g, 255 - c.b};
     }},
    {"GLSLScript/emboss.frag",
     [](Rgb) {
         return Rgb{128, 128, 128};
     }}, // flat relief
    {"GLSLScript/multiplier.frag",
     [](Rgb c) {
         auto m = [](int v) {
             // For kInput, 200 gives 1.35 and is capped to 255, 100 gives 0.338 and so 86, and 50
             // gives 0.085 and so 22.
             double x = v / 255.0;
             return int(std::lround(std::min(1.0, x * x * 2.2) * 255));
         };
         return Rgb{m(c.r), m(c.g), m(c.b)};
     }},
    {"GLSLScript/shockwave.frag", [](Rgb c) { return c; }}, // the middle lies inside the ring
};

// A GL context on the test display, and a way to draw a picture through a
// program into an off-screen target as the game draws its scene.
class GlContext : public ::testing::Test {
  protected:
    // Runs once per suite, so the tests of a suite share one window and context, while textures
    // and programs belong to a single test.
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The window may be tiny and hidden because draw() renders into a texture of its own size.
        window = SDL_CreateWindow("shaders", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        // Must be set before glewInit, which in turn needs the context created above to be
        // current.
        glewExperimental = GL_TRUE;
        ASSERT_EQ(glewInit(), GLenum(GLEW_OK));
        ASSERT_TRUE(GLEW_ARB_shader_objects && GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader);
        ASSERT_TRUE(GLEW_EXT_framebuffer_object);
    }

    static void TearDownTestSuite() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }

    void TearDown() override {
        // Handles are recorded as soon as they are created, so this also frees what a test that
        // stopped halfway left behind. A shader still attached to a program goes away with that
        // program.
        for (GLhandleARB h : objects) {
            glDeleteObjectARB(h);
        }
        if (framebuffer != 0) {
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            glDeleteFramebuffersEXT(1, &framebuffer);
        }
        glDeleteTextures(GLsizei(textures.size()), textures.data());
    }

    // Compiles one shader; empty log on success.
    GLhandleARB compile(GLenum type, const std::string& text, std::string& log) {
        GLhandleARB shader = glCreateShaderObjectARB(type);
        objects.push_back(shader);
        const GLcharARB* src = text.c_str();
        glShaderSourceARB(shader, 1, &src, nullptr);
        glCompileShaderARB(shader);
        GLint ok = 0;
        glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &ok);
        // Only a failed compile fills the log; warnings from a successful one are dropped.
        log = ok ? "" : infoLog(shader);
        return shader;
    }

    static std::string infoLog(GLhandleARB object) {
        GLint length = 0;
        glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
        // At least one character is kept, even when the driver has no message. A failed compile
        // therefore never yields an empty log, which build() would take for success.
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetInfoLogARB(object, length, nullptr, log.data());
        return log;
    }

    // fixed.vert with the fragment file, linked; 0 after a reported failure.
    GLhandleARB build(const char* fragmentFile) {
        // The checks here are EXPECT because ASSERT returns without a value and cannot be used in
        // a function that returns one. Callers must test the result for 0.
        std::string vertexText = source("GLSLScript/fixed.vert");
        std::string fragmentText = source(fragmentFile);
        EXPECT_FALSE(vertexText.empty());
        EXPECT_FALSE(fragmentText.empty()) << fragmentFile;
        std::string log;
        GLhandleARB vs = compile(GL_VERTEX_SHADER_ARB, vertexText, log);
        EXPECT_TRUE(log.empty()) << "fixed.vert: " << log;
        GLhandleARB fs = compile(GL_FRAGMENT_SHADER_ARB, fragmentText, log);
        EXPECT_TRUE(log.empty()) << fragmentFile << ": " << log;
        GLhandleARB program = glCreateProgramObjectARB();
        objects.push_back(program);
        glAttachObjectARB(program, vs);
        glAttachObjectARB(program, fs);
        glLinkProgramARB(program);
        GLint linked = 0;
        glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        EXPECT_TRUE(linked) << fragmentFile << ": " << infoLog(program);
        return linked ? program : 0;
    }

    // A picture on texture unit 0: column x of a w x h picture has colour
    // colour(x), like the game's 1024 x 512 scene target.
    GLuint picture(int w, int h, Rgb (*colour)(int x, int w)) {
        std::vector<unsigned char> pixels(size_t(w) * h * 3);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                Rgb c = colour(x, w);
                unsigned char* p = &pixels[(size_t(y) * w + x) * 3];
                p[0] = (unsigned char)c.r;
                p[1] = (unsigned char)c.g;
                p[2] = (unsigned char)c.b;
            }
        }
        GLuint t = 0;
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glGenTextures(1, &t);
        textures.push_back(t);
        glBindTexture(GL_TEXTURE_2D, t);
        // The rows are packed without padding. With the default alignment of 4, a picture 5 wide
        // would be read as 16 bytes per row instead of 15.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The default minifying filter wants mipmaps; with only level 0 uploaded, the texture
        // would be incomplete and not sample properly.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Lookups beyond the border repeat the edge texel instead of wrapping round to the
        // opposite side.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return t;
    }

    // Draws the picture over a w x h target through the program (white, no
    // blending, no uniform set) and reads the target back, bottom row first.
    std::vector<unsigned char> draw(GLhandleARB program, GLuint pic, int w, int h) {
        // Each call gets a new target texture, while the framebuffer object is made once per test
        // and attached to the latest target.
        GLuint target = 0;
        glGenTextures(1, &target);
        textures.push_back(target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (framebuffer == 0) {
            glGenFramebuffersEXT(1, &framebuffer);
        }
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  target, 0);
        EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT),
                  GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Maps the unit square onto the whole viewport, so the quad below covers every pixel and
        // its texture coordinates equal its positions.
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        // Creating the target left it bound to this unit, so the picture has to be bound again
        // before drawing.
        glBindTexture(GL_TEXTURE_2D, pic);
        glUseProgramObjectARB(program);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(0, 1);
        glEnd();
        glUseProgramObjectARB(0);
        glDisable(GL_TEXTURE_2D);
        glFinish();
        // The error flag stays set until read, so this also catches errors from building the
        // program or uploading the picture.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        std::vector<unsigned char> out(size_t(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    static SDL_Window* window;
    static SDL_GLContext context;
    // Everything the helpers create for the current test, released in TearDown().
    std::vector<GLhandleARB> objects;
    std::vector<GLuint> textures;
    GLuint framebuffer = 0;
};

SDL_Window* GlContext::window = nullptr;
SDL_GLContext GlContext::context = nullptr;

class Shaders : public GlContext, public ::testing::WithParamInterface<Case> {};

TEST_P(Shaders, CompileLinkAndReadThePictureFromUnitZero) {
    const Case& c = GetParam();
    GLhandleARB program = build(c.file);
    ASSERT_NE(program, 0u);
    GLuint pic = picture(8, 8, [](int, int) { return kInput; });
    // Target and picture sizes may differ because the picture is one flat colour.
    const int size = 16;
    std::vector<unsigned char> out = draw(program, pic, size, size);
    // The pixel at column 8, row 8 of the target, at byte (8 * 16 + 8) * 4 = 544.
    const unsigned char* px = &out[(size_t(size / 2) * size + size / 2) * 4];
    Rgb want = c.expected(kInput);
    // The tolerance of 3 levels leaves room for rounding in the shader and in 8-bit storage.
    EXPECT_NEAR(px[0], want.r, 3) << c.file;
    EXPECT_NEAR(px[1], want.g, 3) << c.file;
    EXPECT_NEAR(px[2], want.b, 3) << c.file;
}

// GoogleTest finds this overload by the argument's type and prints the file name instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file;
}

// The neighbourhood programs look one texel (of the 1024 x 512 scene) aside:
// across an upright edge from dark to light they change the columns next to
// it and leave flat parts alone.
TEST_F(GlContext, NeighbourhoodProgramsSeeTheNextTexel) {
    // Target and picture have the same size, so each pixel samples the centre of one texel and
    // linear filtering blends in no neighbour by itself.
    const int w = 1024, h = 512;
    // Columns 0 to 511 are dark and 512 to 1023 light.
    GLuint edge = picture(w, h, [](int x, int width) {
        return x < width / 2 ? Rgb{60, 60, 60} : Rgb{180, 180, 180};
    });
    struct {
        const char* file;
        // Red value expected far from the edge on the dark side: the input 60, or 128 for the flat
        // relief.
        int flatLeft;
    } programs[] = {{"GLSLScript/sharpen.frag", 60},
                    {"GLSLScript/emboss.frag", 128},
                    {"GLSLScript/diognalblur.frag", 60}};
    for (const auto& p : programs) {
        GLhandleARB program = build(p.file);
        ASSERT_NE(program, 0u);
        std::vector<unsigned char> out = draw(program, edge, w, h);
        // Red of column x in the middle row; the rows are all alike.
        auto red = [&](int x) { return int(out[(size_t(h / 2) * w + x) * 4]); };
        EXPECT_NEAR(red(100), p.flatLeft, 3) << p.file << ": flat part changed";
        bool changed = false;
        // Looks at columns 509 to 514, three on each side of the edge.
        for (int x = w / 2 - 3; x < w / 2 + 3; x++) {
            int plain = x < w / 2 ? 60 : 180;
            // The relief is 128 on both sides when flat; the other programs keep each side's own
            // value.
            int flat = p.flatLeft == 128 ? 128 : plain;
            // One column off by more than 10 is enough, well above the tolerance of 3 for flat
            // parts.
            changed = changed || std::abs(red(x) - flat) > 10;
        }
        EXPECT_TRUE(changed) << p.file << ": the edge looks the same as a flat part";
    }
}

// Turns "GLSLScript/grayscale.frag" into "grayscale", since test names may hold only letters,
// digits and underscores and must be unique in the suite.
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.file;
    n = n.substr(n.find('/') + 1);
    return n.substr(0, n.find('.'));
}

INSTANTIATE_TEST_SUITE_P(PostProcess, Shaders, ::testing::ValuesIn(kCases), nameOf);

} // namespace
