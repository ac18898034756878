#pragma once
// The off-screen picture of a cacheAsBitmap object: drawn at the object's present
// scale and turn, reused while its content and those stay the same. Moving the
// object does not redraw it; the picture is placed at whole pixels. It can also be
// drawn a band of rows at a time ahead of its use, each band while the content is
// the same as for the bands before it.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/cairo/CairoSurface.h"
#include "runtime/render/cairo/DrawnRecord.h"

namespace rt::render {

struct CacheKey {
    std::uint64_t signature = 0;  // the content's versions, bitmaps' pixels included
    double a = 1, b = 0, c = 0, d = 1;
    long pixelX = 0, pixelY = 0;  // where the object's origin falls, in whole pixels
    double fractionX = 0, fractionY = 0;  // and the rest, to 1/64 px: the picture is drawn there
    bool placementMatters = false;  // content clipped in root coordinates moves with the screen
};

CacheKey cacheKeyFor(const DisplayObject& o, const Matrix& m);
bool sameKey(const CacheKey& a, const CacheKey& b);

// What a band of a picture was drawn from: the content's signature and its record.
struct DrawnBand {
    std::uint64_t signature = 0;
    std::vector<DrawnNode> drawn;
};

// Changes whenever anything about how the object's content draws changes, the
// pixels of its pictures included (not its own placement, opacity or clip).
std::uint64_t contentSignature(const DisplayObject& o);
// Mixes v into a signature.
void mixSignature(std::uint64_t& h, std::uint64_t v);
// Mixes a number in by its bits, so any change of it changes the signature.
void mixDouble(std::uint64_t& h, double v);
// Mixes in how an object is blended and cut where it is drawn: blend mode, cache,
// clip polygon, mask and clip object (their content, placement and opacity).
void mixCuts(std::uint64_t& h, const DisplayObject& o);

// A picture drawn again in part from one object on, band by band, starts each band from
// what the objects before that one drew there, kept from an earlier drawing: what lies
// under a fading or moving object is not laid again at every frame.
struct KeptPrefix {
    SurfaceHandle surface;  // rows of the bands that hold it
    const DisplayObject* end = nullptr;  // the first object not in it
    std::vector<DrawnNode> drawn;  // the record of the objects before it
    bool quick = false;  // drawn under the quick filter
    std::vector<bool> bands;  // those that hold it
};

class BitmapCache {
public:
    bool matches(const CacheKey& k) const;
    cairo_surface_t* surfaceOfSize(int width, int height);
    cairo_surface_t* surface() const { return surface_.get(); }
    // Once drawn: also finds the opaque part of the picture. `redrawn`: only that part
    // of the stored picture was drawn again.
    void store(const CacheKey& k, int boxX, int boxY, std::optional<PictureArea> redrawn = std::nullopt);
    // The part of the picture that may differ from what it was at `generation` (empty
    // when none); false when that is not known (drawn anew since).
    bool changedSince(std::uint64_t generation, PictureArea& area) const;
    // Whether `o` was painted from its resting copy when band `band` was last drawn
    // (false when not known); records how it is painted now. A picture painted the
    // other way than before differs there though nothing of it changed.
    bool paintedFromCopy(const DisplayObject* o, int band, bool copied, bool& before);
    void drop();

    // A stored picture of other content drawn at the same scale, turn and place, and
    // what it was drawn from: only the bands a change reaches need drawing again.
    bool storedAtSamePlace(const CacheKey& k) const;
    const std::vector<DrawnNode>& drawn() const { return drawn_; }
    void setDrawn(std::vector<DrawnNode> d) { drawn_ = std::move(d); }

    // A picture being drawn in bands: begun (the stored one is given up), and whether
    // it is drawn at the scale, turn, place and box `k` and the box give. Content may
    // change between bands: each band keeps what it was drawn from, so at its use only
    // the bands whose content changed since are drawn again.
    void beginBands(const CacheKey& k, int boxX, int boxY);
    bool drawingBandsAt(const CacheKey& k, int boxX, int boxY, int width, int height) const;
    // One a band of the picture, from the top: what it was drawn from, none if not drawn.
    const std::vector<std::shared_ptr<const DrawnBand>>& bands() const { return bands_; }
    void drewBand(std::size_t band, std::shared_ptr<const DrawnBand> from) { bands_[band] = std::move(from); }
    // The content as asked for in `frame`; and as it was in the frame asked in before,
    // if any (what changed between them is in motion).
    void askedIn(std::uint64_t frame, std::shared_ptr<const DrawnBand> now);
    const DrawnBand* askedBefore() const { return askedBefore_.get(); }
    // The content last asked for in bands, so a band is drawn only for content that
    // stayed the same since the ask before.
    bool lastAsked(const CacheKey& k) const { return asked_ && sameKey(k, askedKey_); }
    void ask(const CacheKey& k) {
        askedKey_ = k;
        asked_ = true;
    }
    // Given up whenever the picture is drawn anew (another place, size or box).
    KeptPrefix& keptPrefix() { return kept_; }
    int boxX() const { return boxX_; }
    int boxY() const { return boxY_; }
    // Within the surface; empty when no part of the picture is wholly opaque.
    const IntRect& opaqueBox() const { return opaqueBox_; }
    // Counts the pictures stored: a picture drawn again has a new one.
    std::uint64_t generation() const { return generation_; }

private:
    SurfaceHandle surface_;
    CacheKey key_;
    bool stored_ = false;
    std::vector<DrawnNode> drawn_;
    bool banding_ = false;
    CacheKey bandKey_;
    std::vector<std::shared_ptr<const DrawnBand>> bands_;
    std::uint64_t askedFrame_ = 0;
    std::shared_ptr<const DrawnBand> askedNow_, askedBefore_;
    bool asked_ = false;
    CacheKey askedKey_;
    int boxX_ = 0, boxY_ = 0;
    IntRect opaqueBox_;
    std::uint64_t generation_ = 0;
    struct Redrawn {
        std::uint64_t generation;  // the one this drawing made
        PictureArea area;
    };
    struct PaintedWay {
        std::uint64_t known = 0, fromCopy = 0;  // a bit a band
    };
    std::unordered_map<const DisplayObject*, PaintedWay> paintedWay_;
    std::vector<Redrawn> redrawn_;  // the last few drawings in part, oldest first
    KeptPrefix kept_;
};

}  // namespace rt::render
