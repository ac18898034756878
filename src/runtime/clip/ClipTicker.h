#pragma once
// The one place clips advance: the host calls advanceClips() once per display frame,
// and every root clip still alive and not released moves on, its children after it.
// Roots are held weakly, so a clip that is dropped simply stops being advanced.
#include <cstddef>
#include <memory>

namespace rt {

class MovieClip;

void advanceClips();
// Root clips alive and not released (for tests and diagnostics).
std::size_t activeClipRoots();

// Called by MovieClip::createRoot.
void registerClipRoot(const std::shared_ptr<MovieClip>& root);

}  // namespace rt
