#pragma once
// Bounds every clip file is held to, so that a damaged or hostile file is refused
// before it can make the player allocate or recurse without end.
#include <cstddef>

namespace rt::cliplimits {

constexpr std::size_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxStringBytes = 1u << 20;
constexpr int kMaxFrames = 65535;          // frame numbers are stored in 16 bits
constexpr std::size_t kMaxSymbols = 65535;
constexpr int kMaxNesting = 32;            // timelines inside timelines
constexpr long kMaxInstances = 20000;      // display objects one copy of the root can need
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 32ll << 20;  // all pictures of a file together
constexpr int kMaxGradientStops = 16;

}  // namespace rt::cliplimits
