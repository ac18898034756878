#pragma once
// Graphics commands regrouped into what gets painted: filled areas and stroked
// lines, in painting order, as paths of straight and quadratic segments. The
// renderer, hit testing and bounds all read the commands through this one view.
#include <vector>

#include "runtime/display/Graphics.h"

namespace rt {

struct PathOp {
    enum class Kind { MoveTo, LineTo, QuadTo, Close } kind;
    Point p;        // end point
    Point control;  // QuadTo only
};

struct GraphicsPiece {
    bool isFill = false;
    Fill fill;       // isFill
    LineStyle line;  // !isFill
    std::vector<PathOp> path;
};

std::vector<GraphicsPiece> graphicsPieces(const std::vector<Graphics::Command>& commands);

// The path as closed or open polylines, curves cut into short straight pieces.
std::vector<std::vector<Point>> flattenPath(const std::vector<PathOp>& path, bool closeEach);

// Even-odd rule, the one fills use.
bool polygonContains(const std::vector<Point>& poly, Point p);
bool polygonsContain(const std::vector<std::vector<Point>>& polys, Point p);
double distanceToSegment(Point p, Point a, Point b);

}  // namespace rt
