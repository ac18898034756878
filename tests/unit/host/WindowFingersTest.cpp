// The window host's touch input end to end: SDL events in the queue, the app's stage
// touches out, on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/host/App.h"
#include "runtime/host/sdl/SdlHost.h"

namespace {

struct Touch {
    std::string kind;
    double x, y;
};
std::vector<Touch> g_touches;

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Records the stage's touches, and queues what a touch screen would send, then a quit.
struct FingersApp : rt::App {
    void start(rt::Stage& stage, const rt::HostOptions&) override {
        const std::pair<const char*, const char*> kinds[] = {
            {rt::EventType::TOUCH_DOWN, "down"}, {rt::EventType::TOUCH_MOVE, "move"}, {rt::EventType::TOUCH_UP, "up"}};
        for (auto [type, name] : kinds) {
            stage.addEventListener(type, [kind = std::string(name)](rt::Event& e) {
                auto* t = dynamic_cast<rt::TouchEvent*>(&e);
                g_touches.push_back({kind, t->stageX, t->stageY});
            });
        }
        // What SDL makes up from a touch, which may come first: the same finger again.
        SDL_Event fromTouch{};
        fromTouch.type = SDL_MOUSEBUTTONDOWN;
        fromTouch.button.which = SDL_TOUCH_MOUSEID;
        fromTouch.button.button = SDL_BUTTON_LEFT;
        fromTouch.button.x = 3;
        fromTouch.button.y = 3;
        push(fromTouch);
        push(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
        push(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));  // a second finger
        push(finger(SDL_FINGERMOTION, 1, 0.25f, 0.75f));
        push(finger(SDL_FINGERMOTION, 2, 0.9f, 0.9f));
        push(finger(SDL_FINGERUP, 2, 0.9f, 0.9f));
        push(finger(SDL_FINGERUP, 1, 0.25f, 0.75f));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
    }
    void stop() override {}
};

std::unique_ptr<rt::App> makeFingersApp() { return std::make_unique<FingersApp>(); }

TEST(WindowFingers, TheFirstFingerIsTheTouchAtItsPlaceOnTheScreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_touches.clear();
    rt::HostOptions options;
    options.width = 540;
    options.height = 960;
    ASSERT_EQ(rt::runWindow(&makeFingersApp, options), 0);
    SDL_Quit();
    // Fingers come in fractions of the window; the window shows the 540 x 960 screen whole,
    // so a fraction of the window is (within a pixel's rounding) that fraction of the screen.
    ASSERT_EQ(g_touches.size(), 3u);
    const Touch want[] = {{"down", 270, 480}, {"move", 135, 720}, {"up", 135, 720}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_touches[i].kind, want[i].kind) << i;
        EXPECT_NEAR(g_touches[i].x, want[i].x, 3) << i;
        EXPECT_NEAR(g_touches[i].y, want[i].y, 3) << i;
    }
}

}  // namespace
