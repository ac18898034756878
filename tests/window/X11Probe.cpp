// x11probe TITLE [KEY]: waits for a window of that title to appear and draw something
// other than black; with KEY, presses that key in it and waits for the window to turn
// landscape; then asks it to close as a window manager would (WM_DELETE_WINDOW).
// Exit 0 when all of that happened, 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Searches depth first, testing a window before its children. The recursion matters because a
// window manager may put the titled window inside a frame of its own, below the root's direct
// children. Returns 0 when nothing matches; the name and the child list belong to the caller of
// Xlib and are freed here.
Window findNamed(Display* d, Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool same = std::strcmp(name, title) == 0;
        XFree(name);
        if (same) return w;
    }
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = findNamed(d, kids[i], title);
    if (kids) XFree(kids);
    return found;
}

// Counts pixels that are not black on a coarse grid of the window.
int litPixels(Display* d, Window w) {
    XWindowAttributes a;
    // XGetImage fails on a window that is not viewable, so an unmapped one simply counts as dark.
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    int lit = 0;
    for (int y = 0; y < a.height; y += 8)
        for (int x = 0; x < a.width; x += 8)
            if ((XGetPixel(img, x, y) & 0xFFFFFF) != 0) ++lit;
    XDestroyImage(img);
    return lit;
}

// Xlib's default handler ends the process on an error; with this one the failed call returns and
// its result is checked instead.
int quietErrors(Display*, XErrorEvent*) { return 0; }  // the window may go while we look

void pressKey(Display* d, Window w, const char* name) {
    XEvent e{};
    e.xkey.display = d;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    // Key events carry a keycode, so the name is turned into a keysym and then into the code for
    // this keyboard. The modifier state stays zero from the initialisation.
    e.xkey.keycode = XKeysymToKeycode(d, XStringToKeysym(name));
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    for (int type : {KeyPress, KeyRelease}) {
        e.xkey.type = type;
        XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    XFlush(d);
}

// Strictly wider than tall; a square window or one that has gone gives false.
bool landscape(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.width > a.height;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: x11probe TITLE [KEY]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11probe: no X display\n");
        return 1;
    }
    XSetErrorHandler(quietErrors);
    using clock = std::chrono::steady_clock;
    // One deadline covers both the window's appearance and its first drawing.
    const auto giveUp = clock::now() + std::chrono::seconds(60);
    Window w = 0;
    int lit = 0;
    while (clock::now() < giveUp) {
        // The search stops once the window is found, and later rounds only sample it.
        if (!w) w = findNamed(d, DefaultRootWindow(d), argv[1]);
        if (w && (lit = litPixels(d, w)) > 20) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!w) {
        std::fprintf(stderr, "x11probe: no window titled '%s' appeared\n", argv[1]);
        return 1;
    }
    // The loop ends either by its break or by the deadline, and this repeats the threshold to tell
    // the two apart.
    if (lit <= 20) {
        std::fprintf(stderr, "x11probe: the window never drew anything\n");
        return 1;
    }
    if (argc == 3) {
        // A window that is already landscape could not show that the key had any effect.
        if (landscape(d, w)) {
            std::fprintf(stderr, "x11probe: the window is landscape before %s\n", argv[2]);
            return 1;
        }
        pressKey(d, w, argv[2]);
        const auto wait = clock::now() + std::chrono::seconds(20);
        while (clock::now() < wait && !landscape(d, w)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!landscape(d, w)) {
            std::fprintf(stderr, "x11probe: the window did not turn landscape after %s\n", argv[2]);
            return 1;
        }
        std::printf("x11probe: %s turned the window landscape\n", argv[2]);
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs: the protocol atom first, then a timestamp.
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    // The request has been sent, but the window's closing is not waited for.
    std::printf("x11probe: '%s' drew %d lit samples; asked it to close\n", argv[1], lit);
    XCloseDisplay(d);
    return 0;
}
