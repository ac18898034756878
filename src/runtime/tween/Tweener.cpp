#include "runtime/tween/Tweener.h"

#include <algorithm>

#include "runtime/common/FrameSteps.h"
#include "runtime/common/Installed.h"

namespace rt {
namespace {

// Float sums of frame lengths land a hair short of the times they should reach.
constexpr double kSlack = 1e-9;

// An empty weak_ptr (no lifetime given) differs from an expired one: it owns nothing.
bool ownsNothing(const std::weak_ptr<void>& w) {
    const std::weak_ptr<void> none;
    return !w.owner_before(none) && !none.owner_before(w);
}

}  // namespace

struct Tweener::Item {
    TweenId id = 0;
    const void* target = nullptr;
    std::weak_ptr<void> alive;
    bool tied = false;  // alive was given
    double duration = 0;
    std::vector<TweenProp> props;
    std::vector<double> from;
    TweenOptions opts;
    std::function<void()> call;  // set for a delayed call
    double elapsed = 0;          // seconds, or frames with useFrames, since it was added
    bool started = false;
    bool done = false;           // completed or killed: never touched again

    bool expired() const { return tied && alive.expired(); }
};

TweenId Tweener::to(const void* target, std::weak_ptr<void> alive, double duration,
                    std::vector<TweenProp> props, TweenOptions opts) {
    auto it = std::make_shared<Item>();
    it->id = next_++;
    it->target = target;
    it->tied = !ownsNothing(alive);
    it->alive = std::move(alive);
    it->duration = std::max(0.0, duration);
    it->props = std::move(props);
    it->opts = std::move(opts);
    it->opts.delay = std::max(0.0, it->opts.delay);
    const TweenId id = it->id;
    if (it->duration == 0 && it->opts.delay == 0) {
        // Completes inside the call, so callers can rely on the end values right away.
        if (!it->expired()) step(*it, 0);
        return id;
    }
    items_.push_back(std::move(it));
    return id;
}

TweenId Tweener::delayedCall(double delay, std::function<void()> fn, std::weak_ptr<void> alive,
                             const void* target, bool useFrames) {
    auto it = std::make_shared<Item>();
    it->id = next_++;
    it->target = target;
    it->tied = !ownsNothing(alive);
    it->alive = std::move(alive);
    it->call = fn ? std::move(fn) : [] {};
    it->opts.delay = std::max(0.0, delay);
    it->opts.useFrames = useFrames;
    items_.push_back(it);
    return it->id;
}

void Tweener::step(Item& it, double elapsedUnits) {
    const double delay = it.opts.delay;
    if (elapsedUnits + kSlack < delay) return;
    if (it.call) {
        if (delay == 0 && elapsedUnits == 0) return;  // a zero delay waits for the next frame
        it.done = true;
        auto fn = it.call;
        fn();
        return;
    }
    // Every action may end this tween (or its object): check before going on.
    if (!it.started) {
        it.started = true;
        it.from.clear();
        for (auto& p : it.props) it.from.push_back(p.get ? p.get() : 0.0);
        if (it.opts.onStart) {
            auto fn = it.opts.onStart;
            fn();
            if (it.done || it.expired()) return;
        }
    }
    const double local = elapsedUnits - delay;
    const bool finished = it.duration == 0 || local + kSlack >= it.duration;
    const double eased = finished ? 1.0 : applyEase(it.opts.ease, local / it.duration);
    for (std::size_t i = 0; i < it.props.size(); ++i) {
        auto& p = it.props[i];
        if (p.set) p.set(it.from[i] + (p.to - it.from[i]) * eased);
    }
    if (it.opts.onUpdate) {
        auto fn = it.opts.onUpdate;
        fn();
        if (it.done || it.expired()) return;  // killed by its own step action: no completion
    }
    if (!finished) return;
    it.done = true;
    if (it.opts.onComplete) {
        auto fn = it.opts.onComplete;
        fn();
    }
}

void Tweener::advance(double seconds) {
    time_ += seconds;
    ++frame_;
    // A copy: actions add and kill tweens; those added now start next time.
    const auto snapshot = items_;
    for (const auto& it : snapshot) {
        if (it->done) continue;
        if (it->expired()) {
            it->done = true;
            continue;
        }
        it->elapsed += it->opts.useFrames ? 1.0 : seconds;
        step(*it, it->elapsed);
    }
    std::erase_if(items_, [](const std::shared_ptr<Item>& it) { return it->done || it->expired(); });
}

void Tweener::killTweensOf(const void* target, bool complete) {
    std::vector<std::shared_ptr<Item>> killed;
    std::erase_if(items_, [&](const std::shared_ptr<Item>& it) {
        if (it->target != target || it->done) return false;
        it->done = true;
        killed.push_back(it);
        return true;
    });
    if (!complete) return;
    for (auto& it : killed) {
        if (it->expired()) continue;
        it->done = false;  // let step() run it to its end once
        const double end = it->opts.delay + it->duration + 1;
        step(*it, it->call ? std::max(end, 1.0) : end);
        it->done = true;
    }
}

void Tweener::kill(TweenId id) {
    std::erase_if(items_, [id](const std::shared_ptr<Item>& it) {
        if (it->id != id) return false;
        it->done = true;
        return true;
    });
}

bool Tweener::isTweening(const void* target) const {
    return std::any_of(items_.begin(), items_.end(), [target](const std::shared_ptr<Item>& it) {
        return it->target == target && !it->done && !it->expired();
    });
}

bool Tweener::pending() const { return count() > 0; }

std::size_t Tweener::count() const {
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), [](const std::shared_ptr<Item>& it) {
        return !it->done && !it->expired();
    }));
}

void Tweener::clear() {
    for (auto& it : items_) it->done = true;
    items_.clear();
}

Tweener& tweens() { return Installed<Tweener>::get(); }
void setTweens(Tweener* t) { Installed<Tweener>::set(t); }

namespace {
[[maybe_unused]] const bool kStepRegistered = registerFrameStep(
    FrameStep::Tweens, {[](double seconds) { tweens().advance(seconds); }, [] { return tweens().pending(); }});
}  // namespace

}  // namespace rt
