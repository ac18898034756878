/*
 * Moves a strip of film under the finger: vertical strokes step the clip's frames and shift it,
 * and a lift can start a run-on of further frames with a glide. The film gets its press listener
 * once loaded; a press adds move and lift listeners to the stage, and the lift takes them off and
 * may add a frame listener for the run-on. A new press, leaving the page and unloading all cancel
 * the run-on. The stage listeners capture the page, so the destructor removes them too.
 */
#include <cmath>

#include "runtime/device/AppLifecycle.h"
#include "pages/objects/ObjectPages.h"
#include "pages/objects/ReelInertia.h"
#include "runtime/tween/Random.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets Page060::kAssets{"Anime_Page060", Snapshot::Picture, {{"Cartucho", 2}}};

Page060::Page060(const PageArgs& args) : IllustratedPage(args, kAssets) {
    textLayer = 0;
    frameLayer = 2;
}

Page060::~Page060() {
    disarmStage();
    stopRunOn();
}

void Page060::notifyMovieclip(rt::MovieClip& root) {
    cartucho = child("Cartucho");
    if (!cartucho) return;
    if (rt::isAndroid()) cartucho->setCacheAsBitmap(true);
    cartucho->setAlpha(0);
    // Narrowed first, because the centring below reads the width back. With a natural width of 400
    // and a film 300 wide, the film becomes 255 and x is 200 - 127.5 = 72.5.
    cartucho->setWidth(cartucho->width() * 0.85);
    // Centred in the animation's own units.
    cartucho->setX(root.naturalWidth() / 2 - cartucho->width() / 2);
    cartuchoXonDown = cartucho->x();
    cartucho_factorScale = root.scaleX();  // the fitted width over the natural width
    cartucho->stop();
    downListener_ = cartucho->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event& e) {
        e.stopPropagation();
        onDown(static_cast<rt::TouchEvent&>(e));
    });
    rt::tweenTo(cartucho, 1, {rt::prop::alpha(cartucho, 1)});
}

void Page060::onDown(const rt::TouchEvent& e) {
    if (!cartucho || !stage) return;
    // Ending the run-on first lets a press catch a film that is still moving. Killing the tweens
    // may also cut the fade-in short, hence the alpha set to 1.
    stopRunOn();
    rt::tweens().killTweensOf(cartucho.get());
    cartucho->setAlpha(1);
    cartucho_moving = true;
    cartuchoXonDown = cartucho->x();
    cartucho_prevX = e.stageX;
    cartucho_prevY = e.stageY;
    // Cleared so that a press without vertical movement starts no run-on.
    cartucho_dYG0 = 0;
    moveListener_ = stage->addEventListener(rt::EventType::TOUCH_MOVE, [this](rt::Event& ev) {
        onMove(static_cast<rt::TouchEvent&>(ev));
    });
    upListener_ = stage->addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event&) { onUp(); });
}

// The film is placed by these rules alone, not by a drag as well: it stays centred,
// shakes sideways, moves against the finger's strokes and steps a frame a move.
void Page060::onMove(const rt::TouchEvent& e) {
    if (!cartucho_moving || !cartucho) return;
    const double x = e.stageX, y = e.stageY;
    const double dY = y - cartucho_prevY;
    cartucho_dY = dY;
    // Kept through still moves: steps of 6, 4 and 0 leave 4 here for onUp().
    if (dY != 0) cartucho_dYG0 = dY;
    // The shake is measured from x at the press, so it does not add up from move to move.
    cartucho->setX(cartuchoXonDown + 10 * rt::random().next01());
    cartucho->setY(cartucho->y() - cartucho_yFactor * dY);
    const double middle = 0.5 * cartucho_factorScale * cartucho->width();
    double target = 0;
    // Left of the middle an upward stroke tilts the film to 5 degrees and a downward one to -5;
    // right of it the signs swap. A tween starts only when the target changes, so a steady stroke
    // does not restart it at each move.
    if (x < middle) target = dY < 0 ? 5 : -5;
    if (x > middle) target = dY > 0 ? 5 : -5;
    if (target != lastRotation && dY != 0) {
        rt::tweens().killTweensOf(cartucho.get());
        rt::tweenTo(cartucho, 0.25, {rt::prop::rotation(cartucho, target)});
    }
    lastRotation = target;
    if (dY > 0) step(true);
    if (dY < 0) step(false);
    cartucho_prevX = x;
    cartucho_prevY = y;
}

void Page060::step(bool back) {
    if (!cartucho) return;
    // The clip's own stepping wraps at both ends.
    if (back) {
        cartucho->prevFrame();
    } else {
        cartucho->nextFrame();
    }
}

void Page060::onUp() {
    cartucho_moving = false;
    disarmStage();
    if (cartucho_dYG0 == 0 || !cartucho || !stage) return;
    // A last step of 10 gives T = cos(0.1) = 0.995 s. A step of 0.5 gives cos(2) = -0.416, and
    // there is no run-on.
    const double T = reelInertiaTime(cartucho_dYG0);
    if (T <= 0) return;
    runOnDirection_ = cartucho_dYG0 > 0 ? 1 : -1;
    // With T = 0.995 at 60 frames a second this is 47.76, rounded to 48 steps.
    runOnFrames = static_cast<int>(std::lround(0.8 * T * stage->frameRate()));
    frameListener_ = stage->addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) {
        // The listener goes on the frame after the last step, when the count is already 0.
        if (runOnFrames <= 0) {
            stopRunOn();
            return;
        }
        --runOnFrames;
        step(runOnDirection_ > 0);
    });
    rt::TweenOptions opts;
    opts.ease = rt::Ease::CubicOut;
    rt::tweenTo(cartucho, T, {rt::prop::y(cartucho, cartucho->y() + 20 * cartucho_dYG0)}, opts);
}

// Ends the frame steps only. The glide is a tween, which onDown(), playPage() and unload() kill
// for themselves.
void Page060::stopRunOn() {
    if (frameListener_ && stage) stage->removeEventListener(frameListener_);
    frameListener_ = 0;
    runOnFrames = 0;
}

void Page060::disarmStage() {
    if (!stage) return;
    if (moveListener_) stage->removeEventListener(moveListener_);
    if (upListener_) stage->removeEventListener(upListener_);
    moveListener_ = upListener_ = 0;
}

void Page060::playPage(bool play, bool rewind) {
    if (!play && cartucho) {
        // Without its press listener the film cannot be caught while it fades out;
        // notifyMovieclip() is what adds one again.
        if (downListener_) cartucho->removeEventListener(downListener_);
        downListener_ = 0;
        cartucho_moving = false;
        disarmStage();
        stopRunOn();
        rt::tweens().killTweensOf(cartucho.get());
        rt::tweenTo(cartucho, 1, {rt::prop::alpha(cartucho, 0)});
    }
    IllustratedPage::playPage(play, rewind);
}

void Page060::unload() {
    disarmStage();
    stopRunOn();
    if (cartucho) {
        if (downListener_) cartucho->removeEventListener(downListener_);
        rt::tweens().killTweensOf(cartucho.get());
    }
    downListener_ = 0;
    cartucho = nullptr;
    IllustratedPage::unload();
}

void Page060::describeReactions(rt::Json& out) const {
    if (!cartucho) return;
    const auto tenth = [](double v) { return std::round(v * 10) / 10; };
    out["cartucho"] = {{"frame", cartucho->currentFrame()},  {"y", tenth(cartucho->y())},
                       {"rotation", tenth(cartucho->rotation())}, {"moving", cartucho_moving},
                       {"dYG0", cartucho_dYG0},                 {"runOnFrames", runOnFrames}};
}

}  // namespace pages
