/*
 * Routes sound calls to the installed backend, or to a built-in null one when none is set, and
 * registers the backend's advance as a frame step.
 */
#include "runtime/sound/Sound.h"

#include "runtime/common/FrameSteps.h"
#include "runtime/sound/SoundPaths.h"

namespace rt {
namespace {

// Not owned: whoever installs a backend calls setSounds(nullptr) before destroying it.
SoundSystem* g_current = nullptr;

SoundSystem& builtIn() {
    static auto fallback = makeNullSoundSystem("");
    return *fallback;
}

}  // namespace

std::string resolveSoundPath(const std::string& bookDir, const std::string& path) {
    // Absolute paths pass through unchanged; otherwise "book" and "a.mp3" give "book/a.mp3", with
    // no second slash after "book/".
    if (bookDir.empty() || (!path.empty() && path.front() == '/')) return path;
    return bookDir.back() == '/' ? bookDir + path : bookDir + "/" + path;
}

SoundSystem& sounds() { return g_current ? *g_current : builtIn(); }
void setSounds(SoundSystem* system) { g_current = system; }
void advanceSounds(double seconds) { sounds().advance(seconds); }

namespace {
// The constant exists only so that its initialiser registers the step during static
// initialisation.
[[maybe_unused]] const bool kStepRegistered = registerFrameStep(FrameStep::Sounds, {&advanceSounds, {}});
}  // namespace

}  // namespace rt
