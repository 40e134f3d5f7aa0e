/* A first Ryn game: the window's colour follows the mouse; Escape or closing
 * the window ends it. */
#include <stdio.h>

#include "ryncore.h"
#include "rynengine.h"
#include "rynutil.h"

static rynKeyboardState keyboard;
static rynMouseState mouse;
static rynEngineDesc desc;

/* Drawing is paced by a timer; the loop callback only reads input. */
static void drawFrame(void* unused) {
    (void)unused;
    float r = rynMathClampFloat(mouse.x / (float)desc.width, 0.0f, 1.0f);
    float g = rynMathClampFloat(mouse.y / (float)desc.height, 0.0f, 1.0f);
    rynGraphicsSetBgColor0(r, g, 0.5f);
    rynGraphicsBeginScene();
    rynGraphicsEndScene();
}

static void readInput(void) {
    rynInputListenKeyboard(&keyboard);
    rynInputListenMouse(&mouse);
    if (keyboard.ESCAPE) {
        rynEngineExit();
    }
}

int main(void) {
    desc.loopCallback = readInput;
    desc.width = 640;
    desc.height = 480;
    desc.fullScreen = false;
    desc.showCursor = true;
    desc.title = "Ryn colours";
    desc.resourceFolder = "/";
    if (!rynEngineInit(&desc)) {
        fprintf(stderr, "The window could not be opened.\n");
        return 1;
    }
    rynTimerCreate(1.0f / 60.0f, NULL, drawFrame);
    /* Between frames the loop waits for the next event or the timer, instead
     * of taking a whole core. */
    rynEngineSetIdle(true);
    rynEngineRun();
    return 0;
}
