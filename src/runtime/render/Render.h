#pragma once
// Drawing a display tree into pixels. One backend (Cairo) answers these.
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Stage.h"

namespace rt::render {

// The whole screen: the stage's background colour, then its tree. `target` is the
// stage's size; it is overwritten.
void renderStage(const Stage& stage, BitmapData& target);

// Draws `source` and its subtree into `target` through `m`, over what is there.
// The source's own position, scale, rotation and alpha are not applied (its
// children's are). Clip polygons, given in root coordinates, are taken relative
// to the source as if it stood at the root.
void drawInto(BitmapData& target, const DisplayObject& source, const Matrix& m = {},
              BlendMode mode = BlendMode::Normal);

}  // namespace rt::render
