#pragma once
// Display helpers of the pages: a snapshot of a container, and playing or stopping
// every animation of a page.
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "orv/Loader.h"

namespace orv {

class Page;

class PageUtils {
public:
    PageUtils() = delete;

    // A dx x dy picture of target drawn in its own coordinates, wrapped in an unsmoothed
    // bitmap. With toContainer, the bitmap is placed so that inside an unscaled child of
    // toContainer at its origin it covers on screen where target was drawn.
    static rt::BitmapPtr cloneDpObj(const rt::DisplayObject* target, double dx, double dy,
                                    const rt::Sprite* toContainer = nullptr);

    // Every animation in the page's layers, and the animations inside them, plays on (or
    // stops) at its current frame, or at frame 1 when rewinding.
    static void playAllMovieClips(Page& page, bool play, bool rewind = false);

    // Empties and detaches an animation, and stops and unloads what its loader holds;
    // either may be missing.
    static void removeAnimation(const LoaderPtr& loader, const rt::DisplayObjectPtr& anime);
};

}  // namespace orv
