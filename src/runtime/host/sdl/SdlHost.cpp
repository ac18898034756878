/*
 * Shows the app in an SDL window and feeds it real input. Setup runs in order: SDL, the window
 * plan, window, renderer, texture, sound, the runner, then the loop. Each pass gives the runner
 * the time since the last one along with a callback that drains SDL's events, then draws the stage
 * into the held screen, uploads the changed rows to the texture and presents only if the window's
 * picture is out of date. The stage always keeps its upright size; a turned device changes only
 * the view, so pointer positions are turned back before they reach the stage.
 */
#include "runtime/host/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>

#include "runtime/device/Accelerometer.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/display/BitmapData.h"
#include "runtime/host/AppRunner.h"
#include "runtime/host/HeldScreen.h"
#include "runtime/host/sdl/DeviceSensor.h"
#include "runtime/host/sdl/PointerInput.h"
#include "runtime/host/sdl/ViewTurn.h"
#include "runtime/host/sdl/WindowKeys.h"
#include "runtime/host/sdl/WindowPlan.h"

namespace rt {
namespace {

constexpr double kFrameSeconds = 1.0 / 30;
constexpr double kLongestFrame = 0.1;  // a stall moves animations by at most this much

// Keys the stage's text fields understand, by their SDL name.
const char* fieldKeyName(SDL_Keycode k) {
    // Names only the editing and movement keys; null means the key has no such name. Typed
    // characters reach the stage as SDL text events instead.
    switch (k) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return "Return";
        case SDLK_BACKSPACE: return "BackSpace";
        case SDLK_DELETE: return "Delete";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_HOME: return "Home";
        case SDLK_END: return "End";
        case SDLK_TAB: return "Tab";
        case SDLK_ESCAPE: return "Escape";
        default: return nullptr;
    }
}

// Owns the SDL objects and releases them in reverse order of creation, whichever of them exist, so
// setup can return early at any step. Build it only after SDL_Init has succeeded, because its
// destructor also shuts SDL down.
struct SdlResources {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~SdlResources() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Runs the frame loop and holds the window's state. It keeps references to the SDL resources and
// the runner, so both must outlive it.
class WindowHost {
public:
    WindowHost(SdlResources& sdl, AppRunner& runner)
        : sdl_(sdl), runner_(runner), screen_(runner.stage().stageWidth(), runner.stage().stageHeight()),
          pointer_(runner.stage()) {}

    void run() {
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        std::uint64_t last = SDL_GetPerformanceCounter();
        // The deadline moves on by whole periods, not from the moment a frame ends, so small
        // delays do not add up to a slower rate.
        std::uint64_t deadline = last;
        const auto period = static_cast<std::uint64_t>(ticksPerSecond * kFrameSeconds);
        while (!quit_) {
            const std::uint64_t now = SDL_GetPerformanceCounter();
            // After a stall of 2 s the app is still stepped by only 0.1 s, so animations resume
            // where they were and do not jump.
            const double dt = std::clamp((now - last) / ticksPerSecond, 0.0, kLongestFrame);
            last = now;
            runner_.frame(dt, [this] { deliverInput(); });
            present();
            deadline += period;
            const std::uint64_t after = SDL_GetPerformanceCounter();
            // The test also guards the unsigned subtraction below. A frame that took 10 ms of its
            // 33 sleeps for about 23; one that ran over does not sleep, and its end becomes the
            // new base.
            if (after < deadline)
                SDL_Delay(static_cast<Uint32>((deadline - after) * 1000 / SDL_GetPerformanceFrequency()));
            else
                deadline = after;  // behind: do not try to catch up in a burst
        }
    }

private:
    void deliverInput() {
        // Polled once a frame because the proxy's readings do not come through SDL's event queue;
        // SDL's own sensor reports arrive below as events.
        sensor_.poll();
        SDL_Event e;
        // Empties the queue, so everything that piled up is delivered within this frame, in the
        // order it came.
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                // Mouse events SDL makes up from touches would be the same finger twice.
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        pointer_.down(PointerInput::kMouse, toScreen(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    // Motion is passed on with no button held too; the pointer drops it unless the
                    // mouse owns the touch.
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        pointer_.move(PointerInput::kMouse, toScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        pointer_.up(PointerInput::kMouse, toScreen(e.button.x, e.button.y));
                    break;
                case SDL_FINGERDOWN:
                    pointer_.down(fingerOf(e.tfinger), fingerToScreen(e.tfinger));
                    break;
                case SDL_FINGERMOTION:
                    pointer_.move(fingerOf(e.tfinger), fingerToScreen(e.tfinger));
                    break;
                case SDL_FINGERUP:
                    pointer_.up(fingerOf(e.tfinger), fingerToScreen(e.tfinger));
                    break;
                case SDL_WINDOWEVENT:
                    stale_ = true;  // shown, exposed, resized: the window wants its picture again
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        pointer_.cancel();  // the finger cannot stay down where we no longer see it
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // The event carries the window's new width and height, in window units and
                        // not in stage pixels.
                        keepAspect(e.window.data1, e.window.data2);
                    }
                    break;
                case SDL_TEXTINPUT: runner_.stage().textInput(e.text.text); break;
                case SDL_KEYDOWN: keyDown(e.key.keysym); break;
                case SDL_SENSORUPDATE: sensor_.handle(e.sensor); break;
                default: break;
            }
        }
    }

    void keyDown(const SDL_Keysym& k) {
        const bool ctrl = (k.mod & KMOD_CTRL) != 0;
        // Window keys come before the stage's, and a match ends the search, so a text field does
        // not see that key. Ctrl must match exactly, which lets one key mean different things with
        // and without it; other modifiers are not looked at.
        for (const auto& wk : windowKeys()) {
            if (SDL_GetKeyFromName(wk.key) == k.sym && wk.ctrl == ctrl) {
                act(wk.action);
                return;
            }
        }
        if (const char* name = fieldKeyName(k.sym)) runner_.stage().keyDown(name);
    }

    void togglePose(const char* pose) {
        // Dereferenced untested, so callers may pass only pose names that poseReading knows.
        const auto reading = *poseReading(pose);
        const auto now = accelerationReading();
        // The comparison is exact: the second press of a key returns to the default pose, while a
        // sensor reading merely close to the pose counts as being elsewhere, and the key then sets
        // the pose.
        const bool there = now.x == reading.x && now.y == reading.y && now.z == reading.z;
        setAccelerationReading(there ? *poseReading("default") : reading);
        turnView();
    }

    void act(WindowAction a) {
        switch (a) {
            case WindowAction::Help: std::cout << "Keys:\n" << windowKeysHelp() << std::flush; break;
            case WindowAction::Quit: quit_ = true; break;
            case WindowAction::LayOnLeftSide: togglePose("rotatedLeft"); break;
            case WindowAction::LayOnRightSide: togglePose("rotatedRight"); break;
            case WindowAction::TurnUpsideDown: togglePose("upsideDown"); break;
            case WindowAction::LayFlat: togglePose("flat"); break;
            case WindowAction::ToggleActive:
                // Flips between active and inactive so the app's reaction can be tried from the
                // keyboard; the window itself is unaffected.
                active_ = !active_;
                notifyActivation(active_);
                break;
        }
    }

    // The view follows the device: landscape while it lies on a side.
    void turnView() {
        const int turns = viewQuarterTurns(accelerationReading());
        // Different readings can give the same number of turns; then neither the window nor the
        // picture needs touching.
        if (turns == turns_) return;
        // Width and height change places only between an even and an odd number of turns: 0 to 1
        // swaps them, 0 to 2 or 1 to 3 does not.
        const bool swap = (turns % 2) != (turns_ % 2);
        turns_ = turns;
        int vw = 0, vh = 0;
        turnedViewSize(screen_.pixels().width(), screen_.pixels().height(), turns_, vw, vh);
        // SDL maps mouse positions through the logical size, so it must change together with
        // turns_ for toScreen to come out right.
        SDL_RenderSetLogicalSize(sdl_.renderer, vw, vh);
        // The stage's pixels have not changed, so without this mark the turned picture would not
        // be presented.
        stale_ = true;
        if (swap) {
            // The window keeps its area and only changes shape: 540 by 960 becomes 960 by 540.
            int w = 0, h = 0;
            SDL_GetWindowSize(sdl_.window, &w, &h);
            SDL_SetWindowSize(sdl_.window, h, w);
        }
    }

    // Resizing keeps the screen's shape: the window takes the nearer size of that shape. A window
    // manager that insists on its own size (maximised, tiled) gets it, letterboxed.
    void keepAspect(int w, int h) {
        // The fullscreen bit is also part of SDL's desktop fullscreen flag, so this covers both
        // kinds.
        if (SDL_GetWindowFlags(sdl_.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
        if (w == seenW_ && h == seenH_) return;  // our last request was refused: leave it
        // Remembered before the request below, so a second event with the same size is recognised
        // and does not start a loop of requests.
        seenW_ = w;
        seenH_ = h;
        int vw = 0, vh = 0;
        turnedViewSize(screen_.pixels().width(), screen_.pixels().height(), turns_, vw, vh);
        const double aspect = static_cast<double>(vw) / vh;
        // Two candidates: keep the height and fit the width, or the reverse. For a 1080 by 1920
        // view in a 600 by 960 window they are 540 wide or 1067 high; 60 is the smaller change, so
        // the width becomes 540. Adding 0.5 rounds to the nearest whole number.
        const int wantW = static_cast<int>(h * aspect + 0.5);
        const int wantH = static_cast<int>(w / aspect + 0.5);
        // One unit of slack absorbs the rounding; without it a window already in shape could keep
        // asking for a new size.
        if (std::abs(wantW - w) <= 1 || std::abs(wantH - h) <= 1) return;
        if (std::abs(wantW - w) < std::abs(wantH - h))
            SDL_SetWindowSize(sdl_.window, wantW, h);
        else
            SDL_SetWindowSize(sdl_.window, w, wantH);
    }

    static PointerInput::Pointer fingerOf(const SDL_TouchFingerEvent& f) {
        return PointerInput::finger(static_cast<std::int64_t>(f.touchId), static_cast<std::int64_t>(f.fingerId));
    }

    // Fingers come in fractions of the window; the renderer maps window points to the
    // letterboxed view the way it does for the mouse.
    Point fingerToScreen(const SDL_TouchFingerEvent& f) const {
        int w = 0, h = 0;
        // The window's size is what the mapping below expects: at 540 wide, a finger at 0.5 is
        // window point 270. The size in real pixels on a HiDPI display would be wrong here.
        SDL_GetWindowSize(sdl_.window, &w, &h);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(sdl_.renderer, static_cast<int>(f.x * w), static_cast<int>(f.y * h), &lx, &ly);
        // The renderer's mapping ends in the turned view; this last step goes back to the upright
        // screen the stage uses.
        return viewToScreen({lx, ly}, screen_.pixels().width(), screen_.pixels().height(), turns_);
    }

    Point toScreen(int x, int y) const {
        // SDL has already brought mouse positions into the logical view, so only the turn is left
        // to undo.
        return viewToScreen({static_cast<double>(x), static_cast<double>(y)}, screen_.pixels().width(), screen_.pixels().height(),
                            turns_);
    }

    void present() {
        // Counts each pass of the loop, drawn or not, so the report can compare it with the
        // drawings and presentations.
        ++frames_;
        // Drawing is the frame's dearest step: skip it while nothing on the stage changed,
        // and upload only the rows that did.
        if (screen_.draw(runner_.stage())) {
            const render::ChangedRows rows = screen_.changedRows();
            // A drawing may leave all pixels as they were; then there is nothing to upload and the
            // window's picture still holds.
            if (!rows.empty()) {
                const BitmapData& p = screen_.pixels();
                // The end row is exclusive: rows 100 to 140 make a band 40 high. The band spans
                // the full width, so only whole rows are copied.
                const SDL_Rect band{0, rows.begin, p.width(), rows.end - rows.begin};
                // The stride counts bytes, so the pointer is stepped as bytes; stepping it as
                // pixels would land too far down.
                const auto* first = reinterpret_cast<const std::uint8_t*>(p.data()) + std::ptrdiff_t(rows.begin) * p.stride();
                SDL_UpdateTexture(sdl_.texture, &band, first, p.stride());
                uploadedRows_ += std::uint64_t(band.h);
                stale_ = true;
            }
        }
        // A phone's battery: the window is not presented again while no pixel changed.
        if (!stale_) return;
        // Cleared only once a presentation is certain; events and uploads set it again.
        stale_ = false;
        ++presented_;
        SDL_SetRenderDrawColor(sdl_.renderer, 0, 0, 0, 255);
        // Clears the bars around the letterboxed view as well, which the copy below does not
        // cover.
        SDL_RenderClear(sdl_.renderer);
        int vw = 0, vh = 0;
        turnedViewSize(screen_.pixels().width(), screen_.pixels().height(), turns_, vw, vh);
        // The rectangle keeps the upright size, centred in the turned view, because SDL turns the
        // copy about the rectangle's centre. For a 1080 by 1920 screen in a 1920 by 1080 view it
        // starts at 420, -420, and after a quarter turn it fills the view exactly. The negative
        // start is intended.
        const SDL_Rect dst{(vw - screen_.pixels().width()) / 2, (vh - screen_.pixels().height()) / 2,
                           screen_.pixels().width(), screen_.pixels().height()};
        SDL_RenderCopyEx(sdl_.renderer, sdl_.texture, nullptr, &dst, 90.0 * turns_, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(sdl_.renderer);
    }

public:
    // With GLOAMWICK_FRAME_STATS set, how many frames ran, were drawn and were presented.
    void reportFrames() const {
        // Only whether the variable exists counts, so a value of 0 turns the report on too.
        if (!std::getenv("GLOAMWICK_FRAME_STATS")) return;
        std::cerr << "window: " << frames_ << " frames, " << screen_.drawings() << " drawn, " << presented_
                  << " presented, " << uploadedRows_ << " rows uploaded\n";
    }

private:
    SdlResources& sdl_;
    // Closes its sensor and its SDL subsystem when the host is destroyed, which must happen before
    // SDL itself is shut down.
    DeviceSensor sensor_;
    AppRunner& runner_;
    HeldScreen screen_;
    PointerInput pointer_;
    bool quit_ = false;
    bool active_ = true;
    // Quarter turns the view shows now. The start at 0 agrees with the upright logical size set
    // before the host is built.
    int turns_ = 0;
    // The last window size keepAspect worked on; zeros make sure the first real size is looked at.
    int seenW_ = 0, seenH_ = 0;
    bool stale_ = true;  // the window shows something other than the screen
    std::uint64_t frames_ = 0, presented_ = 0, uploadedRows_ = 0;
};

// Asks the first display for its full and usable size. A query that fails passes zeros on, leaving
// the choice to planWindow. Needs SDL's video to be running.
WindowPlan planForDisplay(const HostOptions& options) {
    SDL_Rect display{0, 0, 0, 0}, usable{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &display) != 0) display = {};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    return planWindow(display.w, display.h, usable.w, usable.h, options.width, options.height);
}

}  // namespace

int runWindow(AppFactory factory, HostOptions options) {
    // The hints are set first because SDL reads them while it starts up and creates the window and
    // texture; the scale quality, for one, is fixed when a texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "gloamwick: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    // Declared before the runner and the host, so it is destroyed after them and on each return
    // below.
    SdlResources sdl;
    const WindowPlan plan = planForDisplay(options);
    // The planned size replaces the requested one before the texture and the runner are made, so
    // both get the same dimensions.
    options.width = plan.stageW;
    options.height = plan.stageH;
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (plan.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
    sdl.window = SDL_CreateWindow("Gloamwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, plan.windowW,
                                  plan.windowH, flags);
    if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer that waits for the display, SDL's software renderer still
    // shows the picture; the loop's own delay paces frames in either case.
    if (sdl.window && !sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl.renderer)
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        options.width, options.height);
    // Each object is made only if the one before it exists, so a missing texture stands for a
    // failure at any of the three steps.
    if (!sdl.texture) {
        std::cerr << "gloamwick: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    // Logical size: SDL letterboxes the screen into the window at any HiDPI scale and
    // gives mouse positions in screen pixels.
    SDL_RenderSetLogicalSize(sdl.renderer, options.width, options.height);
    // Turns on the text events that carry typed characters to the stage.
    SDL_StartTextInput();

    std::string noSound;
    auto sound = makeSdlSoundSystem(options.bookDir, &noSound);
    // A missing sound device is reported but does not stop the app; the null system takes its
    // place.
    if (!sound) {
        std::cerr << "gloamwick: no sound device (" << noSound << "); running silent\n";
        sound = makeNullSoundSystem(options.bookDir);
    }
    AppRunner runner(factory, options, std::move(sound),
                     [](Stage& stage) { return makeFfmpegVideoSystem(stage, VideoClock::Real); });
    runner.start();
    // Built last and so destroyed first, while the runner and SDL it refers to are still alive.
    WindowHost host(sdl, runner);
    host.run();
    host.reportFrames();
    return 0;
}

}  // namespace rt
