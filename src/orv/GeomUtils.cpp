/*
 * Sets position, rotation, clip and size on a display object handed in, keeping no state between
 * calls and doing nothing for a null object.
 */
#include "orv/GeomUtils.h"

#include <cmath>

#include "runtime/display/Sprite.h"

namespace orv {

void GeomUtils::rotateAround(rt::DisplayObject* obj, double xr, double yr, double r, double dx, double dy) {
    if (!obj) return;
    rt::Point origin;
    if (const rt::Sprite* p = obj->parent()) origin = {p->x(), p->y()};
    // O is turned about the pivot and becomes obj's position. With O (0, 0), pivot (10, 0) and r =
    // pi/2, theta0 is pi and d is 10, giving (10, -10); local (10, 0) then lands on the pivot
    // again.
    const double theta0 = std::atan2(origin.y - yr, origin.x - xr);
    const double d = std::hypot(origin.x - xr, origin.y - yr);
    const double qx = xr + d * std::cos(theta0 + r);
    const double qy = yr + d * std::sin(theta0 + r);
    // Sets the angle instead of adding to it, so r counts from the unturned state.
    obj->setRotation(rt::radiansToDegrees(r));
    obj->setPosition(qx + dx, qy + dy);
}

void GeomUtils::applyMask(rt::DisplayObject* obj, const std::vector<rt::Point>* points,
                          std::shared_ptr<rt::DisplayObject> complexObject) {
    if (!obj) return;
    if (points) {
        obj->setClipPolygon(*points);
    } else if (complexObject) {
        obj->setClipObject(std::move(complexObject));
    } else {
        obj->clearClip();
    }
}

void GeomUtils::seNewDimension(rt::DisplayObject* obj, double newWidth, double newHeight, double appContainerScaleX) {
    if (!obj) return;
    // Taken before the setters change it. For 200 x 100, newWidth 300 and scale 0.5, height is 300
    // / 2 * 0.5 = 75, and the 150 x 75 seen on screen is again 2 to 1.
    const double ratio = obj->width() / obj->height();
    double width, height;
    if (newWidth != 0 && !std::isnan(newWidth)) {
        height = newWidth / ratio * appContainerScaleX;
        width = newWidth;
    } else {
        width = newHeight * ratio / appContainerScaleX;
        height = newHeight;
    }
    obj->setHeight(height);
    obj->setWidth(width);
}

}  // namespace orv
