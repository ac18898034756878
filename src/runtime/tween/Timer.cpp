/*
 * Turns frame time into timer ticks. A timer enters a shared list when built and leaves it when
 * destroyed; each frame walks a copy of that list and advances the timers still alive. The shared
 * alive flag outlasts its timer, so both the walk and the tick loop can notice that a callback
 * destroyed it.
 */
#include "runtime/tween/Timer.h"

#include <algorithm>
#include <vector>

#include "runtime/common/FrameSteps.h"

namespace rt {
namespace {

struct Registered {
    Timer* timer;
    std::shared_ptr<bool> alive;
};

std::vector<Registered>& registry() {
    // Built on first use, so timers constructed during static initialisation find it ready.
    static std::vector<Registered> list;
    return list;
}

// Float sums of frame lengths land a hair short of the delay they should reach.
constexpr double kSlack = 1e-9;

}  // namespace

Timer::Timer(double delaySeconds, int repeatCount)
    : delay_(delaySeconds), repeatCount_(std::max(0, repeatCount)), alive_(std::make_shared<bool>(true)) {
    registry().push_back({this, alive_});
}

Timer::~Timer() {
    *alive_ = false;
    auto& list = registry();
    std::erase_if(list, [this](const Registered& r) { return r.timer == this; });
}

void Timer::start() {
    if (repeatCount_ > 0 && count_ >= repeatCount_) return;  // finished: reset() first
    running_ = true;
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
    running_ = false;
    count_ = 0;
    accumulated_ = 0;
}

void Timer::advance(double seconds) {
    if (!running_) return;
    const auto alive = alive_;  // a callback may destroy this timer
    accumulated_ += seconds;
    bool first = true;
    // With a delay of 0.1, a frame of 0.25 ticks twice and carries 0.05 over. Without a delay,
    // first limits it to one tick.
    while (running_ && (delay_ <= 0 ? first : accumulated_ + kSlack >= delay_)) {
        first = false;
        accumulated_ = delay_ <= 0 ? 0 : accumulated_ - delay_;
        ++count_;
        const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
        // Cleared before the callbacks, so one that calls reset() and start() leaves the timer
        // running.
        if (last) running_ = false;
        if (onTimer) {
            // Runs a copy, since the callback may replace onTimer or destroy the timer that holds
            // it.
            auto fn = onTimer;
            fn();
            if (!*alive) return;
        }
        if (last && onComplete) {
            auto fn = onComplete;
            fn();
            if (!*alive) return;
        }
    }
}

void advanceTimers(double seconds) {
    // A copy: callbacks create and destroy timers.
    const auto list = registry();
    for (const auto& r : list)
        if (*r.alive) r.timer->advance(seconds);
}

bool timersPending() {
    return std::any_of(registry().begin(), registry().end(),
                       [](const Registered& r) { return r.timer->running() && r.timer->repeatCount() > 0; });
}

namespace {
[[maybe_unused]] const bool kStepRegistered = registerFrameStep(FrameStep::Timers, {&advanceTimers, &timersPending});
}  // namespace

}  // namespace rt
