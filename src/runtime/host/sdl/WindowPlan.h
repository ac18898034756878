#pragma once
// How the window opens. On a portrait screen (a phone, a monitor stood on its end) the
// reader takes the whole screen, at the screen's own size unless --size says otherwise;
// on a landscape desktop it is a window of the screen's shape that fits the desktop.
namespace rt {

struct WindowPlan {
    bool fullscreen = false;
    int stageW = 0, stageH = 0;    // the app's screen in pixels
    int windowW = 0, windowH = 0;  // the window, when not full screen
};

// `display*`: the whole display; `usable*`: the part not taken by panels (0 if unknown);
// `requested*`: --size, 0 when not given.
WindowPlan planWindow(int displayW, int displayH, int usableW, int usableH, int requestedW, int requestedH);

}  // namespace rt
