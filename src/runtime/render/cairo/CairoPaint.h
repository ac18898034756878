#pragma once
// Painting one object's own drawing (a bitmap, or vector graphics) into a Cairo
// context, in device space through `m`, at opacity `alpha`, with the context's
// current operator and clip.
#include <cairo.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Graphics.h"

namespace rt::render {

void paintBitmap(cairo_t* cr, const BitmapData& bmd, bool smoothing, const Matrix& m, double alpha);
void paintGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, double alpha);

}  // namespace rt::render
