/*
 * Draws a bitmap or a series of vector pieces by giving a Cairo context a matrix, a source and a
 * path, then filling or stroking. Vector pieces take their path from appendPath and end in
 * fillPath or strokePiece; a bitmap is a rectangle filled through the same fillPath. Opacity
 * enters either through the source's colours or at the final paint, never through both. A
 * per-thread flag chooses the cheaper smoothing filter. After drawing, the context keeps the new
 * matrix and a black source.
 */
#include "runtime/render/cairo/CairoPaint.h"

#include <cmath>

#include "runtime/display/GraphicsPieces.h"
#include "runtime/render/cairo/CairoSurface.h"
#include "runtime/render/raster/Opacity.h"

namespace rt::render {

bool wholePixels(const Matrix& m) {
    return m.isTranslationOnly() && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
}

namespace {

thread_local bool quickSmoothing = false;

cairo_filter_t filterFor(bool smooth, const Matrix& m) {
    // On a whole-pixel shift each target pixel lands exactly on one source pixel, so smoothing
    // would change nothing.
    if (!smooth || wholePixels(m)) return CAIRO_FILTER_NEAREST;
    return quickSmoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD;
}

}  // namespace

// The earlier value is saved rather than assumed false, so an inner guard that ends leaves an
// outer one in force.
QuickSmoothing::QuickSmoothing() : was_(quickSmoothing) { quickSmoothing = true; }
QuickSmoothing::~QuickSmoothing() { quickSmoothing = was_; }
bool smoothingIsQuick() { return quickSmoothing; }

namespace {

// Paints the current path with the current source at `alpha`.
void fillPath(cairo_t* cr, double alpha) {
    if (alpha >= 1) {
        cairo_fill(cr);
        return;
    }
    // Cairo's fill takes no opacity, so the path becomes a clip and the source is painted through
    // it. A clip can only shrink, hence the save and restore around it.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void rgba(cairo_t* cr, std::uint32_t rgb, double a) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a);
}

// The fill's colours as the context's source, in the object's coordinates (the
// context's matrix). Solid and gradient colours carry `alpha`; a bitmap's does not.
// Returns false when there is nothing to paint.
bool setSource(cairo_t* cr, const Fill& f, double alpha, SurfaceHandle& keep) {
    switch (f.kind) {
    case Fill::Kind::None: return false;
    case Fill::Kind::Solid: rgba(cr, f.color, f.alpha * alpha); return true;
    case Fill::Kind::Gradient: {
        // A matrix with determinant 0 has no inverse, and the pattern needs one below.
        if (f.stops.empty() || f.matrix.determinant() == 0) return false;
        PatternHandle p(f.gradientType == GradientType::Linear
                            ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                            : cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2));
        for (const GradientStop& s : f.stops)
            cairo_pattern_add_color_stop_rgba(p.get(), s.ratio / 255.0, ((s.color >> 16) & 255) / 255.0,
                                              ((s.color >> 8) & 255) / 255.0, (s.color & 255) / 255.0,
                                              s.alpha * alpha);
        cairo_pattern_set_extend(p.get(), CAIRO_EXTEND_PAD);
        // Cairo's pattern matrix runs from user space to pattern space, the opposite way to
        // f.matrix: if that doubles sizes, object x 10 reads the gradient at 5.
        const cairo_matrix_t pm = toCairo(f.matrix.inverted());
        cairo_pattern_set_matrix(p.get(), &pm);
        cairo_set_source(cr, p.get());
        return true;
    }
    case Fill::Kind::Bitmap: {
        if (!f.bitmap || f.matrix.determinant() == 0) return false;
        keep = surfaceFor(*f.bitmap);
        PatternHandle p(cairo_pattern_create_for_surface(keep.get()));
        cairo_pattern_set_extend(p.get(), f.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
        cairo_matrix_t cm;
        cairo_get_matrix(cr, &cm);
        // The filter depends on the whole way from bitmap to device: a fill doubled inside an
        // object drawn at half size may still need no filtering.
        cairo_pattern_set_filter(p.get(), filterFor(f.smooth, Matrix{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0}.after(f.matrix)));
        const cairo_matrix_t pm = toCairo(f.matrix.inverted());
        cairo_pattern_set_matrix(p.get(), &pm);
        cairo_set_source(cr, p.get());
        return true;
    }
    }
    return false;
}

void appendPath(cairo_t* cr, const std::vector<PathOp>& path) {
    // Any earlier path is dropped, so the ops replace it rather than extend it.
    cairo_new_path(cr);
    Point pen;
    for (const PathOp& op : path) {
        switch (op.kind) {
        case PathOp::Kind::MoveTo: cairo_move_to(cr, op.p.x, op.p.y); break;
        case PathOp::Kind::LineTo: cairo_line_to(cr, op.p.x, op.p.y); break;
        // Each cubic control lies two thirds of the way from an end point to the quadratic's
        // control: pen x 0, control 3 and end 9 give 2 and 5.
        case PathOp::Kind::QuadTo:
            // The quadratic as the cubic Cairo draws.
            cairo_curve_to(cr, pen.x + 2.0 / 3 * (op.control.x - pen.x), pen.y + 2.0 / 3 * (op.control.y - pen.y),
                           op.p.x + 2.0 / 3 * (op.control.x - op.p.x), op.p.y + 2.0 / 3 * (op.control.y - op.p.y),
                           op.p.x, op.p.y);
            break;
        case PathOp::Kind::Close: cairo_close_path(cr); break;
        }
        pen = op.p;
    }
}

cairo_line_cap_t capFor(CapsStyle c) {
    switch (c) {
    case CapsStyle::None: return CAIRO_LINE_CAP_BUTT;
    case CapsStyle::Square: return CAIRO_LINE_CAP_SQUARE;
    case CapsStyle::Round: break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

void strokePiece(cairo_t* cr, const GraphicsPiece& piece, double alpha) {
    const LineStyle& line = piece.line;
    double width = line.thickness;
    if (width <= 0) {  // a hairline: one device pixel whatever the scale
        // Needs the object's matrix already set: at a uniform scale of 4, one device pixel comes
        // back as a width of 0.25.
        double dx = 1, dy = 0;
        cairo_device_to_user_distance(cr, &dx, &dy);
        width = std::hypot(dx, dy);
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, capFor(line.caps));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SurfaceHandle keep;
    const bool bitmapLine = line.fill.kind == Fill::Kind::Bitmap;
    if (bitmapLine) {
        if (!setSource(cr, line.fill, 1, keep)) return;
    } else {
        rgba(cr, line.color, line.alpha * alpha);
    }
    appendPath(cr, piece.path);
    if (!bitmapLine || alpha >= 1) {
        cairo_stroke(cr);
        return;
    }
    // The bitmap source carries no opacity, so the stroke is drawn at full strength into a group
    // and faded as a whole. The group saves the state: OVER holds only inside it, and the final
    // paint uses the caller's operator.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

void paintBitmap(cairo_t* cr, const BitmapData& bmd, bool smoothing, const Matrix& m, double alpha) {
    // Filtered, an RGB24 picture takes pixman's general path (edge samples come out
    // transparent, which RGB24 cannot hold), several times slower than ARGB32's; with
    // every alpha byte set, the ARGB32 view draws the same pixels.
    const bool asArgb = !bmd.transparent() && !wholePixels(m) && raster::alphaBytesFull(bmd);
    SurfaceHandle s = asArgb ? argbSurfaceFor(bmd) : surfaceFor(bmd);
    const cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    // The filter belongs to the pattern made by the call above, so it must be set after it.
    cairo_pattern_set_filter(cairo_get_source(cr), filterFor(smoothing, m));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, bmd.width(), bmd.height());
    fillPath(cr, alpha);
    cairo_set_source_rgb(cr, 0, 0, 0);  // the context must not keep the pixels' view
}

void paintGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, double alpha) {
    if (g.empty()) return;
    const cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    for (const GraphicsPiece& piece : graphicsPieces(g.commands())) {
        if (!piece.isFill) {
            strokePiece(cr, piece, alpha);
            continue;
        }
        SurfaceHandle keep;
        if (!setSource(cr, piece.fill, alpha, keep)) continue;
        // Where two outlines of a piece overlap, the area is left empty, whichever way they wind.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        appendPath(cr, piece.path);
        // Solid and gradient sources already hold alpha; applying it again would turn 0.5 into
        // 0.25.
        fillPath(cr, piece.fill.kind == Fill::Kind::Bitmap ? alpha : 1);
    }
    cairo_new_path(cr);
    // The last source may be a view of a bitmap's own pixels, which the context must not hold on
    // to.
    cairo_set_source_rgb(cr, 0, 0, 0);
}

}  // namespace rt::render
