#pragma once
// Points, rectangles and 2-D affine matrices in the display's pixel space
// (origin top-left, y down, angles in radians unless a name says degrees).
#include <cmath>
#include <limits>

namespace rt {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Rect united(const Rect& o) const;
    Rect intersected(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty), as Flash and Cairo do.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotationRadians(double r) { return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0}; }
    // The gradient box of Flash's createGradientBox: maps the unit gradient square
    // (-819.2..819.2) onto a width x height box at (x, y), turned by rotation radians.
    static Matrix gradientBox(double width, double height, double rotation = 0, double x = 0, double y = 0);

    // this applied after `first`: (this * first)(p) == this(first(p)).
    Matrix after(const Matrix& first) const;
    Matrix inverted() const;  // the identity when not invertible
    double determinant() const { return a * d - b * c; }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect applyToRect(const Rect& r) const;  // bounding box of the four transformed corners
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

constexpr double kPi = 3.14159265358979323846;
inline double degreesToRadians(double d) { return d * kPi / 180.0; }
inline double radiansToDegrees(double r) { return r * 180.0 / kPi; }

}  // namespace rt
