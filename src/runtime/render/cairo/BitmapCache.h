#pragma once
// The off-screen picture of a cacheAsBitmap object: drawn at the object's present
// scale and turn, reused while its content and those stay the same. Moving the
// object does not redraw it; the picture is placed at whole pixels.
#include <cairo.h>

#include <cstdint>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/cairo/CairoSurface.h"

namespace rt::render {

struct CacheKey {
    std::uint64_t signature = 0;  // the content's versions, bitmaps' pixels included
    double a = 1, b = 0, c = 0, d = 1;
    long pixelX = 0, pixelY = 0;  // where the object's origin falls, in whole pixels
    double fractionX = 0, fractionY = 0;  // and the rest, to 1/64 px: the picture is drawn there
    bool placementMatters = false;  // content clipped in root coordinates moves with the screen
};

CacheKey cacheKeyFor(const DisplayObject& o, const Matrix& m);

// Changes whenever anything about how the object's content draws changes, the
// pixels of its pictures included (not its own placement, opacity or clip).
std::uint64_t contentSignature(const DisplayObject& o);
// Mixes v into a signature.
void mixSignature(std::uint64_t& h, std::uint64_t v);

class BitmapCache {
public:
    bool matches(const CacheKey& k) const;
    cairo_surface_t* surfaceOfSize(int width, int height);
    cairo_surface_t* surface() const { return surface_.get(); }
    // Once drawn: also finds the opaque part of the picture.
    void store(const CacheKey& k, int boxX, int boxY);
    void drop();
    int boxX() const { return boxX_; }
    int boxY() const { return boxY_; }
    // Within the surface; empty when no part of the picture is wholly opaque.
    const IntRect& opaqueBox() const { return opaqueBox_; }
    // Counts the pictures stored: a picture drawn again has a new one.
    std::uint64_t generation() const { return generation_; }

private:
    SurfaceHandle surface_;
    CacheKey key_;
    int boxX_ = 0, boxY_ = 0;
    IntRect opaqueBox_;
    std::uint64_t generation_ = 0;
};

}  // namespace rt::render
