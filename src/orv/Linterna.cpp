/*
 * Draws a gradient oval, uses it as the mask of one layer and moves it with the finger. Touch
 * downs and ups call toward, which eases either the oval's opacity or, with flicker, the base
 * strength that the timer's flicker wavers under. start arms the listeners and timer, stop disarms
 * them, and unload also ends the tweens and takes the oval away. After unload the oval is null,
 * and start and setXY do nothing.
 */
#include "orv/Linterna.h"

#include "runtime/tween/Random.h"
#include "runtime/tween/Tweener.h"

namespace orv {

Linterna::Linterna(double radio, rt::Sprite* container, rt::DisplayObjectPtr conainterMasked, double appContainerScaleX,
                   rt::Stage* screen, std::uint32_t color, double tilt)
    : radio(radio),
      container(container),
      conainterMasked(std::move(conainterMasked)),
      appContainerScaleX(appContainerScaleX),
      tilt(tilt),
      screen_(screen) {
    // With radio 100 and appContainerScaleX 0.5 the oval is 200 x 100, which the scale shows as
    // 100 x 100. Drawing it from -w/2, -h/2 puts its centre on its position, as setXY needs.
    const double w = radio / appContainerScaleX, h = radio;
    ovalo = rt::make<rt::Shape>();
    ovalo->setName("ovalo");
    ovalo->graphics().beginGradientFill(rt::GradientType::Radial, {{color, 1, 0}, {color, 0.3, 100}, {color, 0.01, 255}},
                                        rt::Matrix::gradientBox(w, h, 0, -w / 2, -h / 2));
    ovalo->graphics().drawEllipse(-w / 2, -h / 2, w, h);
    ovalo->graphics().endFill();
    ovalo->setAlpha(0);
    // Both are pictures that never change inside: moving the light or changing its
    // strength only recomposes them.
    ovalo->setCacheAsBitmap(true);
    if (this->container) this->container->addChild(ovalo);
    if (this->conainterMasked) {
        this->conainterMasked->setCacheAsBitmap(true);
        this->conainterMasked->setMask(ovalo);
    }
    // Whether this timer exists also decides in toward which value is eased.
    if (tilt > 0) {
        timer_ = std::make_unique<rt::Timer>(FLICKER_PERIOD);
        timer_->onTimer = [this] { flicker(); };
    }
}

Linterna::~Linterna() { unload(); }

void Linterna::setXY(double x, double y) {
    if (ovalo) ovalo->setPosition(x, y);
}

void Linterna::start() {
    if (!ovalo) return;
    stop();  // never two sets of listeners
    if (container) {
        moveListener_ = container->addEventListener(rt::EventType::TOUCH_MOVE, [this](rt::Event& e) {
            auto& touch = static_cast<rt::TouchEvent&>(e);
            // Touches arrive in stage coordinates, while the oval is placed in its parent's.
            const rt::Point p = container->globalToLocal({touch.stageX, touch.stageY});
            setXY(p.x, p.y);
        });
    }
    if (screen_) {
        downListener_ = screen_->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event&) { toward(1); });
        upListener_ = screen_->addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event&) { toward(DIM_STRENGTH); });
    }
    if (timer_) timer_->start();
}

void Linterna::stop() {
    // container and screen_ are plain pointers, so both must outlive a started light.
    if (container && moveListener_) container->removeEventListener(moveListener_);
    if (screen_ && downListener_) screen_->removeEventListener(downListener_);
    if (screen_ && upListener_) screen_->removeEventListener(upListener_);
    // Zero means not listening, so a second stop removes nothing.
    moveListener_ = downListener_ = upListener_ = 0;
    if (timer_) timer_->stop();
}

void Linterna::unload() {
    stop();
    timer_.reset();
    // Tweens write into this object and the oval, so both sets end before the oval is let go.
    rt::tweens().killTweensOf(this);
    if (!ovalo) return;
    rt::tweens().killTweensOf(ovalo.get());
    // A mask that someone else has set on the layer since then is left alone.
    if (conainterMasked && conainterMasked->mask() == ovalo) conainterMasked->setMask(nullptr);
    ovalo->removeFromParent();
    ovalo = nullptr;
}

void Linterna::toward(double strength) {
    if (timer_) {
        // The flicker owns the opacity; only the strength it wavers under moves.
        rt::tweens().killTweensOf(this);
        // The old tween is killed first, or a quick down and up would leave two pulling at one
        // value.
        rt::tweens().to(this, alive_, FADE_TIME, {rt::prop::value(&alphaBase, strength)});
    } else {
        rt::tweens().killTweensOf(ovalo.get());
        rt::tweenTo(ovalo, FADE_TIME, {rt::prop::alpha(ovalo, strength)});
    }
}

void Linterna::flicker() {
    // Wavers between alphaBase * (1 - tilt) and alphaBase: with tilt 0.3, from 0.7 to 1 while a
    // finger is down and from 0.14 to 0.2 otherwise.
    if (ovalo) ovalo->setAlpha(alphaBase * (1 - tilt + tilt * rt::random().next01()));
}

}  // namespace orv
