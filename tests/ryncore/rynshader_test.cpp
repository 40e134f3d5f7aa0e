// GLSL programs: what they draw, uniforms reaching them, and their failures.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynrender_testsupport.h"
#include "testsupport.h"

namespace {

using rynTest::Pixel;
using rynTest::pixelIs;

// Windows line ends on purpose: the whole file must reach the compiler.
const char* const kVertex = "void main() {\r\n"
                            "    gl_Position = ftransform();\r\n"
                            "    gl_TexCoord[0] = gl_MultiTexCoord0;\r\n"
                            "    gl_FrontColor = gl_Color;\r\n"
                            "}\r\n";

// The weights add up to 1, so white stays 255 and no grey can overflow. Alpha is fixed at 1.0, so
// the picture's own alpha has no say in the result.
const char* const kGrayscale =
    "uniform sampler2D picture;\n"
    "void main() {\n"
    "    vec3 c = texture2D(picture, gl_TexCoord[0].xy).rgb;\n"
    "    gl_FragColor = vec4(vec3(dot(c, vec3(0.299, 0.587, 0.114))), 1.0);\n"
    "}\n";

// The same two programs in the gles back-end's dialect: its input names, and
// no #version line (the renderer adds the context's).
const char* const kVertexGles = "out vec2 uv;\n"
                                "void main() {\n"
                                "    gl_Position = ryn_Matrix * vec4(ryn_Position, 0.0, 1.0);\n"
                                "    uv = ryn_TexCoord;\n"
                                "}\n";
// The input must keep the name uv, because the link matches it with the output of kVertexGles by
// name. The colour leaves through a declared output here, not through gl_FragColor.
const char* const kGrayscaleGles =
    "in vec2 uv;\n"
    "uniform sampler2D picture;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "    vec3 c = texture(picture, uv).rgb;\n"
    "    colour = vec4(vec3(dot(c, vec3(0.299, 0.587, 0.114))), 1.0);\n"
    "}\n";

// It ignores the drawing colour, so a fill with another colour set shows at once whether this
// program or the fixed function drew it.
const char* const kMagenta = "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

// Before rynGraphicsInit every capability reads false (first in the file: the
// flags keep their start-up values after rynGraphicsDeInit).
TEST(ShaderWithoutSupport, CreationGivesMinusOneBeforeAnyFileAndActivationDoesNothing) {
    // In this style the death test's child process starts the binary afresh and runs this test
    // from its top, so the lines before EXPECT_DEATH run there as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(rynGraphicsIsSupportGLSL());
    // Neither file exists. With support present that gives 0, so -1 shows that the support check
    // comes before the files are opened.
    EXPECT_EQ(rynGraphicsCreateGLSLShader("missing.vert", "missing.frag"), -1);
    // No program 3 was ever created; the call only has to return without reaching the driver.
    rynGraphicsActiveGLSLShader(3);
    // No location can be found without the driver's shader functions.
    EXPECT_DEATH(rynGraphicsSetGLSLShaderFloatAttrb(3, "value", 1.0f),
                 rynTest::assertReport("location >= 0", "src/ryncore/rynshader"));
}

// Each test writes its shader sources to files, builds a program from them, fills the 32 x 32
// window and reads pixels back.
class ShaderTest : public rynTest::RenderTest<32, 32> {
  protected:
    // Every call overwrites the same two files, so a test can build several programs in turn. The
    // handle is returned unchecked because some tests want a broken program. A program that builds
    // is also left in use, so callers may draw straight away.
    int create(const std::string& vertex, const std::string& fragment) {
        folder_.write("shader.vert", vertex);
        folder_.write("shader.frag", fragment);
        return rynGraphicsCreateGLSLShader("shader.vert", "shader.frag");
    }
    // Covers every pixel, so a later read at any position sees this fill and nothing left from an
    // earlier one.
    void fillWindow() { rynGraphicsRenderSolidRect0(0, 0, kWidth, kHeight); }

    // Tests write files here and hand the library bare names, so the folder has to exist for as
    // long as a test creates programs.
    rynTest::ResourceFolder folder_;
};

// Three fills tell the states apart: magenta right after creation, green once 0 is made active,
// and magenta again when the old handle returns. The middle fill sets no colour, so it also shows
// that the current colour outlives a change of program.
TEST_F(ShaderTest, NewProgramIsInUseUntilZeroReturnsToFixedFunction) {
    RYN_SKIP_ON_SHADER_BACKEND(); // GLSL 1.10 against the fixed-function inputs
    const int program = create(kVertex, kMagenta);
    EXPECT_GT(program, 0);
    rynGraphicsSetColor0(0, 1, 0, 1);
    fillWindow();
    EXPECT_TRUE(pixelIs(16, 16, {255, 0, 255}));

    rynGraphicsActiveGLSLShader(0);
    fillWindow();
    EXPECT_TRUE(pixelIs(16, 16, {0, 255, 0}));

    // Making 0 active only took the program out of use; its handle must still work afterwards.
    rynGraphicsActiveGLSLShader(program);
    fillWindow();
    EXPECT_TRUE(pixelIs(16, 16, {255, 0, 255}));
}

// A scene of known colours drawn into a target, then post-processed onto the
// window, as a game does it.
TEST_F(ShaderTest, GrayscaleProgramTurnsKnownColoursIntoTheirGreys) {
    // The target has the window's size, so each of its pixels lands on one window pixel when it is
    // drawn back over the whole window.
    const int target = rynGraphicsCreateRenderingTarget(32, 32, 3);
    rynGraphicsSetRenderingTarget(target);
    rynGraphicsClearRenderingTarget();
    // Each grey is the channel's weight times 255, rounded: red 0.299 * 255 = 76.2 gives 76, green
    // 149.7 gives 150 and blue 29.1 gives 29.
    const struct {
        float x, y, r, g, b;
        Pixel grey;
    } quadrants[] = {
        {0, 0, 1, 0, 0, {76, 76, 76}},
        {16, 0, 0, 1, 0, {150, 150, 150}},
        {0, 16, 0, 0, 1, {29, 29, 29}},
        {16, 16, 1, 1, 1, {255, 255, 255}},
    };
    // The scene is drawn before the program is created. Creation puts the program in use, so in
    // the other order these rectangles would already go through the grey shader.
    for (const auto& q : quadrants) {
        rynGraphicsSetColor0(q.r, q.g, q.b, 1);
        rynGraphicsRenderSolidRect0(q.x, q.y, 16, 16);
    }
    // -1 sends drawing back to the window. This has to happen before the target's image is drawn,
    // or the target would be read while it is being written.
    rynGraphicsSetRenderingTarget(-1);

    const bool gles = rynTest::shaderBackendRun();
    const int program = gles ? create(kVertexGles, kGrayscaleGles) : create(kVertex, kGrayscale);
    ASSERT_GT(program, 0);
    // A sampler uniform holds a texture unit number, not an image ID; 0 is the first unit.
    rynGraphicsSetGLSLShaderIntAttrb(program, "picture", 0);
    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 1, 1, 1);
    const rynRect whole = {0, 0, kWidth, kHeight};
    rynGraphicsRenderImg0(rynGraphicsRenderingTargetGetImgID(target), &whole);
    for (const auto& q : quadrants) {
        // Adding 8 reads the middle of each 16 x 16 quadrant, away from borders where filtering
        // could mix neighbours. The green one at (16, 0) is read at (24, 8).
        EXPECT_TRUE(pixelIs(static_cast<int>(q.x) + 8, static_cast<int>(q.y) + 8, q.grey));
    }
}

// Each setter's value read back as colour: left half of the window, and right
// half for the components that do not fit in the left one.
TEST_F(ShaderTest, EachSetterSendsItsComponentsInOrder) {
    RYN_SKIP_ON_SHADER_BACKEND(); // GLSL 1.10 against the fixed-function inputs
    // left and right are GLSL expressions pasted into the fragment shader, and set sends the
    // value. The floats are multiples of 0.2 because those are whole bytes: 0.2 is 51, 0.4 is 102,
    // 0.6 is 153 and 0.8 is 204.
    const struct {
        const char* name;
        const char* type;
        const char* left;
        const char* right;
        // Takes the handle as an argument because the program does not exist until the loop has
        // built it.
        std::function<void(int)> set;
        Pixel wantLeft;
        Pixel wantRight;
    } cases[] = {
        {"int",
         "int",
         "vec4(float(value) / 255.0, 0.0, 0.0, 1.0)",
         "vec4(0.0)",
         [](int p) { rynGraphicsSetGLSLShaderIntAttrb(p, "value", 200); },
         {200, 0, 0},
         {0, 0, 0}},
        {"float",
         "float",
         "vec4(value, 0.0, 0.0, 1.0)",
         "vec4(0.0)",
         [](int p) { rynGraphicsSetGLSLShaderFloatAttrb(p, "value", 0.6f); },
         {153, 0, 0},
         {0, 0, 0}},
        {"vec2",
         "vec2",
         "vec4(value, 0.0, 1.0)",
         "vec4(0.0)",
         [](int p) {
             // The two components differ, so a swap would show as {204, 51, 0}.
             rynGraphicsSetGLSLShaderVec2Attrb(p, "value", {0.2f, 0.8f});
         },
         {51, 204, 0},
         {0, 0, 0}},
        {"point",
         "vec2",
         "vec4(value, 0.0, 1.0)",
         "vec4(0.0)",
         [](int p) {
             rynGraphicsSetGLSLShaderPointAttrb(p, "value", {0.8f, 0.4f});
         },
         {204, 102, 0},
         {0, 0, 0}},
        {"dimension",
         "vec2",
         "vec4(value, 0.0, 1.0)",
         "vec4(0.0)",
         [](int p) {
             rynGraphicsSetGLSLShaderDimensionAttrb(p, "value", {0.4f, 1.0f});
         },
         {102, 255, 0},
         {0, 0, 0}},
        {"color",
         "vec4",
         "vec4(value.xyz, 1.0)",
         "vec4(value.w, 0.0, 0.0, 1.0)",
         [](int p) {
             // The fourth component is shown as red in the right half, since pixelIs compares only
             // three channels: 0.8 becomes 204 there.
             rynGraphicsSetGLSLShaderColorAttrb(p, "value", {0.2f, 0.4f, 0.6f, 0.8f});
         },
         {51, 102, 153},
         {204, 0, 0}},
        {"rect",
         "vec4",
         "vec4(value.xyz, 1.0)",
         "vec4(value.w, 0.0, 0.0, 1.0)",
         [](int p) {
             // The values fall where those of the colour case rise, so a setter that sent the
             // fields in reverse would give {51, 102, 153} on the left.
             rynGraphicsSetGLSLShaderRectAttrb(p, "value", {0.8f, 0.6f, 0.4f, 0.2f});
         },
         {204, 153, 102},
         {51, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gl_FragCoord lies at pixel centres, so column 15 (15.5) takes the left expression and
        // column 16 (16.5) the right one.
        const std::string fragment = std::string("uniform ") + c.type +
                                     " value;\n"
                                     "void main() {\n"
                                     "    gl_FragColor = gl_FragCoord.x < 16.0 ? " +
                                     c.left + " : " + c.right + ";\n}\n";
        const int program = create(kVertex, fragment);
        ASSERT_GT(program, 0);
        // Uniform values belong to a program, so each new program needs its own call, made after
        // creation and before the fill.
        c.set(program);
        fillWindow();
        EXPECT_TRUE(pixelIs(8, 16, c.wantLeft));
        EXPECT_TRUE(pixelIs(24, 16, c.wantRight));
    }
}

// Zero, and standard error says which file, where it was looked for and why;
// a file too large to be a shader is not read.
TEST_F(ShaderTest, FileThatCannotBeOpenedGivesZeroAndIsNamed) {
    folder_.write("ok.vert", kVertex);
    folder_.write("ok.frag", kMagenta);
    // A folder needs a case of its own because on Linux fopen can succeed on one and only the
    // reading fails; the report must give the reason anyway.
    rynTest::fs::create_directories(folder_.root() / "folder.frag");
    // One byte over the cap: a comment the compiler would take.
    folder_.write("huge.vert", std::string(kVertex) + "//" +
                                   std::string(1048577 - std::strlen(kVertex) - 3, 'x') + "\n");
    // The reports name the full path, so the expected text is built from the directory the test
    // runs in.
    const std::string here = rynTest::slashed(rynTest::fs::current_path().string());
    // Each case pairs one bad file with a good one, and both positions are covered. huge.vert also
    // serves as a fragment file, so the size cap is checked for both; 1048576 is 1024 * 1024.
    const struct {
        const char* vertex;
        const char* fragment;
        std::string report;
    } cases[] = {
        {"missing.vert", "ok.frag",
         "Cannot open \"missing.vert\" (resolved to \"" + here +
             "/missing.vert\"): No such file or directory\n"},
        {"ok.vert", "missing.frag",
         "Cannot open \"missing.frag\" (resolved to \"" + here +
             "/missing.frag\"): No such file or directory\n"},
        {"ok.vert", "folder.frag",
         "Cannot open \"folder.frag\" (resolved to \"" + here +
             "/folder.frag\"): it is a folder, not a file\n"},
        {"huge.vert", "ok.frag",
         "Cannot read the shader \"huge.vert\": 1048577 bytes, more than the 1048576 a shader "
         "file may have\n"},
        {"ok.vert", "huge.vert",
         "Cannot read the shader \"huge.vert\": 1048577 bytes, more than the 1048576 a shader "
         "file may have\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(rynGraphicsCreateGLSLShader(c.vertex, c.fragment), 0) << c.fragment;
        // The whole output is compared, so one extra line, such as a compiler log after the failed
        // read, fails the case.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report);
    }
    // Nothing was put in use: drawing stays fixed-function.
    rynGraphicsSetColor0(0, 1, 0, 1);
    fillWindow();
    EXPECT_TRUE(pixelIs(16, 16, {0, 255, 0}));
}

// The compiler drops a uniform that does not affect the output, so "unused" has no location
// although it is declared. "nothing" is not declared at all. Both must end in the same report.
TEST_F(ShaderTest, InactiveUniformNameFailsTheLocationReport) {
    const int program = create(kVertex, "uniform float unused;\n"
                                        "uniform float value;\n"
                                        "void main() { gl_FragColor = vec4(value); }\n");
    // The program has to be valid, or the deaths below could come from a bad handle and not from
    // the name.
    ASSERT_GT(program, 0);
    EXPECT_DEATH(rynGraphicsSetGLSLShaderFloatAttrb(program, "unused", 1.0f),
                 rynTest::assertReport("location >= 0", "src/ryncore/rynshader"));
    EXPECT_DEATH(rynGraphicsSetGLSLShaderColorAttrb(program, "nothing", {1, 1, 1, 1}),
                 rynTest::assertReport("location >= 0", "src/ryncore/rynshader"));
}

// Creation still hands back a program; the driver's log reaches standard error.
TEST_F(ShaderTest, CompileAndLinkErrorsAreWrittenToStandardError) {
    RYN_SKIP_ON_SHADER_BACKEND(); // the driver's log names other errors there
    ::testing::internal::CaptureStderr();
    // The semicolon after vec4(1.0) is left out on purpose.
    const int broken = create(kVertex, "void main() { gl_FragColor = vec4(1.0) }\n");
    std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(broken, 0);
    EXPECT_NE(report.find("Fragment shader \"shader.frag\" did not compile:"), std::string::npos)
        << report;
    // The wording of the log differs between drivers, so only the word "error" is looked for.
    EXPECT_NE(report.find("error"), std::string::npos) << "the driver's log: " << report;

    ::testing::internal::CaptureStderr();
    // A vertex shader without main compiles, and the fault appears only at the link. That is why
    // "did not compile" must be absent below.
    const int unlinked = create("void helper() {}\n", kMagenta);
    report = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(unlinked, 0);
    EXPECT_EQ(report.find("did not compile"), std::string::npos) << report;
    EXPECT_NE(report.find("GLSL program of \"shader.vert\" and \"shader.frag\" did not link:"),
              std::string::npos)
        << report;

    ::testing::internal::CaptureStderr();
    EXPECT_GT(create(kVertex, ""), 0) << "an empty file is empty text, not a crash";
    report = ::testing::internal::GetCapturedStderr();
    // Drivers may refuse an empty shader at compile time or at link time. Both messages name the
    // file, so only the name is checked.
    EXPECT_NE(report.find("\"shader.frag\""), std::string::npos) << report;

    ::testing::internal::CaptureStderr();
    EXPECT_GT(create(kVertex, kMagenta), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a good program reports nothing";
}

} // namespace
