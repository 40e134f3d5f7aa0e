// The console and the tuning windows over a running engine on the test X
// server: toggle keys, typed commands with history and completion, the
// keyboard and mouse kept from the game, a slider dragged with the mouse,
// the start-up file, the screenshot, the engine's commands and the ini file.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "rynengine.h"
#include "rynengine/rynengine_testing.h"
#include "ryngui.h"
#include "ryngui/ryngui_testing.h"

namespace {

// The size is used for the engine's window, for turning rows over in shownPixel and for the
// expected screenshot length, so the three stay in step when it changes here.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Everything the running game touches sits at file scope because gameLoop takes no arguments. The
// engine and the console are given addresses inside it.
struct Game {
    rynEngineDesc desc{};
    rynKeyboardState keyboard{};
    rynMouseState mouse{};
    int loops = 0;
    float thrust = 2.0f;
};
Game game;

// The game: reads its input and draws a blue screen every pass.
void gameLoop() {
    // The fixture's frame() watches this count to know that a whole game pass has gone by.
    ++game.loops;
    rynInputListenKeyboard(&game.keyboard);
    rynInputListenMouse(&game.mouse);
    rynGraphicsSetBgColor1(0.0f, 0.0f, 1.0f, 1.0f);
    rynGraphicsBeginScene();
    rynGraphicsEndScene();
}

// A bare name lands in the working folder, which the fixture has moved to its scratch folder. The
// temporary stream closes at the end of the statement, so the file is complete on return.
void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

struct Rgb {
    int r, g, b;
};

// What the last frame presented, from the top-left corner. The software
// renderer keeps the presented picture in the back buffer after the swap.
Rgb shownPixel(int x, int y) {
    unsigned char rgba[4] = {};
    // OpenGL counts rows from the bottom, so y is turned over: with a height of 240, y = 10 reads
    // row 229.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

bool isGameBlue(const Rgb& p) {
    return p.r < 8 && p.g < 8 && p.b > 247;
}

// With an empty log this returns an empty string and leaves kind as the caller set it.
std::string lastLine(int* kind = nullptr) {
    const int n = rynConsoleGetLineCount();
    return n == 0 ? std::string() : rynConsoleGetLine(n - 1, kind);
}

// Compares whole lines, not parts of them, so a stray character in the echoed command makes it
// miss.
bool anyLine(const std::string& text) {
    for (int i = 0; i < rynConsoleGetLineCount(); ++i) {
        if (text == rynConsoleGetLine(i, nullptr)) {
            return true;
        }
    }
    return false;
}

// A box would wait for a click that never comes: the test fails instead.
void failOnBox(const char* caption, const char* text, bool) {
    ADD_FAILURE() << "message box " << caption << ": " << text;
}

class Gui : public ::testing::Test {
  protected:
    void SetUp() override { start(""); }

    // Starts the engine in a scratch folder holding the given start-up file
    // (none when empty); the game registers its variable after the start.
    void start(const std::string& startup) {
        // A writable array, because mkdtemp replaces the six X characters in place; chdir and
        // folder then use the finished name.
        char pattern[] = "/tmp/ryngui-display-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        ASSERT_EQ(chdir(pattern), 0);
        folder = pattern;
        // Written before the engine starts, so that the file is already there when the first frame
        // runs it.
        if (!startup.empty()) {
            writeFile("startup.cfg", startup);
        }
        // The last argument 0 keeps a driver already chosen in the environment. It has to be set
        // before the engine starts, since SDL looks at it when audio is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        rynTestingSetMessageBoxHook(failOnBox);
        // The tests share this object, so it is reset before its addresses are handed out: thrust
        // is back at 2 and loops at 0.
        game = Game{};
        game.desc.loopCallback = gameLoop;
        game.desc.width = kWidth;
        game.desc.height = kHeight;
        game.desc.title = "gui test";
        game.desc.resourceFolder = "/";
        game.desc.showCursor = true;
        ASSERT_TRUE(rynEngineInit(&game.desc));
        ASSERT_TRUE(rynConsoleRegisterFloat("thrust", &game.thrust, 0.0f, 10.0f, "lift"));
        // The window is taken from the current GL context, which exists once rynEngineInit has
        // succeeded. Its ID goes into the events pushed below.
        window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
    }

    // Runs passes until the game's loop ran once (events take passes of their own).
    void frame() {
        const int before = game.loops;
        // The bound keeps a stalled engine from hanging the test. If the bound is reached, or a
        // pass reports false, the function returns without a failure of its own and the caller's
        // next check has to notice.
        for (int i = 0; i < 100000 && game.loops == before; ++i) {
            if (!rynTestingEngineRunPass()) {
                return;
            }
        }
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }

    void pushKey(SDL_Scancode key, bool down) {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        // SDL copies the event into its queue, so the local may go out of scope at once.
        SDL_PushEvent(&e);
    }

    // A press and a release, a frame after each, as a player types.
    void press(SDL_Scancode key) {
        pushKey(key, true);
        frame();
        pushKey(key, false);
        frame();
    }

    // Sends one text event per char, with the zeroed rest of the buffer ending the string. This
    // suits ASCII; a multi-byte UTF-8 character would be split. The events are queued together and
    // one frame follows.
    void type(const std::string& text) {
        for (char c : text) {
            SDL_Event e = {};
            e.type = SDL_TEXTINPUT;
            e.text.windowID = SDL_GetWindowID(window);
            e.text.text[0] = c;
            SDL_PushEvent(&e);
        }
        frame();
    }

    // The toggle key as the platform sends it: the key, then its character.
    void pressGrave() {
        // The key and its character are queued before any frame runs, so the console meets both in
        // one go.
        pushKey(SDL_SCANCODE_GRAVE, true);
        SDL_Event e = {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(window);
        e.text.text[0] = '`';
        SDL_PushEvent(&e);
        frame();
        pushKey(SDL_SCANCODE_GRAVE, false);
        frame();
    }

    // The event is a union, so the fields filled in depend on the type: anything other than motion
    // is treated as a left button event, pressed for SDL_MOUSEBUTTONDOWN and released otherwise.
    void pushMouse(uint32_t type, int x, int y) {
        SDL_Event e = {};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window);
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }

    std::string folder;
    SDL_Window* window = nullptr;
};

TEST_F(Gui, ConsoleOpensAndClosesOnItsKeysAndShowsOverTheGame) {
    frames(2);
    ASSERT_TRUE(isGameBlue(shownPixel(10, 10)));
    EXPECT_FALSE(rynInputIsKeyboardCaptured());

    const SDL_Scancode keys[] = {SDL_SCANCODE_GRAVE, SDL_SCANCODE_F1};
    for (SDL_Scancode key : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        if (key == SDL_SCANCODE_GRAVE) {
            pressGrave();
        } else {
            press(key);
        }
        frame();
        EXPECT_TRUE(rynConsoleIsOpen());
        EXPECT_TRUE(rynInputIsKeyboardCaptured());
        EXPECT_FALSE(isGameBlue(shownPixel(10, 10))) << "the console covers the top";
        EXPECT_TRUE(isGameBlue(shownPixel(10, kHeight - 10))) << "the game shows below it";
        press(key);
        frame();
        EXPECT_FALSE(rynConsoleIsOpen());
        EXPECT_FALSE(rynInputIsKeyboardCaptured());
        EXPECT_TRUE(isGameBlue(shownPixel(10, 10)));
    }

    // The toggle key's character was not typed into the line.
    pressGrave();
    // Had the backquote reached the line, the echo would carry it before "help" and the whole-line
    // match below would fail.
    type("help");
    press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(anyLine("> help"));
}

TEST_F(Gui, TypedCommandsRunWithHistoryAndCompletion) {
    rynConsoleOpen();
    frames(2);
    // Tab must complete "thr" to "thrust" and a space, because "7.5" is typed straight after it
    // and the echo has to read "> thrust 7.5".
    type("thr");
    press(SDL_SCANCODE_TAB);
    type("7.5");
    press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(anyLine("> thrust 7.5"));
    EXPECT_FLOAT_EQ(game.thrust, 7.5f);

    // The variable was registered with the range 0 to 10, so 99 is held to 10 and the log shows
    // the value stored.
    type("thrust 99");
    press(SDL_SCANCODE_RETURN);
    EXPECT_FLOAT_EQ(game.thrust, 10.0f);
    int kind = -1;
    EXPECT_EQ(lastLine(&kind), "thrust = 10");

    // Moves thrust off 10, so that finding 10 again after the history steps shows that "thrust 99"
    // really ran a second time.
    type("thrust 1");
    press(SDL_SCANCODE_RETURN);
    // Up three times walks back to "thrust 7.5", Down once forward to
    // "thrust 99"; Enter runs it.
    press(SDL_SCANCODE_UP);
    press(SDL_SCANCODE_UP);
    press(SDL_SCANCODE_UP);
    press(SDL_SCANCODE_DOWN);
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(lastLine(), "thrust = 10");
    EXPECT_FLOAT_EQ(game.thrust, 10.0f);

    type("warp");
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(lastLine(&kind), "unknown command or variable \"warp\" (try \"list\")");
    EXPECT_EQ(kind, RYN_CONSOLE_ERROR);

    // Text that is not a number leaves the variable at its former value, still 10.
    type("thrust fast");
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(lastLine(&kind), "thrust: \"fast\" is not a number");
    EXPECT_FLOAT_EQ(game.thrust, 10.0f);
    EXPECT_TRUE(rynTestingEngineRunPass()) << "the game runs on";
}

TEST_F(Gui, GameSeesNoKeysWhileTheConsoleHasTheKeyboard) {
    rynTestingSetInputFocus(true);
    // The scripted key stays down for the whole test, so the change from 128 to 0 and back comes
    // from the console opening and closing.
    rynTestingSetKey(SDL_SCANCODE_A, true);
    frame();
    EXPECT_EQ(game.keyboard.A, 128);
    rynConsoleOpen();
    frame();
    EXPECT_EQ(game.keyboard.A, 0);
    rynConsoleClose();
    frame();
    EXPECT_EQ(game.keyboard.A, 128);
    rynTestingUseRealInput();
}

TEST_F(Gui, DraggingASliderChangesTheVariableAndTheGameSeesNoButton) {
    // The slider writes through this address, so the local has to outlive the window; rynGuiDeInit
    // runs before the test returns.
    float gravity = 0.0f;
    const int w = rynGuiCreateWindow("Tune");
    rynGuiAddSlider(w, "Gravity", &gravity, 0.0f, 10.0f);
    EXPECT_FALSE(rynGuiIsVisible());
    press(SDL_SCANCODE_F2);
    EXPECT_TRUE(rynGuiIsVisible());
    frames(3); // a new auto-sized window shows from its second frame
    float rect[4] = {};
    ASSERT_TRUE(rynTestingGuiGetItemRect(w, "Gravity", rect));
    ASSERT_GT(rect[2], 50.0f);
    const int y = static_cast<int>(rect[1] + rect[3] / 2);
    const int left = static_cast<int>(rect[0] + 2);
    // Three quarters along a slider from 0 to 10 is about 7.5. The tolerance of 0.6 in the check
    // leaves room for whole-pixel positions and the slider's own margins.
    const int right = static_cast<int>(rect[0] + rect[2] * 0.75f);

    rynTestingSetInputFocus(true);
    // The mouse is fed in two ways: this sets the state the game polls, with the left button held,
    // while the pushed events drive the window. The polled button stays held until real input
    // returns.
    rynTestingSetMouse(left, y, 1u);
    // The pointer is moved and given a frame before the press, so the window is already under it
    // when the button goes down.
    pushMouse(SDL_MOUSEMOTION, left, y);
    frame();
    EXPECT_TRUE(rynInputIsMouseCaptured()) << "over a window";
    pushMouse(SDL_MOUSEBUTTONDOWN, left, y);
    frames(2);
    EXPECT_EQ(game.mouse.leftButton, 0) << "the click is the window's";
    pushMouse(SDL_MOUSEMOTION, right, y);
    frames(2);
    pushMouse(SDL_MOUSEBUTTONUP, right, y);
    frames(2);
    EXPECT_NEAR(gravity, 7.5f, 0.6f);

    // Away from the windows the game has its mouse back.
    pushMouse(SDL_MOUSEMOTION, kWidth - 5, kHeight - 5);
    frames(2);
    EXPECT_FALSE(rynInputIsMouseCaptured());
    EXPECT_EQ(game.mouse.leftButton, 128);
    rynTestingUseRealInput();

    press(SDL_SCANCODE_F2);
    EXPECT_FALSE(rynGuiIsVisible());

    // The window's place is kept in the working folder when RynGui stops.
    rynGuiDeInit();
    rynConsoleDeInit();
    std::ifstream ini(folder + "/ryngui.ini");
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Window][Tune]"), std::string::npos) << text;
}

TEST_F(Gui, ButtonsRunTheirCallback) {
    int pressed = 0;
    const int w = rynGuiCreateWindow("Buttons");
    // The lambda captures nothing, so it converts to a plain function pointer; the counter reaches
    // it through the user argument.
    rynGuiAddButton(
        w, "Press", [](void* user) { ++*static_cast<int*>(user); }, &pressed);
    rynGuiSetVisible(true);
    frames(3);
    float rect[4] = {};
    ASSERT_TRUE(rynTestingGuiGetItemRect(w, "Press", rect));
    const int x = static_cast<int>(rect[0] + rect[2] / 2);
    const int y = static_cast<int>(rect[1] + rect[3] / 2);
    pushMouse(SDL_MOUSEMOTION, x, y);
    frame();
    // Press and release are queued with no frame between them, which makes the click shorter than
    // a frame.
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    frames(3);
    EXPECT_EQ(pressed, 1) << "a click shorter than a frame still counts";
}

TEST_F(Gui, ScreenshotLeavesTheConsoleOut) {
    rynConsoleOpen();
    frames(2);
    EXPECT_TRUE(rynConsoleExecute("screenshot shot.tga"));
    frame();
    EXPECT_EQ(lastLine(), "screenshot: wrote shot.tga");
    std::ifstream in("shot.tga", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An 18-byte header and three bytes per pixel: 18 + 320 * 240 * 3 = 230418 bytes.
    ASSERT_EQ(bytes.size(), 18u + kWidth * kHeight * 3u);
    // Every pixel is the game's blue (BGR), the console's rows included.
    for (size_t i = 18; i < bytes.size(); i += 3) {
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), 255) << "pixel " << (i - 18) / 3;
        ASSERT_EQ(static_cast<unsigned char>(bytes[i + 1]), 0);
        ASSERT_EQ(static_cast<unsigned char>(bytes[i + 2]), 0);
    }
    EXPECT_FALSE(isGameBlue(shownPixel(10, 10))) << "while the screen shows the console";

    // Without a name the files are numbered, starting from 000 in the fresh scratch folder.
    EXPECT_TRUE(rynConsoleExecute("screenshot"));
    frame();
    EXPECT_EQ(lastLine(), "screenshot: wrote screenshot000.tga");
    EXPECT_TRUE(rynConsoleExecute("screenshot"));
    frame();
    EXPECT_EQ(lastLine(), "screenshot: wrote screenshot001.tga");
}

TEST_F(Gui, FrameGraphShowsInTheCornerWithTheConsoleClosed) {
    frames(2);
    ASSERT_TRUE(isGameBlue(shownPixel(kWidth - 20, 20)));
    EXPECT_TRUE(rynConsoleExecute("fps"));
    frames(3);
    EXPECT_FALSE(isGameBlue(shownPixel(kWidth - 20, 20)));
    EXPECT_FALSE(rynInputIsKeyboardCaptured());
    EXPECT_TRUE(rynConsoleExecute("fps off"));
    frames(2);
    EXPECT_TRUE(isGameBlue(shownPixel(kWidth - 20, 20)));
}

TEST_F(Gui, EngineCommandsSwitchThePhysicsOverlayAndQuit) {
    EXPECT_TRUE(rynConsoleExecute("physics"));
    EXPECT_EQ(lastLine(), "physics overlay on");
    EXPECT_TRUE(rynConsoleExecute("physics"));
    EXPECT_EQ(lastLine(), "physics overlay off");
    EXPECT_TRUE(rynConsoleExecute("physics on"));
    EXPECT_EQ(lastLine(), "physics overlay on");
    // A bad argument still makes rynConsoleExecute return true; the usage line in the log is what
    // tells it apart.
    EXPECT_TRUE(rynConsoleExecute("physics sideways"));
    EXPECT_EQ(lastLine(), "usage: physics [on|off]");
    // Checked before the command as well, so the flag seen afterwards must come from "quit".
    EXPECT_FALSE(rynTestingEngineQuitRequested());
    EXPECT_TRUE(rynConsoleExecute("quit"));
    EXPECT_TRUE(rynTestingEngineQuitRequested());
}

class GuiStartup : public Gui {
  protected:
    void SetUp() override { start("# set at start\nthrust 4\nbogus\n"); }
};

TEST_F(GuiStartup, StartupFileRunsAtTheFirstFrameWithTheGamesNames) {
    EXPECT_FLOAT_EQ(game.thrust, 2.0f) << "not before the first frame";
    frame();
    EXPECT_FLOAT_EQ(game.thrust, 4.0f);
    EXPECT_TRUE(anyLine("exec startup.cfg, line 3 failed; going on"));
    // A value the file does not set: a second run would bring back 4.
    game.thrust = 1.0f;
    frames(2);
    EXPECT_FLOAT_EQ(game.thrust, 1.0f) << "once only";
}

} // namespace
