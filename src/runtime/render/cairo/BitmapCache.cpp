/*
 * Decides when an off-screen picture can be reused and which part of it must be drawn again. A key
 * joins a hash of the content with the matrix it is drawn through, and matches holds it against
 * the key of the stored picture. A picture is either stored whole (store) or being drawn in bands
 * (beginBands, then one band after another), and entering one state ends the other. Both raise the
 * generation, and a caller that remembers an earlier one learns from changedSince what may differ
 * since.
 */
#include "runtime/render/cairo/BitmapCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/SpareSurfaces.h"
#include "runtime/render/raster/Opacity.h"

namespace rt::render {

namespace {

// The running hash is shifted into each step, so the order of the values counts as well as the
// values.
void mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

void mixGraphics(std::uint64_t& h, const Graphics& g) {
    for (const auto& c : g.commands()) {
        const Fill* f = c.op == Graphics::Command::Op::BeginFill ? &c.fill
                        : c.op == Graphics::Command::Op::LineStyle ? &c.line.fill
                                                                    : nullptr;
        if (f && f->bitmap) {
            // The pointer tells apart two bitmaps with equal versions; the version tells of new
            // pixels in the same bitmap.
            mix(h, reinterpret_cast<std::uintptr_t>(f->bitmap.get()));
            mix(h, f->bitmap->version());
        }
    }
}

// Picture contents are not tracked by the tree's versions: they are read here.
void signatureOf(const DisplayObject& o, std::uint64_t& h, bool& clips) {
    mix(h, o.drawVersion());
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
        mix(h, reinterpret_cast<std::uintptr_t>(b->bitmapData().get()));
        mix(h, b->pixelsVersion());
    } else if (const auto* s = dynamic_cast<const Sprite*>(&o)) {
        mixGraphics(h, s->graphics());
    } else if (const auto* sh = dynamic_cast<const Shape*>(&o)) {
        mixGraphics(h, sh->graphics());
    }
    if (!o.isContainer()) return;
    for (const auto& c : static_cast<const Sprite&>(o).children()) {
        if (!c->drawnWhenShown()) continue;  // nothing of it is drawn
        // Clip polygons are in root coordinates, so one below the object ties the picture to its
        // place. The object's own polygon is not counted here.
        clips = clips || c->hasClipPolygon();
        mix(h, c->isMaskOfSomething());
        signatureOf(*c, h, clips);
        for (const auto* cover : {c->mask().get(), c->clipObject().get()}) {
            if (!cover) continue;
            signatureOf(*cover, h, clips);
            // A mask outside the tree moves or fades without any version in the tree moving.
            const Matrix at = c->placementOf(*cover);
            for (double v : {at.a, at.b, at.c, at.d, at.tx, at.ty, cover->alpha()}) mix(h, std::hash<double>{}(v));
        }
    }
}

}  // namespace

std::uint64_t contentSignature(const DisplayObject& o) {
    std::uint64_t h = 0;
    bool clips = false;
    signatureOf(o, h, clips);
    return h;
}

void mixSignature(std::uint64_t& h, std::uint64_t v) { mix(h, v); }

void mixDouble(std::uint64_t& h, double v) {
    std::uint64_t bits;
    // Taken bit by bit, 0.0 and -0.0 differ here though they compare equal.
    std::memcpy(&bits, &v, sizeof bits);
    mix(h, bits);
}

void mixCuts(std::uint64_t& h, const DisplayObject& o) {
    mix(h, std::uint64_t(o.blendMode()));
    mix(h, o.cacheAsBitmap());
    mix(h, o.hasClipPolygon());
    for (const Point& p : o.clipPolygon()) {
        mixDouble(h, p.x);
        mixDouble(h, p.y);
    }
    for (const auto* cover : {o.mask().get(), o.clipObject().get()}) {
        // Mixed in even when null, so the same object as mask or as clip object gives different
        // sequences.
        mix(h, reinterpret_cast<std::uintptr_t>(cover));
        if (!cover) continue;
        mix(h, contentSignature(*cover));
        const Matrix at = o.placementOf(*cover);
        for (double v : {at.a, at.b, at.c, at.d, at.tx, at.ty, cover->alpha()}) mixDouble(h, v);
    }
}

CacheKey cacheKeyFor(const DisplayObject& o, const Matrix& m) {
    CacheKey k;
    signatureOf(o, k.signature, k.placementMatters);
    k.a = m.a;
    k.b = m.b;
    k.c = m.c;
    k.d = m.d;
    // With tx = 10.3, pixelX is 10 and fractionX is 19/64 (0.3 * 64 = 19.2, rounded); with 10.7
    // they are 11 and -19/64.
    k.pixelX = std::lround(m.tx);
    k.pixelY = std::lround(m.ty);
    // Placed at whole pixels, the picture still holds the object at its exact place:
    // a page whose edge meets the screen's keeps it there, with no sliver showing.
    k.fractionX = std::round((m.tx - double(k.pixelX)) * 64) / 64;
    k.fractionY = std::round((m.ty - double(k.pixelY)) * 64) / 64;
    return k;
}

bool sameKey(const CacheKey& a, const CacheKey& b) {
    return a.signature == b.signature && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d &&
           a.pixelX == b.pixelX && a.pixelY == b.pixelY && a.fractionX == b.fractionX &&
           a.fractionY == b.fractionY && a.placementMatters == b.placementMatters;
}

bool BitmapCache::matches(const CacheKey& k) const {
    if (!surface_ || !stored_ || k.signature != key_.signature || k.a != key_.a || k.b != key_.b || k.c != key_.c ||
        k.d != key_.d || k.fractionX != key_.fractionX || k.fractionY != key_.fractionY ||
        k.placementMatters != key_.placementMatters)
        return false;
    // Whole pixels count only for content clipped in root coordinates; otherwise a picture moved
    // by whole pixels is reused as it is.
    return !k.placementMatters || (k.pixelX == key_.pixelX && k.pixelY == key_.pixelY);
}

cairo_surface_t* BitmapCache::surfaceOfSize(int width, int height) {
    // A surface that already fits is returned with its old pixels, so a drawing in part can leave
    // the other rows alone.
    if (!surface_ || cairo_image_surface_get_width(surface_.get()) != width ||
        cairo_image_surface_get_height(surface_.get()) != height)
        surface_ = spareSurface(width, height);  // every band is cleared before it is drawn
    return surface_.get();
}

void BitmapCache::store(const CacheKey& k, int boxX, int boxY, std::optional<PictureArea> redrawn) {
    key_ = k;
    stored_ = true;
    banding_ = false;
    bands_.clear();
    askedNow_ = askedBefore_ = nullptr;
    ++generation_;
    if (!redrawn) {
        // With no history left, changedSince answers false for every earlier generation, as it
        // must after a full drawing.
        redrawn_.clear();
    } else {
        constexpr std::size_t kKept = 8;
        // A caller up to 8 drawings behind can still be told the area; one further behind gets
        // false.
        if (redrawn_.size() == kKept) redrawn_.erase(redrawn_.begin());
        redrawn_.push_back({generation_, *redrawn});
    }
    boxX_ = boxX;
    boxY_ = boxY;
    cairo_surface_t* s = surface_.get();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes, and pixels steps by 4.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    // Drawn again in part, the box stays while the rows drawn are still opaque in it.
    if (redrawn && opaqueBox_.width > 0 && raster::opaqueWithin(pixels, stride, opaqueBox_, redrawn->rowBegin, redrawn->rowEnd))
        return;
    opaqueBox_ = raster::opaqueBox(pixels, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), stride);
}

// Without a surface and with both states off, matches, storedAtSamePlace and drawingBandsAt answer
// false until a picture is drawn again.
void BitmapCache::drop() {
    surface_.reset();
    stored_ = banding_ = false;
    bands_.clear();
    askedNow_ = askedBefore_ = nullptr;
    drawn_.clear();
    redrawn_.clear();
    paintedWay_.clear();
    kept_ = {};
}

bool BitmapCache::changedSince(std::uint64_t generation, PictureArea& area) const {
    area = {};
    // Also keeps the unsigned subtraction below from wrapping.
    if (generation > generation_) return false;
    // Every drawing since must be one in part, the first right after `generation`.
    const std::uint64_t since = generation_ - generation;
    // Asked for generation 5 when the present one is 8, since is 3: the third entry from the end
    // must have made generation 6, and its area is joined with the two after it. When since is 0
    // the area stays empty.
    if (since > redrawn_.size() || (since > 0 && redrawn_[redrawn_.size() - since].generation != generation + 1))
        return false;
    for (std::size_t i = redrawn_.size() - since; i < redrawn_.size(); ++i) area.add(redrawn_[i].area);
    return true;
}

bool BitmapCache::paintedFromCopy(const DisplayObject* o, int band, bool copied, bool& before) {
    // Each band has one bit in a 64-bit mask. For a band outside it nothing is recorded and before
    // is left as it was.
    if (band < 0 || band >= 64) return false;
    const std::uint64_t bit = std::uint64_t(1) << band;
    // An object not seen before gets an entry with no known bands, so its first call for a band
    // returns false.
    PaintedWay& way = paintedWay_[o];
    std::uint64_t& known = way.known;
    std::uint64_t& from = way.fromCopy;
    const bool wasKnown = (known & bit) != 0;
    before = (from & bit) != 0;
    known |= bit;
    from = copied ? from | bit : from & ~bit;
    return wasKnown;
}

bool BitmapCache::storedAtSamePlace(const CacheKey& k) const {
    CacheKey same = k;
    // With the signature made equal, sameKey compares only scale, turn and place. Whole pixels
    // count here even where matches would let them differ.
    same.signature = key_.signature;
    return surface_ && stored_ && !drawn_.empty() && sameKey(same, key_);
}

void BitmapCache::beginBands(const CacheKey& k, int boxX, int boxY) {
    // The surface is drawn over from now on: what was stored in it is gone, and a frame
    // that painted from it must not take it for the same picture.
    stored_ = false;
    drawn_.clear();
    redrawn_.clear();
    paintedWay_.clear();
    kept_.end = nullptr;  // its surface is kept for the next one
    kept_.drawn.clear();
    kept_.bands.clear();
    ++generation_;
    banding_ = true;
    bandKey_ = k;
    // Reads the height of the present surface, so surfaceOfSize has to come first. The division
    // rounds up: 400 rows give (400 + 159) / 160 = 3 bands, the last one shorter.
    bands_.assign(std::size_t(std::max(0, (cairo_image_surface_get_height(surface_.get()) + kPictureBandRows - 1) /
                                              kPictureBandRows)),
                  nullptr);
    askedNow_ = askedBefore_ = nullptr;
    boxX_ = boxX;
    boxY_ = boxY;
}

bool BitmapCache::drawingBandsAt(const CacheKey& k, int boxX, int boxY, int width, int height) const {
    CacheKey same = k;
    // The content may differ from what the bands began with, so its signature is left out of the
    // comparison.
    same.signature = bandKey_.signature;
    return banding_ && surface_ && sameKey(same, bandKey_) && boxX == boxX_ && boxY == boxY_ &&
           width == cairo_image_surface_get_width(surface_.get()) && height == cairo_image_surface_get_height(surface_.get());
}

void BitmapCache::askedIn(std::uint64_t frame, std::shared_ptr<const DrawnBand> now) {
    // Only the first ask in a new frame moves the content back to askedBefore_. A second ask in
    // the same frame replaces askedNow_ alone, so the comparison stays with the earlier frame.
    if (frame != askedFrame_) {
        askedBefore_ = std::move(askedNow_);
        askedFrame_ = frame;
    }
    askedNow_ = std::move(now);
}

}  // namespace rt::render
