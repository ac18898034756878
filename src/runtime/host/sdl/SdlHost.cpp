#include "runtime/host/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <vector>

#include "runtime/device/Accelerometer.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/display/BitmapData.h"
#include "runtime/host/AppRunner.h"
#include "runtime/host/sdl/DeviceSensor.h"
#include "runtime/host/sdl/ViewTurn.h"
#include "runtime/host/sdl/WindowKeys.h"
#include "runtime/render/Render.h"

namespace rt {
namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr double kFrameSeconds = 1.0 / 30;
constexpr double kLongestFrame = 0.1;  // a stall moves animations by at most this much

// Keys the stage's text fields understand, by their SDL name.
const char* fieldKeyName(SDL_Keycode k) {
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

class WindowHost {
public:
    WindowHost(SdlResources& sdl, AppRunner& runner) : sdl_(sdl), runner_(runner) {
        const Stage& s = runner.stage();
        screen_ = std::make_shared<BitmapData>(s.stageWidth(), s.stageHeight(), false, 0xFF000000);
    }

    void run() {
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        std::uint64_t last = SDL_GetPerformanceCounter();
        std::uint64_t deadline = last;
        const auto period = static_cast<std::uint64_t>(ticksPerSecond * kFrameSeconds);
        while (!quit_) {
            const std::uint64_t now = SDL_GetPerformanceCounter();
            const double dt = std::clamp((now - last) / ticksPerSecond, 0.0, kLongestFrame);
            last = now;
            runner_.frame(dt, [this] { deliverInput(); });
            present();
            deadline += period;
            const std::uint64_t after = SDL_GetPerformanceCounter();
            if (after < deadline)
                SDL_Delay(static_cast<Uint32>((deadline - after) * 1000 / SDL_GetPerformanceFrequency()));
            else
                deadline = after;  // behind: do not try to catch up in a burst
        }
    }

private:
    void deliverInput() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !down_) {
                        down_ = true;
                        const Point p = toScreen(e.button.x, e.button.y);
                        runner_.stage().touchDown(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (down_) {
                        const Point p = toScreen(e.motion.x, e.motion.y);
                        runner_.stage().touchMove(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && down_) {
                        down_ = false;
                        const Point p = toScreen(e.button.x, e.button.y);
                        runner_.stage().touchUp(p.x, p.y);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && down_) {
                        down_ = false;  // the finger cannot stay down where we no longer see it
                        const Point p = runner_.stage().lastTouch();
                        runner_.stage().touchUp(p.x, p.y);
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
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
        for (const auto& wk : windowKeys()) {
            if (SDL_GetKeyFromName(wk.key) == k.sym && wk.ctrl == ctrl) {
                act(wk.action);
                return;
            }
        }
        if (const char* name = fieldKeyName(k.sym)) runner_.stage().keyDown(name);
    }

    void togglePose(const char* pose) {
        const auto reading = *poseReading(pose);
        const auto now = accelerationReading();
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
                active_ = !active_;
                notifyActivation(active_);
                break;
        }
    }

    // The view follows the device: landscape while it lies on a side.
    void turnView() {
        const int turns = viewQuarterTurns(accelerationReading());
        if (turns == turns_) return;
        const bool swap = (turns % 2) != (turns_ % 2);
        turns_ = turns;
        int vw = 0, vh = 0;
        turnedViewSize(screen_->width(), screen_->height(), turns_, vw, vh);
        SDL_RenderSetLogicalSize(sdl_.renderer, vw, vh);
        if (swap) {
            int w = 0, h = 0;
            SDL_GetWindowSize(sdl_.window, &w, &h);
            SDL_SetWindowSize(sdl_.window, h, w);
        }
    }

    // Resizing keeps the screen's shape: the window takes the nearer size of that shape. A window
    // manager that insists on its own size (maximised, tiled) gets it, letterboxed.
    void keepAspect(int w, int h) {
        if (SDL_GetWindowFlags(sdl_.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
        if (w == seenW_ && h == seenH_) return;  // our last request was refused: leave it
        seenW_ = w;
        seenH_ = h;
        int vw = 0, vh = 0;
        turnedViewSize(screen_->width(), screen_->height(), turns_, vw, vh);
        const double aspect = static_cast<double>(vw) / vh;
        const int wantW = static_cast<int>(h * aspect + 0.5);
        const int wantH = static_cast<int>(w / aspect + 0.5);
        if (std::abs(wantW - w) <= 1 || std::abs(wantH - h) <= 1) return;
        if (std::abs(wantW - w) < std::abs(wantH - h))
            SDL_SetWindowSize(sdl_.window, wantW, h);
        else
            SDL_SetWindowSize(sdl_.window, w, wantH);
    }

    Point toScreen(int x, int y) const {
        return viewToScreen({static_cast<double>(x), static_cast<double>(y)}, screen_->width(), screen_->height(),
                            turns_);
    }

    void present() {
        const Stage& stage = runner_.stage();
        // Drawing is the frame's dearest step: skip it while nothing on the stage changed.
        if (!drawn_ || stage.drawVersion() != drawnVersion_) {
            render::renderStage(stage, *screen_);
            SDL_UpdateTexture(sdl_.texture, nullptr, screen_->data(), screen_->stride());
            drawnVersion_ = stage.drawVersion();
            drawn_ = true;
        }
        SDL_SetRenderDrawColor(sdl_.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl_.renderer);
        int vw = 0, vh = 0;
        turnedViewSize(screen_->width(), screen_->height(), turns_, vw, vh);
        const SDL_Rect dst{(vw - screen_->width()) / 2, (vh - screen_->height()) / 2, screen_->width(),
                           screen_->height()};
        SDL_RenderCopyEx(sdl_.renderer, sdl_.texture, nullptr, &dst, 90.0 * turns_, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(sdl_.renderer);
    }

    SdlResources& sdl_;
    DeviceSensor sensor_;
    AppRunner& runner_;
    BitmapDataPtr screen_;
    bool quit_ = false;
    bool down_ = false;
    bool active_ = true;
    bool drawn_ = false;
    std::uint64_t drawnVersion_ = 0;
    int turns_ = 0;
    int seenW_ = 0, seenH_ = 0;
};

// The largest window of the screen's shape that fits the desktop, at most the screen's size.
void fitWindow(int screenW, int screenH, int& w, int& h) {
    w = screenW;
    h = screenH;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const double fit = std::min({1.0, 0.9 * usable.w / screenW, 0.9 * usable.h / screenH});
    w = std::max(1, static_cast<int>(screenW * fit));
    h = std::max(1, static_cast<int>(screenH * fit));
}

}  // namespace

int runWindow(AppFactory factory, HostOptions options) {
    if (options.width <= 0 || options.height <= 0) {
        options.width = kDefaultWidth;
        options.height = kDefaultHeight;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "gloamwick: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SdlResources sdl;
    int w = 0, h = 0;
    fitWindow(options.width, options.height, w, h);
    sdl.window = SDL_CreateWindow("Gloamwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (sdl.window && !sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl.renderer)
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        options.width, options.height);
    if (!sdl.texture) {
        std::cerr << "gloamwick: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    // Logical size: SDL letterboxes the screen into the window at any HiDPI scale and
    // gives mouse positions in screen pixels.
    SDL_RenderSetLogicalSize(sdl.renderer, options.width, options.height);
    SDL_StartTextInput();

    auto sound = makeSdlSoundSystem(options.bookDir);
    if (!sound) {
        std::cerr << "gloamwick: no sound device; running silent\n";
        sound = makeNullSoundSystem(options.bookDir);
    }
    AppRunner runner(factory, options, std::move(sound),
                     [](Stage& stage) { return makeFfmpegVideoSystem(stage, VideoClock::Real); });
    runner.start();
    WindowHost host(sdl, runner);
    host.run();
    return 0;
}

}  // namespace rt
