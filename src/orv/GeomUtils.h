#pragma once
// Placing and clipping display objects: turning about a pivot, clipping to a
// polygon in screen coordinates, and resizing inside the squeezed book area.
#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"

namespace orv {

class GeomUtils {
public:
    GeomUtils() = delete;

    // Turns obj by r radians about (xr, yr) and moves it by (dx, dy): its local point
    // (xr - O.x, yr - O.y) lands on (xr + dx, yr + dy), O being its parent's position.
    static void rotateAround(rt::DisplayObject* obj, double xr, double yr, double r, double dx, double dy);

    // Clips obj to the closed polygon (screen coordinates), else to complexObject, else
    // removes its clip. The points are copied into obj's clip, reusing its storage.
    static void applyMask(rt::DisplayObject* obj, const std::vector<rt::Point>* points,
                          std::shared_ptr<rt::DisplayObject> complexObject = nullptr);

    // Gives obj newWidth (or, when it is 0, newHeight) and derives the other side so that
    // its on-screen aspect survives the book area's horizontal scale.
    static void seNewDimension(rt::DisplayObject* obj, double newWidth, double newHeight, double appContainerScaleX);
};

}  // namespace orv
