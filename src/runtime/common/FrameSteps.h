#pragma once
// The work a module does once per display frame, registered with the frame loop so the
// host needs to know no module by name. The host runs the slots in the order of
// FrameStep, the stage's enter-frame listeners between Clips and Sounds; a slot with
// nothing registered is skipped. Main thread only.
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

namespace rt {

enum class FrameStep : std::size_t {
    Clips,    // playheads move before the frame's listeners read them
    Sounds,   // before tweens and timers, so what they start reads this frame's sound clock
    Videos,   // after the sounds: a video's clock follows its sound
    Tweens,
    Timers,
    Sensors,  // readings reach listeners after everything the frame itself moved
    Count
};

struct FrameStepHooks {
    std::function<void(double seconds)> advance;
    std::function<bool()> pending;  // empty: never keeps a robot's `settle` waiting
};

namespace detail {
inline std::array<FrameStepHooks, static_cast<std::size_t>(FrameStep::Count)>& frameSteps() {
    static std::array<FrameStepHooks, static_cast<std::size_t>(FrameStep::Count)> steps;
    return steps;
}
}  // namespace detail

// One module per slot: registering again replaces. Returns true, so a module can
// register from a namespace-scope initialiser.
inline bool registerFrameStep(FrameStep step, FrameStepHooks hooks) {
    detail::frameSteps()[static_cast<std::size_t>(step)] = std::move(hooks);
    return true;
}

// Runs the registered slots from `first` to `last`, both included.
inline void runFrameSteps(FrameStep first, FrameStep last, double seconds) {
    for (auto i = static_cast<std::size_t>(first); i <= static_cast<std::size_t>(last); ++i)
        if (const auto& advance = detail::frameSteps()[i].advance) advance(seconds);
}

inline bool frameStepsPending() {
    for (const auto& hooks : detail::frameSteps())
        if (hooks.pending && hooks.pending()) return true;
    return false;
}

}  // namespace rt
