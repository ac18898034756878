#pragma once
// How long the film runs on after the finger lets go: T = cos(1 / |last step|) seconds,
// the frames stepping for 0.8 T and the glide lasting T. A slow last step gives a short
// or non-positive time: then there is no run-on.
#include <cmath>

namespace pages {

inline double reelInertiaTime(double lastStep) {
    if (lastStep == 0) return 0;
    return std::cos(1 / std::abs(lastStep));
}

}  // namespace pages
