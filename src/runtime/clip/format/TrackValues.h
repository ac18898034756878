#pragma once
// Where a timeline's child stands on a given frame: its keyframes' values, moved
// between keyframes by each keyframe's ease. Visibility never blends; it changes on
// the keyframe that sets it.
#include "runtime/clip/format/ClipDocument.h"

namespace rt {

// Before the first keyframe the first one's values hold; after the last, the last's.
KeyValues trackValuesAt(const Track& track, int frame);

}  // namespace rt
