/*
 * Keeps a weak list of root clips and ticks each live one once per frame step, whatever time has
 * passed. Released and destroyed roots are dropped from the list before it is walked or counted.
 */
#include "runtime/clip/ClipTicker.h"

#include <vector>

#include "runtime/clip/MovieClip.h"
#include "runtime/common/FrameSteps.h"

namespace rt {
namespace {

std::vector<std::weak_ptr<MovieClip>>& roots() {
    static std::vector<std::weak_ptr<MovieClip>> list;
    return list;
}

void forgetGone() {
    std::erase_if(roots(), [](const std::weak_ptr<MovieClip>& w) {
        auto c = w.lock();
        return !c || c->unloaded();
    });
}

}  // namespace

void registerClipRoot(const std::shared_ptr<MovieClip>& root) { roots().push_back(root); }

namespace {
[[maybe_unused]] const bool kStepRegistered = registerFrameStep(FrameStep::Clips, {[](double) { advanceClips(); }, {}});
}  // namespace

void advanceClips() {
    forgetGone();
    // Roots made during this frame (by a callback) start with the next one.
    std::vector<std::shared_ptr<MovieClip>> now;
    // Strong copies keep each clip alive through its tick, and callbacks may add roots without
    // disturbing this loop.
    now.reserve(roots().size());
    for (auto& w : roots())
        if (auto c = w.lock()) now.push_back(std::move(c));
    for (auto& c : now) c->tick();
}

std::size_t activeClipRoots() {
    forgetGone();
    return roots().size();
}

}  // namespace rt
