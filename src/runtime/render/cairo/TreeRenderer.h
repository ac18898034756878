#pragma once
// Draws display objects into a Cairo context: transforms, inherited opacity, blend
// modes, polygon clips in root coordinates, soft masks and cached bitmaps.
#include <cairo.h>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/cairo/CairoSurface.h"

namespace rt::render {

class TreeRenderer {
public:
    // rootToDevice maps the root's coordinates (where clip polygons are given) to
    // the context's pixels.
    TreeRenderer(cairo_t* cr, const Matrix& rootToDevice) : cr_(cr), base_(rootToDevice) {}

    // An object of the tree, placed by its own matrix in its parent's space `parent`,
    // at the opacity its ancestors give it.
    void drawChild(const DisplayObject& o, const Matrix& parent, double alpha);
    // The object's own drawing and its children through `m` (own space -> pixels),
    // without its own opacity, blend mode, clip or mask.
    void drawContent(const DisplayObject& o, const Matrix& m, double alpha);

private:
    void composite(const DisplayObject& o, const Matrix& m, double alpha);
    bool clipToPolygon(const std::vector<Point>& rootPoints);
    PatternHandle groupContent(const DisplayObject& o, const Matrix& m);
    PatternHandle cachedContent(const DisplayObject& o, const Matrix& m);
    PatternHandle maskCoverage(const DisplayObject& masked, const DisplayObject& mask, const Matrix& m,
                               double alpha, bool useMaskAlpha);

    cairo_t* cr_;
    Matrix base_;
};

// Lets every visible object (and every mask outside the tree) bring its drawing up
// to date before a frame is drawn.
void prepareTree(const DisplayObject& o);

cairo_operator_t operatorFor(BlendMode m);
bool drawable(const Matrix& m);  // invertible and finite

}  // namespace rt::render
