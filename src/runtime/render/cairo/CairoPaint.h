#pragma once
// Painting one object's own drawing (a bitmap, or vector graphics) into a Cairo
// context, in device space through `m`, at opacity `alpha`, with the context's
// current operator and clip.
#include <cairo.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Graphics.h"

namespace rt::render {

// While one lives on this thread, smoothed pictures are sampled bilinearly instead of
// by the full filter: for a small copy drawn at twice its size and then halved.
class QuickSmoothing {
public:
    QuickSmoothing();
    ~QuickSmoothing();
    QuickSmoothing(const QuickSmoothing&) = delete;
    QuickSmoothing& operator=(const QuickSmoothing&) = delete;

private:
    bool was_;
};
bool smoothingIsQuick();

// A plain translation by whole pixels: pictures drawn through it need no filtering.
bool wholePixels(const Matrix& m);

void paintBitmap(cairo_t* cr, const BitmapData& bmd, bool smoothing, const Matrix& m, double alpha);
void paintGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, double alpha);

}  // namespace rt::render
