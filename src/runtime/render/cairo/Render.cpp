#include "runtime/render/Render.h"

#include <optional>

#include "runtime/render/cairo/CairoSurface.h"
#include "runtime/render/cairo/DirectFrame.h"
#include "runtime/render/cairo/TreeRenderer.h"

namespace rt::render {

void renderStage(const Stage& stage, BitmapData& target) {
    prepareTree(stage);
    const DisplayObject* under = stage.underlay().get();
    if (under) prepareTree(*under);
    SurfaceHandle surface = surfaceFor(target);
    ContextHandle cr(cairo_create(surface.get()));
    const std::uint32_t bg = stage.backgroundColor();
    TreeRenderer r(cr.get(), {});
    std::optional<DirectFrame> frame;  // ends after the screen is marked changed below
    if (target.transparent()) {
        cairo_set_source_rgb(cr.get(), ((bg >> 16) & 255) / 255.0, ((bg >> 8) & 255) / 255.0, (bg & 255) / 255.0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        if (under) r.drawChild(*under, {}, 1);
        r.drawContent(stage, {}, 1);
    } else {
        // An opaque screen: pictures and bands go straight into its pixels, and
        // nothing is drawn under an opaque picture, the background included.
        frame.emplace(target, surface.get());
        r.planDirect(stage, *frame, under);
        frame->paintBackground(bg & 0xFFFFFF);
        if (under) r.drawChild(*under, {}, 1);
        r.drawContent(stage, {}, 1);
    }
    cr.reset();
    cairo_surface_flush(surface.get());
    target.markChanged();
}

void drawInto(BitmapData& target, const DisplayObject& source, const Matrix& m, BlendMode mode) {
    if (!drawable(m)) return;
    prepareTree(source);
    SurfaceHandle surface = surfaceFor(target);
    ContextHandle cr(cairo_create(surface.get()));
    TreeRenderer r(cr.get(), m);
    if (mode == BlendMode::Normal || !source.isContainer()) {
        cairo_set_operator(cr.get(), operatorFor(mode));
        r.drawContent(source, m, 1);
    } else {
        // A container blends as one picture, not child by child.
        cairo_push_group(cr.get());
        r.drawContent(source, m, 1);
        cairo_pop_group_to_source(cr.get());
        cairo_identity_matrix(cr.get());
        cairo_set_operator(cr.get(), operatorFor(mode));
        cairo_paint(cr.get());
    }
    cr.reset();
    cairo_surface_flush(surface.get());
    target.markChanged();
}

}  // namespace rt::render
