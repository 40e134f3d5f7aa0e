/* A game outside the tree: opens its window, runs frames, and ends with
 * status 0 once the window is closed, as a window manager closes it. */
/* The game's own main, not SDL's WinMain wrapper. */
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#include <stdio.h>
#ifndef _WIN32
#include <X11/Xlib.h>
#endif

#include "ryncore.h"
#include "rynengine.h"
#include "rynutil.h"

/* main fills desc, starts the engine, registers the timer and the exit hook, then hands control to
   rynEngineRun. From there frame draws and counts, and its third call asks for the window to
   close. The process is expected to end inside the run loop, so the totals are printed by an
   atexit handler, and status 2 marks a loop that returned. */
static rynEngineDesc desc;
static int frames = 0;
static int timerFirings = 0;

static void requestClose(void) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_SysWMinfo info;
    /* SDL reads this version to know which struct layout the caller was built with, so it must be
       set before the query. */
    SDL_VERSION(&info.version);
    if (window == NULL || !SDL_GetWindowWMInfo(window, &info)) {
        fprintf(stderr, "no window to close\n");
        return;
    }
#ifdef _WIN32
    PostMessageW(info.info.win.window, WM_CLOSE, 0, 0);
#else
    Display* display = XOpenDisplay(NULL);
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    /* With an empty event mask X delivers the event to the client that created the window;
       XCloseDisplay then flushes it out of this connection's queue. */
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
#endif
}

static void onTimer(void* arg) {
    (void)arg;
    timerFirings++;
}

static void frame(void) {
    rynGraphicsSetBgColor0(0.2f, 0.4f, 0.6f);
    rynGraphicsBeginScene();
    rynGraphicsEndScene();
    if (++frames == 3) {
        requestClose();
    }
}

static void reportAtExit(void) {
    printf("ran %d frames, timer fired %d times\n", frames, timerFirings);
}

int main(void) {
    desc.loopCallback = frame;
    desc.width = 64;
    desc.height = 48;
    desc.title = "Ryn consumer";
    desc.resourceFolder = "/";
    desc.showCursor = true;
    if (!rynEngineInit(&desc)) {
        fprintf(stderr, "engine did not start\n");
        return 1;
    }
    rynTimerCreate(0.0f, NULL, onTimer);
    atexit(reportAtExit);
    rynEngineRun();
    fprintf(stderr, "rynEngineRun returned\n");
    return 2;
}
