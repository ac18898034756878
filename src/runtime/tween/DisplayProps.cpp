/*
 * Pairs a getter and a setter of a display object with an end value, giving the tweener something
 * it can animate. The named functions just pick the pair; one shared helper wraps it in closures
 * that look the object up again on each read and write. tweenTo passes such properties to the
 * installed tweener.
 */
#include "runtime/tween/Tweener.h"

namespace rt {
namespace prop {
namespace {

using Getter = double (DisplayObject::*)() const;
using Setter = void (DisplayObject::*)(double);

// Holds the object weakly: the tween, not the property, decides how long it lives.
TweenProp of(const DisplayObjectPtr& o, Getter get, Setter set, double to) {
    // Once the object is gone, a read gives 0.0 and a write does nothing.
    std::weak_ptr<DisplayObject> w = o;
    return {[w, get]() {
                auto p = w.lock();
                return p ? ((*p).*get)() : 0.0;
            },
            [w, set](double v) {
                if (auto p = w.lock()) ((*p).*set)(v);
            },
            to};
}

}  // namespace

TweenProp x(const DisplayObjectPtr& o, double to) { return of(o, &DisplayObject::x, &DisplayObject::setX, to); }
TweenProp y(const DisplayObjectPtr& o, double to) { return of(o, &DisplayObject::y, &DisplayObject::setY, to); }
TweenProp alpha(const DisplayObjectPtr& o, double to) {
    return of(o, &DisplayObject::alpha, &DisplayObject::setAlpha, to);
}
TweenProp scaleX(const DisplayObjectPtr& o, double to) {
    return of(o, &DisplayObject::scaleX, &DisplayObject::setScaleX, to);
}
TweenProp scaleY(const DisplayObjectPtr& o, double to) {
    return of(o, &DisplayObject::scaleY, &DisplayObject::setScaleY, to);
}
TweenProp rotation(const DisplayObjectPtr& o, double to) {
    return of(o, &DisplayObject::rotation, &DisplayObject::setRotation, to);
}

}  // namespace prop

TweenId tweenTo(const DisplayObjectPtr& o, double duration, std::vector<TweenProp> props, TweenOptions opts) {
    // The raw address is what killTweensOf must be given to find this tween; o itself becomes the
    // weak lifetime.
    return tweens().to(o.get(), o, duration, std::move(props), std::move(opts));
}

}  // namespace rt
