/*
 * Builds and runs a modal box of stacked buttons. The constructor lays everything out once,
 * hidden; show() then only turns the panel, moves the dimmer's alpha and switches the dimmer's tap
 * listener and the device lock. shown_ records what was last asked for, while the dimmer's
 * visibility follows the fades. Tween callbacks can outlive the box, so they test a lifetime token
 * before touching it.
 */
#include "orv/ButtonBox.h"

#include <cmath>

#include "orv/Device.h"
#include "runtime/tween/Tweener.h"

namespace orv {

namespace {
// Rounds to one decimal, so 187.54 is described as 187.5.
double tenth(double v) { return std::round(v * 10) / 10; }
}  // namespace

ButtonBox::ButtonBox(double width, double height, rt::Stage* stage, Device* device, std::vector<std::string> labels)
    : width(width), height(height), stage(stage), device(device), labels(std::move(labels)) {
    const double W = width, H = height;
    dimmer = rt::make<rt::Sprite>();
    dimmer->graphics().beginFill(0x000000, DIMMER_ALPHA);
    dimmer->graphics().drawRect(0, 0, W, H);
    dimmer->graphics().endFill();
    subcontainer = rt::make<rt::Sprite>();
    // Centres the square of side W on the height: with W 1000 and H 1600 its top is at 300.
    subcontainer->setPosition(0, (H - W) / 2);
    const double slots = static_cast<double>(this->labels.size());
    for (std::size_t i = 0; i < this->labels.size(); ++i) {
        auto button = std::make_shared<SocialButton>(this->labels[i]);
        // As tall as the picture's proportions at W / 0.8 wide: every slot stretched alike.
        const double h = button->naturalWidth() > 0 ? button->naturalHeight() * W / (BUTTON_WIDTH * button->naturalWidth()) : 0;
        // With W 1000 and a 400 x 100 picture, h is 100 * 1000 / (0.8 * 400) = 312.5 and the
        // button is 800 wide. Two slots make a block 625 tall, so they start at 187.5 and 500,
        // each 100 from the left. A picture without width gives height 0.
        button->setButtonSize(BUTTON_WIDTH * W, h);
        button->setPosition((1 - BUTTON_WIDTH) / 2 * W, (W - slots * h) / 2 + static_cast<double>(i) * h);
        // A button with an empty caption is kept in `buttons` but not put on the panel, so slot
        // numbers go on matching the labels.
        if (!this->labels[i].empty()) subcontainer->addChild(button);
        buttons.push_back(button);
    }
    dimmer->addChild(subcontainer);
    dimmer->setAlpha(0);
    dimmer->setVisible(false);
    dimmer->setName("buttonBox");
    if (stage) stage->addChild(dimmer);
}

ButtonBox::~ButtonBox() {
    // The dimmer is a shared pointer and may outlive the box, so its fades and the listener that
    // captures `this` are removed explicitly.
    rt::tweens().killTweensOf(dimmer.get());
    if (dimmerTap_) dimmer->removeEventListener(dimmerTap_);
    dimmer->removeFromParent();
}

// A slot out of range is ignored. Each call adds a listener, so a second action on a slot joins
// the first and does not replace it.
void ButtonBox::onTap(std::size_t slot, std::function<void()> action) {
    if (slot >= buttons.size()) return;
    buttons[slot]->addEventListener(rt::EventType::TOUCH_TAP, [action = std::move(action)](rt::Event& e) {
        e.stopPropagation();
        action();
    });
}

void ButtonBox::placePanel() {
    const double W = width, H = height;
    const std::string orientation = device ? device->deviceOrientation : "";
    if (orientation == "default") {
        subcontainer->setRotation(0);
        subcontainer->setPosition(0, (H - W) / 2);
    } else if (orientation == "rotatedLeft") {
        subcontainer->setRotation(90);
        // The panel turns about its top left corner, and a quarter turn clockwise swings it to the
        // left of that point; x = W brings it back on screen. With W 1000 and H 1600 it covers 0
        // to 1000 across and 300 to 1300 down.
        subcontainer->setPosition(W, (H - W) / 2);
    } else if (orientation == "rotatedRight") {
        subcontainer->setRotation(-90);
        subcontainer->setPosition(0, H / 2);
    }
    // Anything else (no reading yet): where it was last.
}

void ButtonBox::show(bool _show) {
    placePanel();
    // A hide still fading would otherwise complete after the box was reopened, making it invisible
    // and unlocking the device.
    rt::tweens().killTweensOf(dimmer.get());
    shown_ = _show;
    std::weak_ptr<void> alive = lifetime_.token();
    rt::TweenOptions opts;
    if (_show) {
        if (device) device->setLocked(true);
        // Zero means no listener, so showing a box that is already open does not add a second one.
        if (!dimmerTap_)
            dimmerTap_ = dimmer->addEventListener(rt::EventType::TOUCH_TAP, [this](rt::Event&) { close(); });
        opts.onStart = [this, alive] {
            if (!alive.expired()) dimmer->setVisible(true);
        };
        rt::tweenTo(dimmer, SHOW_SECONDS, {rt::prop::alpha(dimmer, 1)}, std::move(opts));
    } else {
        // Removed as the fade starts, not when it ends, so further taps on the fading dimmer do
        // not restart it.
        if (dimmerTap_) dimmer->removeEventListener(dimmerTap_);
        dimmerTap_ = 0;
        opts.onComplete = [this, alive] {
            if (alive.expired()) return;
            dimmer->setVisible(false);
            if (device) device->setLocked(false);
        };
        rt::tweenTo(dimmer, HIDE_SECONDS, {rt::prop::alpha(dimmer, 0)}, std::move(opts));
    }
}

rt::Json ButtonBox::describe() const {
    rt::Json shownButtons = rt::Json::array();
    for (const auto& b : buttons) {
        // Leaves out the gap slots, whose buttons were never added to the panel.
        if (!subcontainer->contains(b.get())) continue;
        shownButtons.push_back({{"label", b->caption()},
                                {"x", tenth(b->x())},
                                {"y", tenth(b->y())},
                                {"w", tenth(b->buttonWidth())},
                                {"h", tenth(b->buttonHeight())}});
    }
    // "shown" changes as soon as show() is called; "visible" stays true during a hide until the
    // fade is over.
    return {{"shown", shown_},
            {"visible", dimmer->visible()},
            {"alpha", tenth(dimmer->alpha())},
            {"panel", {{"x", tenth(subcontainer->x())}, {"y", tenth(subcontainer->y())},
                       {"rotation", tenth(subcontainer->rotation())}}},
            {"buttons", shownButtons}};
}

}  // namespace orv
