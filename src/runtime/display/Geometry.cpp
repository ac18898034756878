/*
 * Rectangle and affine matrix arithmetic behind placement, bounds and hit testing, with empty
 * rectangles and singular matrices given defined results.
 */
#include "runtime/display/Geometry.h"

#include <algorithm>

namespace rt {

Rect Rect::united(const Rect& o) const {
    // Empty rectangles are skipped, or a default one would stretch the union to the origin.
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

Rect Rect::intersected(const Rect& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Rectangles that merely touch count as disjoint; the negated tests also turn NaN edges into
    // an empty result.
    if (!(r > l) || !(b > t)) return {};
    return {l, t, r - l, b - t};
}

Matrix Matrix::gradientBox(double width, double height, double rotation, double x, double y) {
    // Flash's unit gradient square is 1638.4 wide, centred on the origin. The turn
    // comes first, then the box's scale: a quarter turn runs the gradient over the height.
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double sx = width / 1638.4, sy = height / 1638.4;
    // The offset centres the box: with no turn, x 0 and width 200, the unit edge 819.2 maps to 100
    // + 100 = 200.
    return {c * sx, s * sy, -s * sx, c * sy, x + width / 2, y + height / 2};
}

Matrix Matrix::after(const Matrix& f) const {
    return {a * f.a + c * f.b,        b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d,        a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

Matrix Matrix::inverted() const {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) return {};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted linear part: scale 2 with tx 10 gives 0.5 and
    // -5, taking 12 back to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::applyToRect(const Rect& r) const {
    const Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                        apply({r.right(), r.bottom()})};
    // Turns and negative scales can make any corner the extreme one, so all four are compared.
    double l = p[0].x, t = p[0].y, rt = p[0].x, bt = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rt = std::max(rt, q.x);
        bt = std::max(bt, q.y);
    }
    return {l, t, rt - l, bt - t};
}

}  // namespace rt
