/*
 * Records drawing calls as a flat list of commands and works out from that list the area covered
 * and whether a point touches it. Drawing calls go through push, which appends, raises the version
 * and only then calls the change callback, so a listener already sees the new list. Nothing is
 * regrouped while recording: bounds and hitTest each rebuild the painting pieces from the whole
 * list with graphicsPieces, so their cost grows with the number of commands.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>

#include "runtime/display/GraphicsPieces.h"

namespace rt {

namespace {

using Op = Graphics::Command::Op;

Graphics::Command command(Op op, double a = 0, double b = 0, double c = 0, double d = 0) {
    Graphics::Command cmd{op, {}, {}, a, b, c, d};
    return cmd;
}

void extend(double& lo, double& hi, double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

// Exact bounds of a path: end points, and each quadratic's extreme where it turns.
Rect pathBounds(const std::vector<PathOp>& path) {
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    Point pen;
    bool any = false;
    for (const PathOp& op : path) {
        if (op.kind == PathOp::Kind::QuadTo) {
            auto turn = [](double p0, double p1, double p2, double& lo, double& hi) {
                // The slope of the quadratic is zero at s = (p0 - p1) / den. A zero den means the
                // slope is constant on this axis, so the end points suffice. For 0, 10, 0 den is
                // -20, s is 0.5 and the extreme is 5, not the control's 10.
                const double den = p0 - 2 * p1 + p2;
                if (den == 0) return;
                const double s = (p0 - p1) / den;
                if (s > 0 && s < 1) extend(lo, hi, (1 - s) * (1 - s) * p0 + 2 * (1 - s) * s * p1 + s * s * p2);
            };
            turn(pen.x, op.control.x, op.p.x, l, r);
            turn(pen.y, op.control.y, op.p.y, t, b);
        }
        // A bare move paints nothing, so it must not widen the bounds; its point counts only once
        // a segment starts from it.
        if (op.kind != PathOp::Kind::MoveTo) {
            extend(l, r, pen.x);
            extend(t, b, pen.y);
            extend(l, r, op.p.x);
            extend(t, b, op.p.y);
            any = true;
        }
        pen = op.p;
    }
    if (!any) return {};
    return {l, t, r - l, b - t};
}

}  // namespace

void Graphics::push(Command c) {
    commands_.push_back(std::move(c));
    ++version_;
    if (onChange_) onChange_();
}

// The version goes on rising instead of returning to 0, so an emptied and redrawn list cannot
// repeat an earlier version number.
void Graphics::clear() {
    commands_.clear();
    ++version_;
    if (onChange_) onChange_();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    Command c = command(Op::BeginFill);
    c.fill.kind = Fill::Kind::Solid;
    c.fill.color = color & 0xFFFFFF;
    c.fill.alpha = alpha;
    push(std::move(c));
}

void Graphics::beginGradientFill(GradientType type, std::vector<GradientStop> stops, const Matrix& box) {
    Command c = command(Op::BeginFill);
    c.fill.kind = Fill::Kind::Gradient;
    c.fill.gradientType = type;
    for (auto& s : stops) s.ratio = std::clamp(s.ratio, 0, 255);
    c.fill.stops = std::move(stops);
    c.fill.matrix = box;
    push(std::move(c));
}

void Graphics::beginBitmapFill(std::shared_ptr<const BitmapData> bmd, const Matrix& m, bool repeat, bool smooth) {
    Command c = command(Op::BeginFill);
    // The kind is chosen before bmd is moved from on the next line. A null bitmap records a fill
    // of kind None, which still ends the fill before it but opens no new one.
    c.fill.kind = bmd ? Fill::Kind::Bitmap : Fill::Kind::None;
    c.fill.bitmap = std::move(bmd);
    c.fill.matrix = m;
    c.fill.repeat = repeat;
    c.fill.smooth = smooth;
    push(std::move(c));
}

void Graphics::endFill() { push(command(Op::EndFill)); }

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, CapsStyle caps) {
    Command c = command(Op::LineStyle);
    c.line.thickness = thickness;
    c.line.color = color & 0xFFFFFF;
    c.line.alpha = alpha;
    c.line.caps = caps;
    push(std::move(c));
}

void Graphics::lineBitmapStyle(std::shared_ptr<const BitmapData> bmd, const Matrix& m, bool repeat, bool smooth) {
    // Searches backwards for the latest line style. If there is none since the last clear, the
    // default thickness of -1 stays and the bitmap line draws nothing.
    LineStyle current;
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
        if (it->op == Op::LineStyle) {
            current = it->line;
            break;
        }
    Command c = command(Op::LineStyle);
    c.line = current;
    // Drops a bitmap left from the earlier style, so a null bmd brings back the plain colour.
    c.line.fill = {};
    if (bmd) {
        c.line.fill.kind = Fill::Kind::Bitmap;
        c.line.fill.bitmap = std::move(bmd);
        c.line.fill.matrix = m;
        c.line.fill.repeat = repeat;
        c.line.fill.smooth = smooth;
    }
    push(std::move(c));
}

void Graphics::moveTo(double x, double y) { push(command(Op::MoveTo, x, y)); }
void Graphics::lineTo(double x, double y) { push(command(Op::LineTo, x, y)); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) { push(command(Op::CurveTo, cx, cy, ax, ay)); }
void Graphics::drawRect(double x, double y, double w, double h) { push(command(Op::Rect, x, y, w, h)); }
void Graphics::drawEllipse(double x, double y, double w, double h) { push(command(Op::Ellipse, x, y, w, h)); }

void Graphics::drawPolygon(const std::vector<Point>& pts) {
    if (pts.empty()) return;
    moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) lineTo(pts[i].x, pts[i].y);
    lineTo(pts[0].x, pts[0].y);
}

Rect Graphics::bounds() const {
    Rect out;
    for (const GraphicsPiece& piece : graphicsPieces(commands_)) {
        Rect r = pathBounds(piece.path);
        if (!piece.isFill) {
            // Lines thinner than 1 count as 1 wide: thickness 0 widens by 0.5 on each side,
            // thickness 4 by 2.
            const double h = std::max(piece.line.thickness, 1.0) / 2;
            r = {r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h};
        }
        out = out.united(r);
    }
    return out;
}

// Fills are tested as closed outlines, lines as open ones, so the gap between a line's two ends is
// not a hit. The painting order does not matter here, as the first piece hit settles the answer.
bool Graphics::hitTest(Point local) const {
    for (const GraphicsPiece& piece : graphicsPieces(commands_)) {
        if (piece.isFill) {
            if (polygonsContain(flattenPath(piece.path, true), local)) return true;
            continue;
        }
        const double h = std::max(piece.line.thickness, 1.0) / 2;
        for (const auto& poly : flattenPath(piece.path, false))
            for (size_t i = 1; i < poly.size(); ++i)
                if (distanceToSegment(local, poly[i - 1], poly[i]) <= h) return true;
    }
    return false;
}

}  // namespace rt
