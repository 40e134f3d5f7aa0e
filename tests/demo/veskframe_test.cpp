// Start-up, the frame, post-processing, slow motion and pause of the real
// game, driven through the engine's testing hooks.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

std::string readFile(const char* name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(VeskFrame, StartUpReportsCapabilitiesAndSetsUpTheScene) {
    startGame();
    EXPECT_EQ(readFile("log.txt"), "GLSL is OK \nRect Texture is OK \nFBO is OK \n");
    EXPECT_STREQ(frame().desc.title, "Vesk Demo");
    EXPECT_EQ(frame().desc.width, 1024);
    EXPECT_EQ(frame().desc.height, 768);
    EXPECT_TRUE(frame().desc.fullScreen);
    EXPECT_FALSE(frame().desc.showCursor);
    EXPECT_FLOAT_EQ(title().logoRect.x, 468.5f);
    EXPECT_FLOAT_EQ(title().logoRect.y, 319.0f);
    EXPECT_EQ(demoGetScene(), titleScreen);
    EXPECT_GE(frame().sceneTarget, 0);
    EXPECT_GE(frame().sceneTargetImage, 0);
    // Every resource loaded: images, sprites, programs, font and music.
    const DemoResources& res = demoResources();
    const int* ids = reinterpret_cast<const int*>(&res);
    for (size_t i = 0; i < sizeof res / sizeof(int); ++i) {
        if (&ids[i] == &res.postProcess[0]) {
            continue;
        }
        EXPECT_GE(ids[i], 0) << "resource field " << i;
    }
    for (int i = 1; i <= 7; ++i) {
        EXPECT_GT(res.postProcess[i], 0) << "program " << i;
    }
    EXPECT_GT(rynGraphicsGetCountOfImgInSprite(res.clawArm), 20);
}

TEST(VeskFrame, UnwritableReportIsToldOnStandardErrorAndTheGameGoesOn) {
    enterScratchFolder();
    ASSERT_EQ(mkdir("log.txt", 0755), 0); // a folder where the report would go
    testing::internal::CaptureStderr();
    startGameHere();
    const std::string said = testing::internal::GetCapturedStderr();
    // The file's name and the system's reason, on a line of their own
    // (Windows refuses to open a folder as a file as a matter of access).
#ifdef _WIN32
    const char* reason = "Permission denied";
#else
    const char* reason = "Is a directory";
#endif
    EXPECT_NE(said.find(std::string("VeskDemo: cannot write log.txt: ") + reason + "\n"),
              std::string::npos)
        << said;
    // The capabilities decide: the title comes and the frames run.
    EXPECT_EQ(demoGetScene(), titleScreen);
    const int before = frames;
    runFrames(3);
    EXPECT_EQ(frames - before, 3);
}

TEST(VeskFrame, FrameTimerRunsTheFrameEvery16Milliseconds) {
    startGame();
    const int before = frames;
    // Ten ticks of 8 ms: one frame for every two ticks.
    for (int i = 0; i < 10; ++i) {
        tick(0.0081);
    }
    EXPECT_EQ(frames - before, 5);
    EXPECT_EQ(loops, 10);
}

TEST(VeskFrame, PostProcessKeysSelectProgramsAndShadows) {
    startGame();
    struct Case {
        int number;
        int program;
        bool shadows;
    } cases[] = {{1, demoResources().postProcess[1], false},
                 {4, demoResources().postProcess[4], false},
                 {7, demoResources().postProcess[7], false},
                 {0, 0, true},
                 {8, 0, true},
                 {-1, 0, true}};
    for (const Case& c : cases) {
        demoSelectPostProcess(3);
        demoSelectPostProcess(c.number);
        EXPECT_EQ(frame().postProcess, c.program) << c.number;
        EXPECT_EQ(frame().shadowsEnabled, c.shadows) << c.number;
        runFrames(1); // the frame draws through the chosen program
    }
}

TEST(VeskFrame, SlowMotionSlowsTheFrameForThreeSeconds) {
    startGame();
    runFrames(3);
    demoStartSlowMotion();
    EXPECT_EQ(frame().postProcess, demoResources().postProcess[1]);
    EXPECT_FALSE(frame().shadowsEnabled);
    int before = frames;
    runSeconds(1.0, 0.0081);
    // Ten frames a second instead of 62.5.
    EXPECT_NEAR(frames - before, 10, 1);
    runSeconds(2.1, 0.0081);
    EXPECT_EQ(frame().postProcess, 0);
    EXPECT_TRUE(frame().shadowsEnabled);
    before = frames;
    runSeconds(1.0, 0.0081);
    EXPECT_NEAR(frames - before, 61, 2);
}

TEST(VeskFrame, PauseStopsTheFrameAndInputStillRuns) {
    startGame();
    runFrames(2);
    demoToggleFramePause(true);
    const int frozen = frames;
    const int loopsBefore = loops;
    runSeconds(0.5);
    EXPECT_EQ(frames, frozen);
    EXPECT_GT(loops, loopsBefore);
    demoToggleFramePause(false);
    runFrames(3);
    EXPECT_EQ(frames, frozen + 3);
}

TEST(VeskFrame, EscapeStartsTheCreditsAndTheProgramEndsThreeSecondsLater) {
    startGame();
    runFrames(2);
    // The frame reads the input of the pass before it: two frames see it.
    setKey(SDL_SCANCODE_ESCAPE, true);
    runFrames(2);
    setKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(demoGetScene(), creditsDraw);
    const double started = now;
    while (tick(0.017) && now - started < 5.0) {
    }
    EXPECT_TRUE(rynTestingEngineQuitRequested());
    EXPECT_NEAR(now - started, 3.0, 0.05);
    EXPECT_EQ(demoGetScene(), nullptr);
}

} // namespace
