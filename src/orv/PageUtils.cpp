/*
 * Snapshots display objects, takes animations off the screen, and starts or stops the clips in a
 * page's layers.
 */
#include "orv/PageUtils.h"

#include <cmath>

#include "orv/Page.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/render/Render.h"

namespace orv {

rt::BitmapPtr PageUtils::cloneDpObj(const rt::DisplayObject* target, double dx, double dy,
                                    const rt::Sprite* toContainer) {
    // Sizes below 1 would be cut to an empty bitmap; written this way, the test also turns away
    // NaN.
    if (!target || !(dx >= 1) || !(dy >= 1)) return nullptr;
    auto data = std::make_shared<rt::BitmapData>(static_cast<int>(dx), static_cast<int>(dy), true, 0x00000000);
    rt::render::drawInto(*data, *target);
    auto bitmap = std::make_shared<rt::Bitmap>(data, false);
    // Cancels the container's horizontal shift and squeeze. With x 100 and scaleX 0.8 the bitmap
    // gets x -125 and scale 1.25, so inside the container it lands at 100 - 125 * 0.8 = 0 with
    // full width.
    if (toContainer && toContainer->scaleX() != 0) {
        bitmap->setX(-toContainer->x() / toContainer->scaleX());
        bitmap->setScaleX(1 / toContainer->scaleX());
    }
    return bitmap;
}

namespace {

void playClipsIn(const rt::Sprite& parent, bool play, bool rewind) {
    // A copy: a frame's actions may change the children.
    const auto children = parent.children();
    for (const auto& child : children) {
        auto* clip = dynamic_cast<rt::MovieClip*>(child.get());
        // The descent goes through clips only, so a clip inside a plain sprite is not reached.
        if (!clip) continue;
        // Without rewind, each clip carries on from, or halts at, its own current frame.
        const int frame = rewind ? 1 : clip->currentFrame();
        if (play) {
            clip->gotoAndPlay(frame);
        } else {
            clip->gotoAndStop(frame);
        }
        playClipsIn(*clip, play, rewind);
    }
}

}  // namespace

void PageUtils::removeAnimation(const LoaderPtr& loader, const rt::DisplayObjectPtr& anime) {
    if (anime) {
        if (auto* sprite = dynamic_cast<rt::Sprite*>(anime.get())) sprite->removeChildren();
        anime->removeFromParent();
    }
    if (loader) loader->unload();
}

void PageUtils::playAllMovieClips(Page& page, bool play, bool rewind) {
    for (const auto& layer : page.layers) {
        if (layer) playClipsIn(*layer, play, rewind);
    }
}

}  // namespace orv
