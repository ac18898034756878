#include "orv/PageUtils.h"

#include <cmath>

#include "runtime/render/Render.h"

namespace orv {

rt::BitmapPtr PageUtils::cloneDpObj(const rt::DisplayObject* target, double dx, double dy,
                                    const rt::Sprite* toContainer) {
    if (!target || !(dx >= 1) || !(dy >= 1)) return nullptr;
    auto data = std::make_shared<rt::BitmapData>(static_cast<int>(dx), static_cast<int>(dy), true, 0x00000000);
    rt::render::drawInto(*data, *target);
    auto bitmap = std::make_shared<rt::Bitmap>(data, false);
    if (toContainer && toContainer->scaleX() != 0) {
        bitmap->setX(-toContainer->x() / toContainer->scaleX());
        bitmap->setScaleX(1 / toContainer->scaleX());
    }
    return bitmap;
}

}  // namespace orv
