#pragma once
// Vector drawing commands, as a list replayed by the renderer and by hit testing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

class BitmapData;

enum class GradientType { Linear, Radial };
enum class CapsStyle { None, Round, Square };

struct GradientStop {
    std::uint32_t color;  // 0xRRGGBB
    double alpha;         // 0..1
    int ratio;            // 0..255
};

struct Fill {
    enum class Kind { None, Solid, Gradient, Bitmap } kind = Kind::None;
    std::uint32_t color = 0;  // Solid: 0xRRGGBB
    double alpha = 1;         // Solid
    GradientType gradientType = GradientType::Linear;
    std::vector<GradientStop> stops;
    Matrix matrix;  // Gradient: the gradient box; Bitmap: the bitmap's placement
    std::shared_ptr<const BitmapData> bitmap;
    bool repeat = true;
    bool smooth = false;
};

struct LineStyle {
    double thickness = -1;  // < 0: no line
    std::uint32_t color = 0;
    double alpha = 1;
    CapsStyle caps = CapsStyle::Round;
    Fill fill;  // Kind::Bitmap for a bitmap-filled line; otherwise the solid colour above
};

class Graphics {
public:
    struct Command {
        enum class Op { BeginFill, EndFill, LineStyle, MoveTo, LineTo, CurveTo, Rect, Ellipse } op;
        Fill fill;              // BeginFill
        LineStyle line;         // LineStyle
        double a = 0, b = 0, c = 0, d = 0;  // coordinates: MoveTo/LineTo (a,b); CurveTo (a,b control, c,d anchor); Rect/Ellipse (x,y,w,h)
    };

    void clear();
    void beginFill(std::uint32_t color, double alpha = 1);
    void beginGradientFill(GradientType type, std::vector<GradientStop> stops, const Matrix& box);
    void beginBitmapFill(std::shared_ptr<const BitmapData> bmd, const Matrix& m = {}, bool repeat = true, bool smooth = false);
    void endFill();
    void lineStyle(double thickness = -1, std::uint32_t color = 0, double alpha = 1, CapsStyle caps = CapsStyle::Round);
    // Keeps the thickness and caps of the current line style, paints it with a bitmap.
    void lineBitmapStyle(std::shared_ptr<const BitmapData> bmd, const Matrix& m = {}, bool repeat = true, bool smooth = false);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double ax, double ay);  // quadratic
    void drawRect(double x, double y, double w, double h);
    void drawEllipse(double x, double y, double w, double h);  // in the box (x, y, w, h)
    void drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }
    void drawPolygon(const std::vector<Point>& pts);  // a closed path through the points

    const std::vector<Command>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    Rect bounds() const;               // of fills and lines (lines widened by half their thickness)
    bool hitTest(Point local) const;   // inside any filled area or on any line; alpha does not matter
    std::uint64_t version() const { return version_; }

    // Set by the owning display object so a change marks it changed.
    void setOnChange(std::function<void()> fn) { onChange_ = std::move(fn); }

private:
    void push(Command c);
    std::vector<Command> commands_;
    std::uint64_t version_ = 0;
    std::function<void()> onChange_;
};

}  // namespace rt
