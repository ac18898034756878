#include "runtime/render/cairo/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/cairo/BitmapCache.h"
#include "runtime/render/cairo/CairoPaint.h"
#include "runtime/render/cairo/DirectFrame.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "runtime/render/cairo/SpareSurfaces.h"

namespace rt::render {

namespace {

double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

bool hasEraseChild(const DisplayObject& o) {
    if (!o.isContainer()) return false;
    const auto& kids = static_cast<const Sprite&>(o).children();
    return std::any_of(kids.begin(), kids.end(),
                       [](const DisplayObjectPtr& c) { return c->visible() && c->blendMode() == BlendMode::Erase; });
}

// Pixel box of a device rectangle, one pixel wider each side for antialiased edges.
struct PixelBox {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};
PixelBox pixelBox(const Rect& r) {
    return {int(std::floor(r.x)) - 1, int(std::floor(r.y)) - 1, int(std::ceil(r.right())) + 1,
            int(std::ceil(r.bottom())) + 1};
}

// Where `o`, drawn through `m`, can show through its mask or clip object `cut`: the
// cut's pixel box; none when it covers nothing.
std::optional<IntRect> partShown(const DisplayObject& o, const Matrix& m, const DisplayObject& cut) {
    const Rect covered = m.after(o.placementOf(cut)).applyToRect(cut.getBounds(nullptr));
    if (covered.isEmpty() || !std::isfinite(covered.width) || !std::isfinite(covered.height)) return std::nullopt;
    const PixelBox box = pixelBox(covered);
    return IntRect{box.x0, box.y0, box.width(), box.height()};
}

// Every rectangle of a clip on whole pixels (the span routines can lay rows there).
bool wholePixelRectangles(const cairo_rectangle_list_t& clip) {
    return clip.status == CAIRO_STATUS_SUCCESS &&
           std::all_of(clip.rectangles, clip.rectangles + clip.num_rectangles, [](const cairo_rectangle_t& r) {
               return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
                      r.height == std::floor(r.height);
           });
}

constexpr int kMaxCacheSide = 8192;

// Where pictures stood in the cached pictures drawn this frame and the frame before, by
// object, in the picture's pixels, and whether each was found moving this frame. As with
// the screen's placements, an object freed and another born at its address costs at most
// a picture drawn by the other way.
struct PicturePlacement {
    Matrix m;
    bool moved = false;
};
struct PicturePlacements {
    std::unordered_map<const DisplayObject*, PicturePlacement> now, last;
    std::uint64_t frame = 0;  // frames drawn
};
PicturePlacements& picturePlacements() {
    static PicturePlacements p;
    return p;
}

// Moved since the frame before, or placed elsewhere earlier this frame. Found moving, a
// picture stays so for the rest of the frame: every band of a picture drawn in one frame
// draws it the same way, and one in motion is not copied at its second band.
bool movedInPictures(const DisplayObject& o, const Matrix& m) {
    auto& p = picturePlacements();
    if (const auto it = p.now.find(&o); it != p.now.end()) {
        if (!(it->second.m == m)) it->second = {m, true};
        return it->second.moved;
    }
    const auto last = p.last.find(&o);
    const bool moved = last != p.last.end() && !(last->second.m == m);
    p.now.emplace(&o, PicturePlacement{m, moved});
    return moved;
}

}  // namespace

// A flat (scale 0) or broken placement draws nothing, and must never reach Cairo,
// which stops drawing altogether after a matrix it cannot invert.
bool drawable(const Matrix& m) {
    const double det = m.determinant();
    return det != 0 && std::isfinite(det) && std::isfinite(m.tx) && std::isfinite(m.ty);
}

Matrix screenPlacement(const DisplayObject& o) {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* p = &o; p->parent(); p = p->parent()) chain.push_back(p);
    Matrix m;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m.after((*it)->localMatrix());
    return m;
}

Matrix pictureMatrix(const Bitmap& b, const Matrix& m) {
    const double s = b.pixelScale();  // picture pixels per unit (text drawn at screen resolution)
    const Matrix pm = s == 1 ? m : m.after(Matrix::scaling(1 / s, 1 / s));
    constexpr double kHair = 1e-9, kFar = 1e9;
    if (b.snapsToPixels() && pm.b == 0 && pm.c == 0 && std::abs(pm.a - 1) < kHair && std::abs(pm.d - 1) < kHair &&
        std::abs(pm.tx) < kFar && std::abs(pm.ty) < kFar)
        return Matrix::translation(std::round(pm.tx), std::round(pm.ty));
    return pm;
}

cairo_operator_t operatorFor(BlendMode m) {
    switch (m) {
    case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Erase: return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::Normal: break;
    }
    return CAIRO_OPERATOR_OVER;
}

bool drawnStraight(const DisplayObject& o) {
    return !o.hasClipPolygon() && !o.mask() && !o.clipObject() && !o.cacheAsBitmap() &&
           o.blendMode() == BlendMode::Normal && !hasEraseChild(o);
}

void prepareTree(const DisplayObject& o) {
    auto& obj = const_cast<DisplayObject&>(o);
    obj.prepareForDrawing();
    for (const auto* extra : {o.mask().get(), o.clipObject().get()})
        if (extra && !extra->parent()) prepareTree(*extra);
    if (!o.isContainer()) return;
    const auto& s = static_cast<const Sprite&>(o);
    // By index: an object may rebuild its children while it prepares.
    for (int i = 0; i < s.numChildren(); ++i)
        if (const DisplayObject* c = s.getChildAt(i); c && (c->visible() || c->isMaskOfSomething())) prepareTree(*c);
}

bool prepareTreeStep(const DisplayObject& o) {
    if (const_cast<DisplayObject&>(o).prepareStepForDrawing()) return true;
    for (const auto* extra : {o.mask().get(), o.clipObject().get()})
        if (extra && !extra->parent() && prepareTreeStep(*extra)) return true;
    if (!o.isContainer()) return false;
    const auto& s = static_cast<const Sprite&>(o);
    for (int i = 0; i < s.numChildren(); ++i)
        if (const DisplayObject* c = s.getChildAt(i); c && (c->visible() || c->isMaskOfSomething()) && prepareTreeStep(*c))
            return true;
    return false;
}

void TreeRenderer::drawChild(const DisplayObject& o, const Matrix& parent, double alpha) {
    if (prefix_ && &o == prefix_->end) {
        reachPrefixEnd();
    } else if (skipping_ && std::find(prefixPath_.begin(), prefixPath_.end(), &o) == prefixPath_.end()) {
        return;
    }
    if (!o.visible() || o.isMaskOfSomething() || copiesPending_) return;
    const double a = alpha * clamp01(o.alpha());
    if (a <= 0) {
        if (copyRowsAhead_ && alpha > 0) copyFadedOut(o, parent);
        return;
    }
    const Matrix m = parent.after(o.localMatrix());
    if (!drawable(m)) return;
    if (heldPictures_ && paintHeldPicture(o, a)) return;
    composite(o, m, a);
}

// Only a picture that is the object's whole drawing: a cut, mask or blend mode of its
// own applies at its use.
bool TreeRenderer::paintHeldPicture(const DisplayObject& o, double alpha) {
    const auto& slot = const_cast<DisplayObject&>(o).renderCache();
    if (!slot || o.hasClipPolygon() || o.mask() || o.clipObject() || o.blendMode() != BlendMode::Normal) return false;
    const auto& cache = *std::static_pointer_cast<BitmapCache>(slot);
    const CacheKey key = cacheKeyFor(o, screenPlacement(o));
    if (!cache.matches(key)) return false;
    cairo_save(cr_);
    const cairo_matrix_t cm =
        toCairo(base_.after(Matrix::translation(key.pixelX + cache.boxX(), key.pixelY + cache.boxY())));
    cairo_set_matrix(cr_, &cm);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr_, cache.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), smoothingIsQuick() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    return true;
}

// A picture faded out (a fork's cover, a figure a tap fades in) has its copy made
// while its page's picture is drawn ahead, the copy the screen draws it from once it
// fades in at rest (of the part that shows, when cut by a clip object): the first frame
// of its fade then filters nothing. It draws nothing in the band.
void TreeRenderer::copyFadedOut(const DisplayObject& o, const Matrix& parent) {
    if (!o.visible() || o.isMaskOfSomething() || o.mask() || o.cacheAsBitmap() || o.hasClipPolygon() ||
        o.blendMode() != BlendMode::Normal || smoothingIsQuick())
        return;
    const Matrix m = parent.after(o.localMatrix());
    if (!drawable(m)) return;
    const DisplayObject* cut = o.clipObject().get();
    if (o.isContainer()) {
        if (cut) return;
        for (const auto& c : static_cast<const Sprite&>(o).children())
            if (clamp01(c->alpha()) > 0) copyFadedOut(*c, m);  // one faded out itself waits for its own fade
        return;
    }
    const auto* b = dynamic_cast<const Bitmap*>(&o);
    if (!b || !b->bitmapData()) return;
    const Matrix pm = pictureMatrix(*b, m);
    if (!drawable(pm) || wholePixels(pm)) return;
    IntRect shows;
    if (cut) {
        const auto part = partShown(o, m, *cut);  // as compositeWithCairo finds it
        if (!part) return;
        shows = *part;
    }
    bool pending = false;
    scaledCopyAhead(b->bitmapData(), b->smoothing(), pm, cut ? &shows : nullptr, *copyRowsAhead_, pending);
}

void TreeRenderer::drawContent(const DisplayObject& o, const Matrix& m, double alpha) {
    if (skipping_) {
        // An ancestor of the kept prefix's end: its own drawing is in the prefix.
    } else if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
        const Matrix pm = pictureMatrix(*b, m);
        if (b->bitmapData()) {
            const bool copied = paintCopy(*b, pm, alpha);
            if (!copied) {
                clearBand();
                paintBitmap(cr_, *b->bitmapData(), b->smoothing(), pm, alpha);
            }
            if (picture_ && !copiesPending_) notePainted(o, m, copied);
        }
    } else if (const auto* s = dynamic_cast<const Sprite*>(&o)) {
        if (!s->graphics().commands().empty()) clearBand();
        paintGraphics(cr_, s->graphics(), m, alpha);
    } else if (const auto* sh = dynamic_cast<const Shape*>(&o)) {
        if (!sh->graphics().commands().empty()) clearBand();
        paintGraphics(cr_, sh->graphics(), m, alpha);
    }
    if (!o.isContainer()) return;
    for (const auto& c : static_cast<const Sprite&>(o).children()) drawChild(*c, m, alpha);
}

void TreeRenderer::composite(const DisplayObject& o, const Matrix& m, double alpha) {
    if (!directHere_) return compositeWithCairo(o, m, alpha);
    if (const DirectItem* item = direct_->itemFor(o)) return direct_->paint(*item);
    if (drawnStraight(o)) return compositeWithCairo(o, m, alpha);
    directHere_ = false;  // drawn through a Cairo clip or group: so is everything inside
    compositeWithCairo(o, m, alpha);
    directHere_ = true;
}

void TreeRenderer::compositeWithCairo(const DisplayObject& o, const Matrix& m, double alpha) {
    if (!drawnStraight(o)) clearBand();  // drawn through a cut, a group or a mask
    cairo_save(cr_);
    if (o.hasClipPolygon() && !clipToPolygon(o.clipPolygon())) {
        cairo_restore(cr_);
        return;
    }
    const DisplayObject* coverage = o.mask() ? o.mask().get() : o.clipObject().get();
    const bool isolate = o.cacheAsBitmap() || coverage ||
                         (o.isContainer() && (o.blendMode() != BlendMode::Normal || hasEraseChild(o)));
    if (!isolate) {
        cairo_set_operator(cr_, operatorFor(o.blendMode()));
        drawContent(o, m, alpha);
        cairo_restore(cr_);
        return;
    }
    if (coverage && !o.cacheAsBitmap()) {
        // Nothing shows beyond where the mask or clip object draws: the content is
        // drawn there only (a full-screen picture cut to a corner costs a corner).
        const auto part = partShown(o, m, *coverage);
        if (!part) {
            cairo_restore(cr_);
            return;
        }
        copyShows_ = *part;
        cairo_identity_matrix(cr_);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, part->x - 1, part->y - 1, part->width + 2, part->height + 2);
        cairo_clip(cr_);
    }
    // A picture on the screen cut by a mask or clip object (a fork's cover fading) is
    // taken from its copy while at rest: filtered once, not again at every step of a fade.
    // In a page's picture too, only the part that shows is copied: the copy the screen
    // made of it, not a whole one made at the touch that draws the picture.
    copyCut_ = coverage && !o.cacheAsBitmap() && dynamic_cast<const Bitmap*>(&o);
    copyOnScreen_ = direct_ && copyCut_;
    if (copyCut_ && o.blendMode() == BlendMode::Normal &&
        maskCopy(static_cast<const Bitmap&>(o), m, *coverage, alpha, coverage == o.mask().get())) {
        copyOnScreen_ = copyCut_ = false;
        cairo_restore(cr_);
        return;
    }
    PatternHandle content = o.cacheAsBitmap() ? cachedContent(o, m) : groupContent(o, m);
    copyOnScreen_ = copyCut_ = false;
    if (content) {
        if (coverage) {
            // A clip object cuts by where it draws; a mask shows by its alpha too.
            PatternHandle cover = maskCoverage(o, *coverage, m, alpha, coverage == o.mask().get());
            cairo_identity_matrix(cr_);
            cairo_set_operator(cr_, operatorFor(o.blendMode()));
            cairo_set_source(cr_, content.get());
            cairo_mask(cr_, cover.get());
        } else {
            cairo_identity_matrix(cr_);
            cairo_set_operator(cr_, operatorFor(o.blendMode()));
            cairo_set_source(cr_, content.get());
            cairo_paint_with_alpha(cr_, alpha);
        }
        cairo_set_source_rgb(cr_, 0, 0, 0);
    }
    cairo_restore(cr_);
}

void TreeRenderer::pictureFrameDone() {
    auto& p = picturePlacements();
    std::swap(p.now, p.last);
    p.now.clear();
    ++p.frame;
}

// Inside a cached picture, a picture at rest is painted from its scaled copy, the one
// the screen draws it from: filtered once, not band after band and again on the screen.
// The copy is Cairo's own drawing of it there, so painting it over draws the same.
std::optional<ScaledCopy> TreeRenderer::restingCopy(const Bitmap& b, const Matrix& m, double alpha, bool& pending) {
    pending = false;
    // On the screen, a picture fading or cut by a clip object (which the span routines
    // leave to Cairo) is drawn from its copy too while at rest: a fade does not filter it
    // again at each step.
    const bool onScreen = direct_ && !inPicture_ && (copyOnScreen_ || alpha < 1);
    // Its placement is noted at whole pixels too: a slide that starts there is motion.
    const bool movedOnScreen = onScreen && direct_->moving(b, m);
    // Copies are kept as the screen draws them: not for a quickly smoothed small copy. In a
    // page's picture a translucent one is laid from its copy too: a figure fading as it
    // moves, caught at rest by the touch, is copied on the helper threads, not filtered
    // band after band.
    if (!(onScreen || inPicture_) || smoothingIsQuick() || cairo_get_operator(cr_) != CAIRO_OPERATOR_OVER ||
        wholePixels(m) || (onScreen ? movedOnScreen : movedInPictures(b, m)))
        return std::nullopt;
    const IntRect* shows = copyCut_ ? &copyShows_ : nullptr;
    return copyRowsAhead_ ? scaledCopyAhead(b.bitmapData(), b.smoothing(), m, shows, *copyRowsAhead_, pending)
                          : scaledCopy(b.bitmapData(), b.smoothing(), m, shows);
}

bool TreeRenderer::paintCopy(const Bitmap& b, const Matrix& m, double alpha) {
    bool pending = false;
    const auto copy = restingCopy(b, m, alpha, pending);
    if (pending) copiesPending_ = true;  // what is drawn now is drawn again
    if (!copy) return pending;
    cairo_identity_matrix(cr_);
    if (alpha < 1) {
        clearBand();
        cairo_save(cr_);
        cairo_set_source_surface(cr_, copy->surface, copy->x, copy->y);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, copy->x, copy->y, copy->width, copy->height);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);  // the copy's view goes with the source it was
        return true;
    }
    if (copyByRows(*copy)) return true;
    clearBand();
    cairo_set_source_surface(cr_, copy->surface, copy->x, copy->y);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, copy->x, copy->y, copy->width, copy->height);
    const IntRect& o = copy->opaque;
    if (o.width > 0 && o.height > 0) {
        // Where the copy is wholly opaque, painting it over is a plain copy of it.
        cairo_rectangle(cr_, o.x, o.y, o.width, o.height);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr_, o.x, o.y, o.width, o.height);
        cairo_fill(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    } else {
        cairo_fill(cr_);
    }
    cairo_set_source_rgb(cr_, 0, 0, 0);  // the context must not keep the copy's view
    return true;
}

namespace {

void copyRows(cairo_surface_t* from, cairo_surface_t* to, int begin, int end) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    const int fromStride = cairo_image_surface_get_stride(from), toStride = cairo_image_surface_get_stride(to);
    const std::size_t bytes = std::size_t(cairo_image_surface_get_width(to)) * 4;
    for (int y = begin; y < end; ++y)
        std::memcpy(dst + std::ptrdiff_t(y) * toStride, src + std::ptrdiff_t(y) * fromStride, bytes);
    cairo_surface_mark_dirty_rectangle(to, 0, begin, cairo_image_surface_get_width(to), end - begin);
}

}  // namespace

void TreeRenderer::reachPrefixEnd() {
    if (skipping_) {
        skipping_ = false;
        return;
    }
    if (!keeping_) return;
    keeping_ = false;
    clearBand();
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_get_group_target(cr_) != target) return;  // inside a group: nothing of the picture to keep
    copyRows(target, prefix_->surface.get(), bandArea_.y, bandArea_.y + bandArea_.height);
    prefix_->bands[std::size_t(band_)] = true;
}

void TreeRenderer::clearBand() {
    if (!uncleared_) return;
    const IntRect b = *uncleared_;
    uncleared_.reset();
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_surface_flush(target);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    const int stride = cairo_image_surface_get_stride(target) / 4;
    for (int y = b.y; y < b.y + b.height; ++y) std::fill_n(pixels + std::ptrdiff_t(y) * stride + b.x, b.width, 0u);
    cairo_surface_mark_dirty_rectangle(target, b.x, b.y, b.width, b.height);
}

// Where the picture is drawn straight into its surface and cut by whole-pixel
// rectangles only (a band, a box), the copy is laid over row by row by the span
// routines: the pixels Cairo's OVER gives, without its per-pixel compositing of
// the copy's clear pixels.
bool TreeRenderer::copyByRows(const ScaledCopy& copy) {
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_get_group_target(cr_) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
    const bool whole = wholePixelRectangles(*clip);
    // Cut more narrowly than the band still to clear, the band is cleared first.
    if (whole && uncleared_ &&
        !(clip->num_rectangles == 1 && clip->rectangles[0].x == uncleared_->x && clip->rectangles[0].y == uncleared_->y &&
          clip->rectangles[0].width == uncleared_->width && clip->rectangles[0].height == uncleared_->height))
        clearBand();
    if (whole) {
        cairo_surface_flush(target);
        auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
        const int stride = cairo_image_surface_get_stride(target) / 4;
        const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
        const raster::CopyPainter painter{copy.pixels, copy.stridePixels, copy.x, copy.y, copy.opaque};
        if (uncleared_) {
            // Nothing drawn in the band yet: what the copy's opaque part covers needs no clearing.
            const IntRect b = *uncleared_, o = copy.opaque;
            for (int y = b.y; y < b.y + b.height; ++y) {
                std::uint32_t* row = pixels + std::ptrdiff_t(y) * stride;
                const bool covered = o.width > 0 && y >= o.y && y < o.y + o.height;
                const int left = covered ? std::clamp(o.x, b.x, b.x + b.width) : b.x + b.width;
                const int right = covered ? std::clamp(o.x + o.width, left, b.x + b.width) : b.x + b.width;
                std::fill(row + b.x, row + left, 0u);
                std::fill(row + right, row + b.x + b.width, 0u);
            }
            cairo_surface_mark_dirty_rectangle(target, b.x, b.y, b.width, b.height);
            uncleared_.reset();
        }
        for (int i = 0; i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t& r = clip->rectangles[i];
            const int x0 = std::max({0, int(r.x), copy.x}), x1 = std::min({width, int(r.x + r.width), copy.x + copy.width});
            const int y0 = std::max({0, int(r.y), copy.y}), y1 = std::min({height, int(r.y + r.height), copy.y + copy.height});
            if (x0 >= x1 || y0 >= y1) continue;
            for (int y = y0; y < y1; ++y) painter.fill(pixels + std::ptrdiff_t(y) * stride, y, x0, x1);
            cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
        }
    }
    cairo_rectangle_list_destroy(clip);
    return whole;
}

// A cut picture at rest is laid from its copy through the coverage Cairo draws for its
// cut, as Cairo masks it, without first copying it into a group: where the target is
// drawn straight and cut by whole-pixel rectangles, by the span routines.
bool TreeRenderer::maskCopy(const Bitmap& b, const Matrix& m, const DisplayObject& coverage, double alpha,
                            bool useMaskAlpha) {
    if (!b.bitmapData()) return false;
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);  // as its content would be drawn into the group
    bool pending = false;
    const auto copy = restingCopy(b, pictureMatrix(b, m), 1, pending);
    if (pending) {
        copiesPending_ = true;  // drawn again once the copy is whole
        return true;
    }
    if (!copy) return false;
    if (picture_ && !copiesPending_) notePainted(b, m, true);
    PatternHandle cover = maskCoverage(b, coverage, m, alpha, useMaskAlpha);
    cairo_identity_matrix(cr_);
    if (!maskCopyByRows(*copy, cover.get())) {
        cairo_set_source_surface(cr_, copy->surface, copy->x, copy->y);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_mask(cr_, cover.get());
        cairo_set_source_rgb(cr_, 0, 0, 0);  // the context must not keep the copy's view
    }
    return true;
}

bool TreeRenderer::maskCopyByRows(const ScaledCopy& copy, cairo_pattern_t* cover) {
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_surface_t* mask = nullptr;
    cairo_matrix_t pm;
    cairo_pattern_get_matrix(cover, &pm);
    // An opaque screen's colours come out the same: only the source's alpha weighs what is under it.
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (cairo_get_group_target(cr_) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
        cairo_pattern_get_surface(cover, &mask) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(mask) != CAIRO_SURFACE_TYPE_IMAGE || cairo_image_surface_get_format(mask) != CAIRO_FORMAT_A8 ||
        pm.xx != 1 || pm.yx != 0 || pm.xy != 0 || pm.yy != 1 || pm.x0 != std::floor(pm.x0) || pm.y0 != std::floor(pm.y0))
        return false;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(mask, &offsetX, &offsetY);
    if (offsetX != std::floor(offsetX) || offsetY != std::floor(offsetY)) return false;
    // Target pixel (x, y) takes the mask's pixel (x + mx, y + my).
    const int mx = int(pm.x0 + offsetX), my = int(pm.y0 + offsetY);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
    const bool whole = wholePixelRectangles(*clip);
    if (whole) {
        cairo_surface_flush(target);
        cairo_surface_flush(mask);
        auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
        const int stride = cairo_image_surface_get_stride(target) / 4;
        const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
        const unsigned char* coverage = cairo_image_surface_get_data(mask);
        const int maskStride = cairo_image_surface_get_stride(mask);
        const int maskWidth = cairo_image_surface_get_width(mask), maskHeight = cairo_image_surface_get_height(mask);
        for (int i = 0; i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t& r = clip->rectangles[i];
            const int x0 = std::max({0, int(r.x), copy.x, -mx}),
                      x1 = std::min({width, int(r.x + r.width), copy.x + copy.width, maskWidth - mx});
            const int y0 = std::max({0, int(r.y), copy.y, -my}),
                      y1 = std::min({height, int(r.y + r.height), copy.y + copy.height, maskHeight - my});
            if (x0 >= x1 || y0 >= y1) continue;
            for (int y = y0; y < y1; ++y) {
                // Indexed by target pixel, as the span routines take rows.
                const std::uint32_t* src = copy.pixels + std::ptrdiff_t(y - copy.y) * copy.stridePixels - copy.x;
                const unsigned char* m = coverage + std::ptrdiff_t(y + my) * maskStride + mx;
                raster::overThroughMask(pixels + std::ptrdiff_t(y) * stride, src, m, x0, x1);
            }
            cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
        }
    }
    cairo_rectangle_list_destroy(clip);
    return whole;
}

bool TreeRenderer::clipToPolygon(const std::vector<Point>& rootPoints) {
    if (rootPoints.size() < 3) return false;
    const cairo_matrix_t cm = toCairo(base_);
    cairo_set_matrix(cr_, &cm);
    cairo_new_path(cr_);
    cairo_move_to(cr_, rootPoints[0].x, rootPoints[0].y);
    for (size_t i = 1; i < rootPoints.size(); ++i) cairo_line_to(cr_, rootPoints[i].x, rootPoints[i].y);
    cairo_close_path(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return x1 > x0 && y1 > y0;
}

PatternHandle TreeRenderer::groupContent(const DisplayObject& o, const Matrix& m) {
    const Rect dev = m.applyToRect(o.getBounds(nullptr));
    if (dev.isEmpty()) return nullptr;
    // The group only needs the object's own box: the surface is no bigger than that.
    const PixelBox box = pixelBox(dev);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
    cairo_clip(cr_);
    cairo_push_group(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    drawContent(o, m, 1);
    cairo_identity_matrix(cr_);
    return PatternHandle(cairo_pop_group(cr_));
}

BitmapCache& TreeRenderer::cacheOf(const DisplayObject& o) {
    auto& slot = const_cast<DisplayObject&>(o).renderCache();
    if (!slot) slot = std::make_shared<BitmapCache>();
    return *std::static_pointer_cast<BitmapCache>(slot);
}

// The picture's box in device pixels relative to the object's whole-pixel origin;
// false (the picture dropped) when it is empty or too large to keep.
bool TreeRenderer::cacheBox(const DisplayObject& o, const Matrix& m, BitmapCache& cache, int& x0, int& y0,
                            int& width, int& height, bool& tooLarge) {
    tooLarge = false;
    const Matrix linear{m.a, m.b, m.c, m.d, 0, 0};
    const Rect dev = linear.applyToRect(o.getBounds(nullptr));
    if (dev.isEmpty()) {
        cache.drop();
        return false;
    }
    const PixelBox box = pixelBox(dev);
    if (box.width() > kMaxCacheSide || box.height() > kMaxCacheSide) {
        cache.drop();
        tooLarge = true;
        return false;
    }
    x0 = box.x0;
    y0 = box.y0;
    width = box.width();
    height = box.height();
    return true;
}

// A picture drawn into a cached picture from its copy where it was drawn by Cairo
// before, or the other way (it came to rest, or its copy came or went), differs there
// a level or two though nothing about it changed.
void TreeRenderer::notePainted(const DisplayObject& o, const Matrix& m, bool copied) {
    bool before = false;
    if (picture_->paintedFromCopy(&o, band_, copied, before) && before == copied) return;
    if (const Rect r = drawnBounds(o, m, true); !r.isEmpty()) repainted_.add(areaAround(r));
}

// Rows [begin, end) of the picture, cleared and drawn band by band. A picture is
// always drawn in the same bands, whether at once or a band at a time: the sampling
// of a scaled picture steps from the top of what is drawn, so other bands could
// round a level differently.
bool TreeRenderer::drawCacheRows(const DisplayObject& o, const Matrix& m, const CacheKey& key, BitmapCache& cache,
                                 int begin, int end, PictureArea* repainted, int* copyRowsAhead, KeptPrefix* prefix) {
    cairo_surface_t* surface = cache.surface();
    ContextHandle c2(cairo_create(surface));
    const int bx = cache.boxX(), by = cache.boxY();
    const double ox = double(key.pixelX + bx), oy = double(key.pixelY + by);
    TreeRenderer inner(c2.get(), Matrix::translation(-ox, -oy).after(base_));
    inner.inPicture_ = true;
    inner.picture_ = &cache;
    inner.copyRowsAhead_ = copyRowsAhead;
    inner.prefix_ = prefix;
    if (prefix)
        for (const DisplayObject* a = prefix->end->parent(); a && a != &o; a = a->parent()) inner.prefixPath_.push_back(a);
    for (int band = begin; band < end; band += kPictureBandRows) {
        inner.band_ = band / kPictureBandRows;
        cairo_reset_clip(c2.get());
        cairo_identity_matrix(c2.get());
        const IntRect area{0, band, cairo_image_surface_get_width(surface), std::min(end - band, kPictureBandRows)};
        cairo_rectangle(c2.get(), area.x, area.y, area.width, area.height);
        cairo_clip(c2.get());
        inner.bandArea_ = area;
        const bool fromKept = prefix && prefix->bands[std::size_t(inner.band_)];
        if (fromKept) {
            copyRows(prefix->surface.get(), surface, area.y, area.y + area.height);
            inner.skipping_ = true;
        } else {
            // Cleared when something is first drawn there: a resting copy drawn first leaves
            // only what its opaque part does not cover to clear.
            inner.uncleared_ = area;
            inner.keeping_ = prefix != nullptr;
        }
        inner.drawContent(o, drawingMatrix(m, key, cache), 1);
        if (inner.skipping_) {
            // The prefix's end was not met: the band is drawn whole after all.
            prefix->bands[std::size_t(inner.band_)] = false;
            inner.skipping_ = false;
            inner.uncleared_ = area;
            inner.drawContent(o, drawingMatrix(m, key, cache), 1);
        }
        inner.keeping_ = false;
        inner.clearBand();
    }
    c2.reset();
    cairo_surface_flush(surface);
    if (repainted) *repainted = inner.repainted_;
    return inner.copiesPending_;
}

BitmapCache* TreeRenderer::freshCache(const DisplayObject& o, const Matrix& m, CacheKey& key, bool& tooLarge) {
    tooLarge = false;
    BitmapCache& cache = cacheOf(o);
    key = cacheKeyFor(o, m);
    if (cache.matches(key)) return &cache;
    int x0 = 0, y0 = 0, width = 0, height = 0;
    if (!cacheBox(o, m, cache, x0, y0, width, height, tooLarge)) return nullptr;
    if (cache.drawingBandsAt(key, x0, y0, width, height)) {
        // Begun ahead of time: the bands not drawn yet, and those drawn from content
        // that has changed there since.
        const auto now = drawnNow(o, m, key, cache);
        const auto& bands = cache.bands();
        int from = -1;
        for (std::size_t i = 0; i <= bands.size(); ++i) {
            const bool toDraw = i < bands.size() && (!bands[i] || !bandHolds(*bands[i], *now, int(i), height));
            if (toDraw && from < 0) from = int(i) * kPictureBandRows;
            if (!toDraw && from >= 0) {
                drawCacheRows(o, m, key, cache, from, std::min(height, int(i) * kPictureBandRows));
                from = -1;
            }
        }
        cache.store(key, x0, y0);
        cache.setDrawn(now->drawn);
        return &cache;
    }
    if (cache.storedAtSamePlace(key) && x0 == cache.boxX() && y0 == cache.boxY() &&
        width == cairo_image_surface_get_width(cache.surface()) &&
        height == cairo_image_surface_get_height(cache.surface())) {
        // The same picture but for a few objects: the bands they reach, before and now.
        std::vector<DrawnNode> now = recordDrawn(o, drawingMatrix(m, key, cache));
        PictureArea area;
        if (changedArea(cache.drawn(), now, area)) {
            const int begin = std::clamp(area.rowBegin, 0, height) / kPictureBandRows * kPictureBandRows;
            const int end = std::min(
                height, (std::clamp(area.rowEnd, 0, height) + kPictureBandRows - 1) / kPictureBandRows * kPictureBandRows);
            // The bands are drawn whole (Cairo's drawing depends on where it is cut), but
            // only the columns of what changed, or was painted another way, differ.
            PictureArea repainted;
            KeptPrefix* prefix = keptPrefixFor(o, cache, cache.drawn(), now);
            if (begin < end) drawCacheRows(o, m, key, cache, begin, end, &repainted, nullptr, prefix);
            area.add(repainted);
            const bool whole = smoothingIsQuick();  // under the quick filter all that Cairo draws may differ
            const int left = whole ? 0 : std::clamp(area.colBegin, 0, width);
            const int right = whole ? width : std::clamp(area.colEnd, left, width);
            cache.store(key, x0, y0, PictureArea{begin, end, left, right});
            cache.setDrawn(std::move(now));
            return &cache;
        }
    }
    cache.surfaceOfSize(width, height);
    cache.beginBands(key, x0, y0);
    drawCacheRows(o, m, key, cache, 0, height);
    storeDrawn(o, m, key, cache);
    return &cache;
}

// Up to the first object that changed, when what lies before it is more than one layer
// (one is laid as fast as the prefix is copied back) and that object is drawn straight
// onto the picture, not inside a group, cut or mask.
KeptPrefix* TreeRenderer::keptPrefixFor(const DisplayObject& o, BitmapCache& cache, const std::vector<DrawnNode>& before,
                                        const std::vector<DrawnNode>& now) {
    constexpr std::size_t kKeptAtLeast = 3;  // the picture's object and two more
    std::size_t first = 0;
    while (first < now.size() && first < before.size() && before[first].own == now[first].own) ++first;
    if (first < kKeptAtLeast || first >= now.size()) return nullptr;
    const DisplayObject* end = now[first].object;
    for (const DisplayObject* a = end->parent(); a != &o; a = a->parent())
        if (!a || !drawnStraight(*a)) return nullptr;
    KeptPrefix& kept = cache.keptPrefix();
    const bool quick = smoothingIsQuick();
    const auto same = [](const DrawnNode& a, const DrawnNode& b) {
        return a.object == b.object && a.own == b.own && a.children == b.children;
    };
    cairo_surface_t* s = cache.surface();
    const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    const std::size_t bands = std::size_t((height + kPictureBandRows - 1) / kPictureBandRows);
    if (!kept.surface || cairo_image_surface_get_width(kept.surface.get()) != width ||
        cairo_image_surface_get_height(kept.surface.get()) != height) {
        kept.surface = spareSurface(width, height);
        kept.bands.clear();
    }
    if (kept.end != end || kept.quick != quick || kept.bands.size() != bands || kept.drawn.size() != first ||
        !std::equal(kept.drawn.begin(), kept.drawn.end(), now.begin(), same)) {
        kept.end = end;
        kept.quick = quick;
        kept.drawn.assign(now.begin(), now.begin() + std::ptrdiff_t(first));
        kept.bands.assign(bands, false);
    }
    return &kept;
}

Matrix TreeRenderer::drawingMatrix(const Matrix& m, const CacheKey& key, const BitmapCache& cache) {
    return {m.a, m.b, m.c, m.d, key.fractionX - cache.boxX(), key.fractionY - cache.boxY()};
}

void TreeRenderer::storeDrawn(const DisplayObject& o, const Matrix& m, const CacheKey& key, BitmapCache& cache) {
    cache.store(key, cache.boxX(), cache.boxY());
    cache.setDrawn(recordDrawn(o, drawingMatrix(m, key, cache)));
}

// Bands go on when the content changes between asks: each keeps what it was drawn
// from, so where the content holds it is what a drawing at the picture's use would
// draw, and only the others are drawn again. Bands over what moved since the frame
// asked in before are left for later (or for the use): drawn now, they would be stale.
PictureState TreeRenderer::prepareCache(const DisplayObject& o, const Matrix& m, bool evenWhileChanging) {
    BitmapCache& cache = cacheOf(o);
    const CacheKey key = cacheKeyFor(o, m);
    if (cache.matches(key)) return PictureState::Ready;
    int x0 = 0, y0 = 0, width = 0, height = 0;
    bool tooLarge = false;
    if (!cacheBox(o, m, cache, x0, y0, width, height, tooLarge)) return PictureState::Ready;  // nothing to keep
    if (!cache.drawingBandsAt(key, x0, y0, width, height)) {
        // Content that changes from one ask to the next would be drawn for nothing,
        // unless it is needed soon; a stored picture that a few objects keep from being
        // up to date is brought up to date at its use.
        if (!cache.lastAsked(key) &&
            (!evenWhileChanging || storedUpToDateInPart(o, m, key, cache, x0, y0, width, height))) {
            cache.ask(key);
            return PictureState::Changing;
        }
        cache.surfaceOfSize(width, height);
        cache.beginBands(key, x0, y0);
    }
    cache.ask(key);
    const auto now = drawnNow(o, m, key, cache);
    cache.askedIn(picturePlacements().frame, now);
    int movedBegin = 0, movedEnd = 0;
    if (const DrawnBand* before = cache.askedBefore(); before && before->signature != now->signature &&
                                                       !changedRows(before->drawn, now->drawn, movedBegin, movedEnd)) {
        movedBegin = 0;  // no object tells what moved: all of it may have
        movedEnd = height;
    }
    const auto& bands = cache.bands();
    const auto toDraw = [&](std::size_t i, int pass) {
        return pass == 0 ? !bands[i] : bands[i] && !bandHolds(*bands[i], *now, int(i), height);
    };
    bool drew = false, left = false;
    for (int pass = 0; pass < 2; ++pass) {
        // The bands not drawn first, then those drawn from content that changed since.
        for (std::size_t i = 0; i < bands.size(); ++i) {
            if (!toDraw(i, pass)) continue;
            const int top = int(i) * kPictureBandRows, bottom = std::min(height, top + kPictureBandRows);
            if (drew || (movedBegin < bottom && movedEnd > top)) {
                left = true;  // this call has drawn its band, or it moved
                continue;
            }
            int copyRows = kCopyRowsAhead;
            if (drawCacheRows(o, m, key, cache, top, bottom, nullptr, &copyRows)) {
                // A copy it needs is not whole yet: drawn again when it is. Half drawn, the
                // band no longer holds what it was drawn from before.
                cache.drewBand(i, nullptr);
                left = drew = true;
                continue;
            }
            cache.drewBand(i, now);
            drew = true;
        }
    }
    if (left) return drew ? PictureState::Drawing : PictureState::Changing;
    cache.store(key, x0, y0);
    cache.setDrawn(now->drawn);
    return PictureState::Ready;
}

bool TreeRenderer::storedUpToDateInPart(const DisplayObject& o, const Matrix& m, const CacheKey& key,
                                        const BitmapCache& cache, int x0, int y0, int width, int height) {
    if (!cache.storedAtSamePlace(key) || x0 != cache.boxX() || y0 != cache.boxY() ||
        width != cairo_image_surface_get_width(cache.surface()) || height != cairo_image_surface_get_height(cache.surface()))
        return false;
    int begin = 0, end = 0;
    return changedRows(cache.drawn(), recordDrawn(o, drawingMatrix(m, key, cache)), begin, end);
}

std::shared_ptr<const DrawnBand> TreeRenderer::drawnNow(const DisplayObject& o, const Matrix& m, const CacheKey& key,
                                                        const BitmapCache& cache) {
    for (const auto& band : cache.bands())
        if (band && band->signature == key.signature) return band;
    return std::make_shared<const DrawnBand>(DrawnBand{key.signature, recordDrawn(o, drawingMatrix(m, key, cache))});
}

bool TreeRenderer::bandHolds(const DrawnBand& from, const DrawnBand& now, int band, int height) {
    if (from.signature == now.signature) return true;
    int begin = 0, end = 0;
    if (!changedRows(from.drawn, now.drawn, begin, end)) return false;
    const int top = band * kPictureBandRows, bottom = std::min(height, top + kPictureBandRows);
    return end <= top || begin >= bottom;
}

PatternHandle TreeRenderer::cachedContent(const DisplayObject& o, const Matrix& m) {
    CacheKey key;
    bool tooLarge = false;
    BitmapCache* cache = freshCache(o, m, key, tooLarge);
    if (!cache) return tooLarge ? groupContent(o, m) : nullptr;  // too large to keep: drawn afresh each time
    PatternHandle p(cairo_pattern_create_for_surface(cache->surface()));
    const cairo_matrix_t pm = toCairo(Matrix::translation(-(key.pixelX + cache->boxX()), -(key.pixelY + cache->boxY())));
    cairo_pattern_set_matrix(p.get(), &pm);
    cairo_pattern_set_filter(p.get(), CAIRO_FILTER_NEAREST);
    return p;
}

PatternHandle TreeRenderer::maskCoverage(const DisplayObject& masked, const DisplayObject& mask, const Matrix& m,
                                         double alpha, bool useMaskAlpha) {
    cairo_identity_matrix(cr_);
    cairo_push_group_with_content(cr_, CAIRO_CONTENT_ALPHA);
    const double a = alpha * (useMaskAlpha ? clamp01(mask.alpha()) : 1);
    const Matrix placed = m.after(masked.placementOf(mask));
    if (a > 0 && drawable(placed)) composite(mask, placed, a);
    cairo_identity_matrix(cr_);
    return PatternHandle(cairo_pop_group(cr_));
}

}  // namespace rt::render
