/*
 * Replays drawing commands into painting pieces and supplies the geometry for testing points
 * against them. PieceBuilder keeps one pen and feeds each segment to a fill path and a stroke path
 * at once, since the same command may outline an area and draw its edge. Pieces come out when a
 * fill ends or the line style changes, with a fill placed before the strokes held back for it.
 * flattenPath then turns a piece's path into polylines, which polygonsContain and
 * distanceToSegment can test.
 */
#include "runtime/display/GraphicsPieces.h"

#include <cmath>

namespace rt {

namespace {

// Quadratic arcs approximating an ellipse, eight of them as Flash draws it.
void appendEllipse(std::vector<PathOp>& path, double x, double y, double w, double h) {
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    // Each arc spans 45 degrees, with its control where the tangents at its two ends meet, at 1 /
    // cos(22.5 degrees), about 1.082 times the radius. With a radius of 50 the control lies about
    // 54.1 from the centre and the arc's middle about 50.2.
    const double step = kPi / 4, k = 1 / std::cos(step / 2);
    path.push_back({PathOp::Kind::MoveTo, {cx + rx, cy}, {}});
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step, end = i * step;
        path.push_back({PathOp::Kind::QuadTo,
                        {cx + rx * std::cos(end), cy + ry * std::sin(end)},
                        {cx + rx * k * std::cos(mid), cy + ry * k * std::sin(mid)}});
    }
    path.push_back({PathOp::Kind::Close, {cx + rx, cy}, {}});
}

void appendRect(std::vector<PathOp>& path, double x, double y, double w, double h) {
    path.push_back({PathOp::Kind::MoveTo, {x, y}, {}});
    path.push_back({PathOp::Kind::LineTo, {x + w, y}, {}});
    path.push_back({PathOp::Kind::LineTo, {x + w, y + h}, {}});
    path.push_back({PathOp::Kind::LineTo, {x, y + h}, {}});
    path.push_back({PathOp::Kind::Close, {x, y}, {}});
}

class PieceBuilder {
public:
    std::vector<GraphicsPiece> pieces;

    void command(const Graphics::Command& c) {
        using Op = Graphics::Command::Op;
        // The cases below move pen_ before calling add, which may still need the old position to
        // start a stroke.
        before_ = pen_;
        switch (c.op) {
        case Op::BeginFill:
            endFill();
            if (c.fill.kind != Fill::Kind::None) {
                fill_ = c.fill;
                filling_ = true;
                // The fill starts where the pen already is, so a lineTo right after beginFill has
                // a starting point.
                fillPath_.push_back({PathOp::Kind::MoveTo, pen_, {}});
            }
            break;
        case Op::EndFill: endFill(); break;
        case Op::LineStyle:
            // The finished stroke must leave with the old style, because flushStroke stamps it
            // with line_.
            flushStroke();
            line_ = c.line;
            break;
        case Op::MoveTo:
            pen_ = {c.a, c.b};
            add(PathOp{PathOp::Kind::MoveTo, pen_, {}});
            break;
        case Op::LineTo:
            pen_ = {c.a, c.b};
            add(PathOp{PathOp::Kind::LineTo, pen_, {}});
            break;
        case Op::CurveTo:
            pen_ = {c.c, c.d};
            add(PathOp{PathOp::Kind::QuadTo, pen_, {c.a, c.b}});
            break;
        case Op::Rect:
        case Op::Ellipse: {
            std::vector<PathOp> shape;
            if (c.op == Op::Rect)
                appendRect(shape, c.a, c.b, c.c, c.d);
            else
                appendEllipse(shape, c.a, c.b, c.c, c.d);
            for (const PathOp& op : shape) add(op);
            pen_ = shape.front().p;
            // Starts a new subpath at the shape's first point. Without it, a following lineTo
            // would be joined to the closed outline.
            add(PathOp{PathOp::Kind::MoveTo, pen_, {}});
            break;
        }
        }
    }

    void finish() {
        endFill();
        flushStroke();
    }

private:
    // Thickness 0 still strokes; only a negative one turns lines off.
    bool stroking() const { return line_.thickness >= 0; }

    void add(const PathOp& op) {
        if (filling_) fillPath_.push_back(op);
        if (!stroking()) return;
        // After a style change the stroke path is empty while the pen is mid-line. With a lineTo
        // to (10, 0), a new style and a lineTo to (10, 10), the second stroke gets a move to (10,
        // 0) first.
        if (strokePath_.empty() && op.kind != PathOp::Kind::MoveTo) strokePath_.push_back({PathOp::Kind::MoveTo, before_, {}});
        strokePath_.push_back(op);
    }

    void flushStroke() {
        bool draws = false;
        // A path of moves alone yields no piece.
        for (const PathOp& op : strokePath_) draws = draws || op.kind != PathOp::Kind::MoveTo;
        if (draws) {
            GraphicsPiece p;
            p.line = line_;
            p.path = std::move(strokePath_);
            // A fill still open paints under its lines: its lines wait for it.
            (filling_ ? pendingStrokes_ : pieces).push_back(std::move(p));
        }
        strokePath_.clear();
    }

    void endFill() {
        if (!filling_) return;
        // Must run while filling_ is still true, so that the last stroke joins pendingStrokes_ and
        // lands after the fill instead of before it.
        flushStroke();
        GraphicsPiece p;
        p.isFill = true;
        p.fill = fill_;
        p.path = std::move(fillPath_);
        pieces.push_back(std::move(p));
        for (auto& s : pendingStrokes_) pieces.push_back(std::move(s));
        pendingStrokes_.clear();
        fillPath_.clear();
        filling_ = false;
    }

    Point pen_;
    Point before_;  // the pen before the command being read
    bool filling_ = false;
    Fill fill_;
    LineStyle line_;
    std::vector<PathOp> fillPath_;
    std::vector<PathOp> strokePath_;
    std::vector<GraphicsPiece> pendingStrokes_;
};

}  // namespace

std::vector<GraphicsPiece> graphicsPieces(const std::vector<Graphics::Command>& commands) {
    PieceBuilder b;
    for (const auto& c : commands) b.command(c);
    b.finish();
    // A member of a local object is not moved from implicitly; without std::move the whole list
    // would be copied.
    return std::move(b.pieces);
}

// Each polyline returned has at least two points: single-point ones, left by a move with nothing
// drawn after it, are dropped at the next move and at the end.
std::vector<std::vector<Point>> flattenPath(const std::vector<PathOp>& path, bool closeEach) {
    std::vector<std::vector<Point>> out;
    Point pen;
    auto current = [&]() -> std::vector<Point>& {
        // A path that draws before any move starts its polyline at the pen.
        if (out.empty()) out.push_back({pen});
        return out.back();
    };
    for (const PathOp& op : path) {
        switch (op.kind) {
        case PathOp::Kind::MoveTo:
            if (!out.empty() && out.back().size() < 2) out.pop_back();
            out.push_back({op.p});
            break;
        case PathOp::Kind::LineTo: current().push_back(op.p); break;
        case PathOp::Kind::QuadTo: {
            auto& poly = current();
            const int n = 12;
            // Starts at 1 because the pen's point is already in the polyline; at i = n, t is
            // exactly 1, so the curve ends on op.p.
            for (int i = 1; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                poly.push_back({u * u * pen.x + 2 * u * t * op.control.x + t * t * op.p.x,
                                u * u * pen.y + 2 * u * t * op.control.y + t * t * op.p.y});
            }
            break;
        }
        case PathOp::Kind::Close: {
            auto& poly = current();
            if (!poly.empty()) poly.push_back(poly.front());
            break;
        }
        }
        pen = op.p;
    }
    if (!out.empty() && out.back().size() < 2) out.pop_back();
    if (closeEach)
        for (auto& poly : out)
            if (!(poly.front() == poly.back())) poly.push_back(poly.front());
    return out;
}

bool polygonContains(const std::vector<Point>& poly, Point p) {
    bool inside = false;
    const size_t n = poly.size();
    // j trails i by one and starts at the last point, so the closing edge is tested even if the
    // outline is open. An empty polygon contains nothing.
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // Counts edges crossed by a ray going right from p. A corner level with p counts as not
        // above, so a ray through it is not counted twice where the outline passes on, and level
        // edges are skipped before the division. In a square from 0 to 10, (5, 5) crosses only the
        // edge at x = 10 and is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool polygonsContain(const std::vector<std::vector<Point>>& polys, Point p) {
    // Flips once per outline holding the point, so a point within two nested outlines is in a
    // hole, whichever way they are wound.
    bool inside = false;
    for (const auto& poly : polys)
        if (polygonContains(poly, p)) inside = !inside;
    return inside;
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // Projects p onto the line and clamps to the segment; a zero-length segment measures to a. For
    // (13, 4) against (0, 0)-(10, 0), t is 1.3, clamped to 1, and the distance is 5.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace rt
