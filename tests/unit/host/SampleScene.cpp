/*
 * Builds a layered scene on the stage in start and then lets it run by itself. Children are added
 * back to front, so the sky lies under the moon, the window, the candle and the flame, and ripples
 * land on top of them. A tween fades the window in, a repeating timer flickers the flame, and a
 * touch listener spawns ripples. Their callbacks write to members of the scene, and describeState
 * reports the counters among them. stop undoes the listener and the timer before it lets go of the
 * stage.
 */
#include "SampleScene.h"

#include <cmath>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Random.h"
#include "runtime/tween/Tweener.h"

namespace hosttest {
namespace {

// A night sky seen through leaded glass: diagonal panes, each its own shade.
rt::BitmapDataPtr stainedGlass(int size) {
    auto bmd = std::make_shared<rt::BitmapData>(size, size, false, 0xFF000000);
    // A size of 256 gives panes 32 pixels wide. The size must be at least 8, as pane is a divisor
    // below.
    const int pane = size / 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // u and v number the two sets of diagonals. Adding size keeps x - y from going
            // negative: at x = 0, y = 255 it gives 1, so the remainder below stays in range too.
            const int u = (x + y) / pane, v = (x - y + size) / pane;
            const bool lead = (x + y) % pane < 2 || (x - y + size) % pane < 2;
            // One of five shades: 40, 62, 84, 106 or 128. For u = 1, v = 9 the sum is 856, the
            // remainder 1 and the shade 62. Red gets a third of it and green half, so the glass
            // stays blue.
            const int shade = 40 + ((u * 37 + v * 91) % 5) * 22;
            const std::uint32_t rgb = lead ? 0x101010
                                           : (static_cast<std::uint32_t>(shade / 3) << 16) |
                                                 (static_cast<std::uint32_t>(shade / 2) << 8) |
                                                 static_cast<std::uint32_t>(shade);
            bmd->setPixel32(x, y, 0xFF000000 | rgb);
        }
    return bmd;
}

// A round-topped window: straight sides and a half circle, as points in stage pixels.
std::vector<rt::Point> archPolygon(double left, double top, double width, double height) {
    std::vector<rt::Point> pts;
    const double r = width / 2;
    const double cx = left + r, cy = top + r;
    pts.push_back({left, top + height});
    // Half a turn in 24 steps, from the left side over the top to the right. Since y grows
    // downwards, the negative sines lead upwards: i = 12 gives (cx, top). The bottom edge is not
    // listed, but left to the side that closes the polygon.
    for (int i = 0; i <= 24; ++i) {
        const double a = rt::kPi + rt::kPi * i / 24;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    pts.push_back({left + width, top + height});
    return pts;
}

}  // namespace

void SampleScene::start(rt::Stage& stage, const rt::HostOptions&) {
    stage_ = &stage;
    const double w = stage.stageWidth(), h = stage.stageHeight();
    stage.setBackgroundColor(0x050308);

    auto sky = rt::make<rt::Shape>();
    sky->graphics().beginGradientFill(rt::GradientType::Linear,
                                      {{0x0B0E2A, 1, 0}, {0x2A1036, 1, 150}, {0x050308, 1, 255}},
                                      rt::Matrix::gradientBox(w, h, rt::kPi / 2));
    sky->graphics().drawRect(0, 0, w, h);
    sky->graphics().endFill();
    stage.addChild(sky);

    auto moon = rt::make<rt::Shape>();
    const double mr = w * 0.3;
    // The gradient box is moved by -mr so that its middle falls on the shape's own origin, where
    // the circle is drawn. The last stop has alpha 0, which lets the moon fade out without a hard
    // rim.
    moon->graphics().beginGradientFill(rt::GradientType::Radial,
                                       {{0xF4E9C8, 0.9, 0}, {0xF4E9C8, 0.35, 60}, {0x2A1036, 0, 255}},
                                       rt::Matrix::gradientBox(2 * mr, 2 * mr, 0, -mr, -mr));
    moon->graphics().drawCircle(0, 0, mr);
    moon->graphics().endFill();
    moon->setPosition(w * 0.72, h * 0.16);
    stage.addChild(moon);

    // The picture is clipped in stage coordinates, so the window slides in as a whole.
    window_ = rt::make<rt::Sprite>();
    const double ww = w * 0.56, wh = h * 0.42, wx = (w - ww) / 2, wy = h * 0.3;
    auto glass = rt::make<rt::Bitmap>(stainedGlass(256), true);
    // One scale for both axes, taken from the longer side, so the square picture covers the
    // window. On a 540 x 960 stage the window is 302.4 x 403.2 and the picture 403.2 square; the
    // clip cuts what sticks out on the right.
    glass->setScale(std::max(ww, wh) / 256);
    glass->setPosition(wx, wy);
    glass->setClipPolygon(archPolygon(wx, wy, ww, wh));
    window_->addChild(glass);
    auto frame = rt::make<rt::Shape>();
    frame->graphics().lineStyle(w * 0.012, 0x3A2A20);
    frame->graphics().drawPolygon(archPolygon(wx, wy, ww, wh));
    window_->addChild(frame);
    window_->setAlpha(0);
    stage.addChild(window_);
    rt::TweenOptions enter;
    enter.delay = 0.2;
    enter.onComplete = [this] { entered_ = true; };
    rt::tweenTo(window_, 1.5, {rt::prop::alpha(window_, 1)}, enter);

    const double fr = w * 0.05;
    auto candle = rt::make<rt::Shape>();
    // The candle's top lies 0.9 fr below the flame's origin and the flame reaches down 1 fr, so
    // the two overlap by 0.1 fr and no gap shows between them.
    const double cw = 1.6 * fr, cx = w / 2 - cw / 2, cy = h * 0.86 + 0.9 * fr;
    candle->graphics().beginGradientFill(rt::GradientType::Linear,
                                         {{0x8A7A60, 1, 0}, {0xF2E8D0, 1, 110}, {0x6A5A44, 1, 255}},
                                         rt::Matrix::gradientBox(cw, h * 0.1, 0, cx, cy));
    candle->graphics().drawRect(cx, cy, cw, h * 0.1);
    candle->graphics().endFill();
    stage.addChild(candle);

    flame_ = rt::make<rt::Sprite>();
    auto& g = flame_->graphics();
    g.beginGradientFill(rt::GradientType::Radial, {{0xFFF2B0, 1, 0}, {0xFF9A2E, 0.8, 110}, {0xFF5A00, 0, 255}},
                        rt::Matrix::gradientBox(4 * fr, 4 * fr, 0, -2 * fr, -2 * fr));
    // The origin sits two thirds of the way down the ellipse, so a change of scaleY moves the tip
    // twice as far as the base.
    g.drawEllipse(-fr, -2 * fr, 2 * fr, 3 * fr);
    g.endFill();
    flame_->setPosition(w / 2, h * 0.86);
    stage.addChild(flame_);
    flicker_ = std::make_unique<rt::Timer>(1.0 / 15);
    flicker_->onTimer = [this] {
        flame_->setAlpha(0.75 + 0.25 * rt::random().next01());
        flame_->setScaleY(0.9 + 0.2 * rt::random().next01());
    };
    flicker_->start();

    touchListener_ = stage.addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event& e) {
        const auto& t = static_cast<rt::TouchEvent&>(e);
        ++touches_;
        ripple(t.stageX, t.stageY);
    });
}

// The ring is drawn about its own origin and then placed, so scaling spreads it evenly around the
// touch. On a stage 540 wide its radius goes from about 13 to 86 pixels.
void SampleScene::ripple(double x, double y) {
    auto ring = rt::make<rt::Shape>();
    const double r = stage_->stageWidth() * 0.08;
    ring->graphics().lineStyle(stage_->stageWidth() * 0.006, 0xF4E9C8, 0.9);
    ring->graphics().drawCircle(0, 0, r);
    ring->setPosition(x, y);
    ring->setScale(0.3);
    stage_->addChild(ring);
    ++ripples_;
    rt::TweenOptions o;
    // Held weakly, so the callback does not keep the ring alive. If the ring is already gone the
    // removal is skipped, but the count still drops.
    std::weak_ptr<rt::Shape> weak = ring;
    o.onComplete = [this, weak] {
        if (auto r = weak.lock()) r->removeFromParent();
        --ripples_;
    };
    rt::tweenTo(ring, 0.8, {rt::prop::scaleX(ring, 2), rt::prop::scaleY(ring, 2), rt::prop::alpha(ring, 0)}, o);
}

void SampleScene::stop() {
    if (stage_) stage_->removeEventListener(touchListener_);
    // The timer goes before the flame, because its callback dereferences flame_.
    flicker_.reset();
    window_.reset();
    flame_.reset();
    stage_ = nullptr;
}

void SampleScene::describeState(rt::Json& state) {
    state["scene"] = "sample";
    state["entered"] = entered_;
    state["touches"] = touches_;
    state["ripples"] = ripples_;
}

std::unique_ptr<rt::App> makeSampleScene() { return std::make_unique<SampleScene>(); }

}  // namespace hosttest
