#pragma once
// Value animations: numeric properties moved from their present value to a target
// over seconds (the host's clock) or over display frames, with a delay, an ease and
// start/step/complete actions. Also one-shot delayed calls. Everything runs on the
// main thread from advance(), once per display frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/tween/Ease.h"

namespace rt {

struct TweenProp {
    std::function<double()> get;       // read once when the tween starts (after its delay)
    std::function<void(double)> set;   // written on every step
    double to = 0;
};

struct TweenOptions {
    double delay = 0;          // seconds, or frames with useFrames
    Ease ease = Ease::QuadOut;
    bool useFrames = false;    // duration and delay count display frames
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

using TweenId = std::uint64_t;

class Tweener {
public:
    // `target` names the animated thing for killTweensOf (any stable address);
    // `alive` ends the tween silently when it expires (empty: lives until done).
    // A tween of zero duration and zero delay starts, steps and completes in the call.
    TweenId to(const void* target, std::weak_ptr<void> alive, double duration,
               std::vector<TweenProp> props, TweenOptions opts = {});
    // Runs fn once after `delay` seconds (frames with useFrames); a zero delay still waits
    // for the next advance().
    TweenId delayedCall(double delay, std::function<void()> fn, std::weak_ptr<void> alive = {},
                        const void* target = nullptr, bool useFrames = false);

    // Ends every tween and delayed call of target; with complete, they jump to their
    // end values first and run their completion actions.
    void killTweensOf(const void* target, bool complete = false);
    void kill(TweenId id);
    bool isTweening(const void* target) const;  // a tween or delayed call of target is scheduled
    bool pending() const;  // anything scheduled at all
    std::size_t count() const;

    // One display frame that lasted `seconds`: second-based tweens move by that much,
    // frame-based ones by one frame. Tweens added during the call start next time. An
    // action that kills its own tween during its step ends it without completion.
    void advance(double seconds);
    double now() const { return time_; }  // seconds advanced so far

    void clear();

private:
    struct Item;
    std::vector<std::shared_ptr<Item>> items_;
    TweenId next_ = 1;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    void step(Item& it, double elapsedUnits);
};

// The running app's tweener (installed by the host; tests may install their own).
Tweener& tweens();
void setTweens(Tweener* t);

// Properties of display objects, for Tweener::to. The tween ends by itself once the
// object is destroyed.
namespace prop {
TweenProp x(const DisplayObjectPtr& o, double to);
TweenProp y(const DisplayObjectPtr& o, double to);
TweenProp alpha(const DisplayObjectPtr& o, double to);
TweenProp scaleX(const DisplayObjectPtr& o, double to);
TweenProp scaleY(const DisplayObjectPtr& o, double to);
TweenProp rotation(const DisplayObjectPtr& o, double to);
TweenProp value(double* field, double to);  // a field of an object whose lifetime the caller ties via `alive`
}  // namespace prop

// Shorthand: tween display properties of `o`, its target and lifetime being `o`.
TweenId tweenTo(const DisplayObjectPtr& o, double duration, std::vector<TweenProp> props, TweenOptions opts = {});

}  // namespace rt
