// Which objects of a frame the span routines draw, and how.
#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/cairo/BitmapCache.h"
#include "runtime/render/cairo/CairoPaint.h"
#include "runtime/render/cairo/DirectFrame.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "runtime/render/cairo/TreeRenderer.h"
#include "runtime/render/raster/Opacity.h"

namespace rt::render {

namespace {

using Polygon = std::vector<Point>;

Polygon quadOf(const Matrix& m, double x, double y, double w, double h) {
    return {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}), m.apply({x, y + h})};
}

// The polygons that cut an object drawn over `picture`: the picture's own outline
// and the object's clip (given in root coordinates, the frame's pixels). The
// screen's sides need no cut: painting keeps to its width and rows.
raster::Region regionFor(const DisplayObject& o, Polygon picture, const DirectFrame& frame) {
    std::vector<Polygon> cuts;
    // A clipped page's picture mostly spans the whole screen: then only its clip cuts.
    const bool wholeScreen = o.hasClipPolygon() && picture.size() == 4 && picture[0].x <= 0 && picture[0].y <= 0 &&
                             picture[1].x >= frame.width() && picture[1].y == picture[0].y &&
                             picture[2].x == picture[1].x && picture[2].y >= frame.height() &&
                             picture[3].x == picture[0].x && picture[3].y == picture[2].y;
    if (!wholeScreen) cuts.push_back(std::move(picture));
    if (o.hasClipPolygon()) cuts.push_back(o.clipPolygon());
    return raster::regionOf(cuts, frame.height());
}

// A rectangle filled with one linear gradient and nothing else.
const Graphics::Command* gradientRect(const Graphics& g, const Graphics::Command*& fill) {
    const auto& cmds = g.commands();
    if (cmds.size() < 2 || cmds.size() > 3) return nullptr;
    if (cmds[0].op != Graphics::Command::Op::BeginFill || cmds[1].op != Graphics::Command::Op::Rect) return nullptr;
    if (cmds.size() == 3 && cmds[2].op != Graphics::Command::Op::EndFill) return nullptr;
    const Fill& f = cmds[0].fill;
    if (f.kind != Fill::Kind::Gradient || f.gradientType != GradientType::Linear || f.stops.empty() ||
        f.matrix.determinant() == 0)
        return nullptr;
    fill = &cmds[0];
    return &cmds[1];
}

// A rectangle filled with one colour and nothing else.
const Graphics::Command* solidRect(const Graphics& g, const Graphics::Command*& fill) {
    const auto& cmds = g.commands();
    if (cmds.size() < 2 || cmds.size() > 3) return nullptr;
    if (cmds[0].op != Graphics::Command::Op::BeginFill || cmds[1].op != Graphics::Command::Op::Rect) return nullptr;
    if (cmds.size() == 3 && cmds[2].op != Graphics::Command::Op::EndFill) return nullptr;
    if (cmds[0].fill.kind != Fill::Kind::Solid) return nullptr;
    fill = &cmds[0];
    return &cmds[1];
}

const Graphics* leafGraphics(const DisplayObject& o) {
    if (const auto* sh = dynamic_cast<const Shape*>(&o)) return &sh->graphics();
    if (const auto* sp = dynamic_cast<const Sprite*>(&o); sp && sp->numChildren() == 0) return &sp->graphics();
    return nullptr;
}

// A band keeps its colours frame after frame: they are worked out again only when
// its stops or opacity change.
void bandColors(const std::vector<GradientStop>& stops, double alpha, std::array<std::uint32_t, 1024>& out) {
    static std::vector<GradientStop> lastStops;
    static double lastAlpha = -1;
    static std::array<std::uint32_t, 1024> last;
    auto same = [](const GradientStop& a, const GradientStop& b) {
        return a.color == b.color && a.alpha == b.alpha && a.ratio == b.ratio;
    };
    if (alpha != lastAlpha || !std::equal(stops.begin(), stops.end(), lastStops.begin(), lastStops.end(), same)) {
        raster::gradientColors(stops, alpha, last);
        lastStops = stops;
        lastAlpha = alpha;
    }
    out = last;
}

const Graphics* ownGraphics(const DisplayObject& o) {
    if (const auto* sh = dynamic_cast<const Shape*>(&o)) return &sh->graphics();
    if (const auto* sp = dynamic_cast<const Sprite*>(&o)) return &sp->graphics();
    return nullptr;
}

// Whether Cairo draws anything of the object's own (children aside).
bool drawsItself(const DisplayObject& o) {
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) return b->bitmapData() != nullptr;
    if (const auto* sp = dynamic_cast<const Sprite*>(&o)) return !sp->graphics().commands().empty();
    if (const auto* sh = dynamic_cast<const Shape*>(&o)) return !sh->graphics().commands().empty();
    return true;
}

void mixMatrix(std::uint64_t& h, const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mixDouble(h, v);
}

// What an object drawn by Cairo through m at opacity alpha looks like: its content,
// and its own placement, opacity, blend mode, clip, mask and clip object.
std::uint64_t partKey(const DisplayObject& o, const Matrix& m, double alpha) {
    std::uint64_t h = contentSignature(o);
    mixMatrix(h, m);
    mixDouble(h, alpha);
    mixCuts(h, o);
    return h;
}

}  // namespace

Rect drawnBounds(const DisplayObject& o, const Matrix& m, bool ownOnly) {
    Rect own;
    Matrix toDevice = m;
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
        if (b->bitmapData()) {
            own = {0, 0, double(b->bitmapData()->width()), double(b->bitmapData()->height())};
            toDevice = pictureMatrix(*b, m);
        }
    } else {
        own = o.ownBounds();
        // The bounds hold a line's half width; a square cap reaches past it at a slant.
        if (const Graphics* g = ownGraphics(o); g && !own.isEmpty()) {
            double reach = 0;
            for (const auto& c : g->commands())
                if (c.op == Graphics::Command::Op::LineStyle && c.line.caps == CapsStyle::Square)
                    reach = std::max(reach, c.line.thickness / 2);
            own = {own.x - reach, own.y - reach, own.width + 2 * reach, own.height + 2 * reach};
        }
    }
    Rect out = own.isEmpty() ? Rect{} : toDevice.applyToRect(own);
    if (ownOnly || !o.isContainer()) return out;
    for (const auto& c : static_cast<const Sprite&>(o).children()) {
        if (!c->visible() || c->isMaskOfSomething()) continue;
        const Rect r = drawnBounds(*c, m.after(c->localMatrix()), false);
        if (!r.isEmpty()) out = out.isEmpty() ? r : out.united(r);
    }
    return out;
}

namespace {

CairoPart partOf(const DisplayObject& o, const Matrix& m, double alpha, bool ownOnly, int width, int height) {
    Rect r = drawnBounds(o, m, ownOnly);
    // Drawn whole, nothing of it shows beyond its mask, clip object or clip polygon.
    if (!ownOnly && !r.isEmpty()) {
        if (const DisplayObject* cover = o.mask() ? o.mask().get() : o.clipObject().get())
            r = r.intersected(drawnBounds(*cover, m.after(o.placementOf(*cover)), false));
        if (o.hasClipPolygon() && !o.clipPolygon().empty()) {
            double x0 = o.clipPolygon()[0].x, y0 = o.clipPolygon()[0].y, x1 = x0, y1 = y0;
            for (const Point& p : o.clipPolygon()) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            r = r.intersected({x0, y0, x1 - x0, y1 - y0});
        }
    }
    IntRect box;
    if (!r.isEmpty() && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)) {
        // Two pixels more each side: antialiased edges and hairlines.
        const double x0 = std::clamp(std::floor(r.x) - 2, 0.0, double(width)),
                     y0 = std::clamp(std::floor(r.y) - 2, 0.0, double(height));
        const double x1 = std::clamp(std::ceil(r.right()) + 2, 0.0, double(width)),
                     y1 = std::clamp(std::ceil(r.bottom()) + 2, 0.0, double(height));
        box = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    } else if (!r.isEmpty()) {
        box = {0, 0, width, height};
    }
    return {&o, partKey(o, m, alpha), box};
}

// An object that keeps its picture while its cache is off is drawn from it, one
// copy, while the picture still shows it as it is (a page at rest under its text).
bool keptPictureHolds(const DisplayObject& o, const Matrix& m) {
    if (!o.keepsCachedPicture() || o.cacheAsBitmap()) return false;
    const auto& slot = const_cast<DisplayObject&>(o).renderCache();
    return slot && std::static_pointer_cast<BitmapCache>(slot)->matches(cacheKeyFor(o, m));
}

}  // namespace

const DisplayObject* coveringCurtain(const DisplayObject& root, int width, int height) {
    if (!root.isContainer()) return nullptr;
    const auto& kids = static_cast<const Sprite&>(root).children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const DisplayObject& c = **it;
        if (!c.visible() || c.isMaskOfSomething()) continue;
        const Graphics* g = leafGraphics(c);
        const Graphics::Command* fill = nullptr;
        const Graphics::Command* rect = g ? solidRect(*g, fill) : nullptr;
        if (!rect || c.blendMode() != BlendMode::Normal || c.hasClipPolygon() || c.mask() || c.clipObject() ||
            c.cacheAsBitmap())
            return nullptr;
        const double a = std::isnan(c.alpha()) ? 0.0 : std::clamp(c.alpha(), 0.0, 1.0);
        if ((raster::cairoSolidColor(fill->fill.color, fill->fill.alpha * a) >> 24) != 255) return nullptr;
        const Matrix& m = c.localMatrix();
        if (m.b != 0 || m.c != 0 || !drawable(m)) return nullptr;
        const Rect r = m.applyToRect({rect->a, rect->b, rect->c, rect->d});
        return r.x <= 0 && r.y <= 0 && r.right() >= width && r.bottom() >= height ? &c : nullptr;
    }
    return nullptr;
}

void TreeRenderer::planDirect(const DisplayObject& root, DirectFrame& frame, const DisplayObject* under) {
    direct_ = &frame;
    if (const DisplayObject* curtain = coveringCurtain(root, frame.width(), frame.height())) {
        // Nothing under it shows: it alone is drawn, and what it will show is made ready.
        planChild(*curtain, {}, 1);
        prepareUnderCurtain(root, under, frame.width(), frame.height(),
                            std::chrono::steady_clock::now() + kCurtainPreparation);
        directHere_ = true;
        return;
    }
    if (under) planChild(*under, {}, 1);
    if (drawsItself(root)) frame.cairoDrawsHere();
    if (root.isContainer())
        for (const auto& c : static_cast<const Sprite&>(root).children()) planChild(*c, {}, 1);
    directHere_ = true;
}

bool TreeRenderer::prepareUnderCurtain(const DisplayObject& root, const DisplayObject* under, int width, int height,
                                       std::chrono::steady_clock::time_point until) {
    const DisplayObject* curtain = coveringCurtain(root, width, height);
    if (!curtain) return true;
    if (under && !prepareChild(*under, {}, 1, width, height, until)) return false;
    for (const auto& c : static_cast<const Sprite&>(root).children())
        if (c.get() != curtain && !prepareChild(*c, {}, 1, width, height, until)) return false;
    return true;
}

bool TreeRenderer::prepareAhead(const DisplayObject& o, int width, int height,
                                std::chrono::steady_clock::time_point until) {
    double alpha = 1;
    for (const DisplayObject* p = o.parent(); p && p->parent(); p = p->parent())
        alpha *= std::clamp(std::isnan(p->alpha()) ? 0.0 : p->alpha(), 0.0, 1.0);
    const Matrix parent = o.parent() ? screenPlacement(*o.parent()) : Matrix{};
    if (o.visible() || !o.isContainer() || o.cacheAsBitmap() || o.mask() || o.clipObject())
        return prepareChild(o, parent, alpha, width, height, until);
    // Hidden, it is laid as it will be once shown: its children as they stand.
    const double a = alpha * std::clamp(std::isnan(o.alpha()) ? 0.0 : o.alpha(), 0.0, 1.0);
    const Matrix m = parent.after(o.localMatrix());
    if (a <= 0 || !drawable(m)) return true;
    for (const auto& c : static_cast<const Sprite&>(o).children())
        if (!prepareChild(*c, m, a, width, height, until)) return false;
    return true;
}

// Follows planChild: the cached pictures and resting copies the frames after the
// curtain will draw from. Pictures drawn through a cut keep nothing.
bool TreeRenderer::prepareChild(const DisplayObject& o, const Matrix& parent, double alpha, int width, int height,
                                std::chrono::steady_clock::time_point until) {
    if (!o.visible() || o.isMaskOfSomething()) return true;
    const double a = alpha * std::clamp(std::isnan(o.alpha()) ? 0.0 : o.alpha(), 0.0, 1.0);
    if (a <= 0) return true;
    const Matrix m = parent.after(o.localMatrix());
    if (!drawable(m)) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    if (o.cacheAsBitmap()) {
        // Band by band while time is left, as a page's picture is made ready; a stored
        // picture that a few objects keep from being up to date is brought up to date.
        for (;;) {
            const PictureState state = prepareCache(o, m, true);
            if (state == PictureState::Ready) return true;
            if (state == PictureState::Changing) break;
            if (std::chrono::steady_clock::now() >= until) return false;
        }
        CacheKey key;
        bool tooLarge = false;
        freshCache(o, m, key, tooLarge);
        return true;
    }
    if (o.mask() || o.clipObject()) return true;
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
        const BitmapData* bmd = b->bitmapData().get();
        if (!bmd) return true;
        // Whether it has holes is looked up by every frame that lays it: a new picture is
        // read through here, not in the frame the curtain lifts.
        raster::isOpaque(*bmd);
        if (std::chrono::steady_clock::now() >= until) return false;
        // A faded one at rest is laid from its copy too (see paintCopy).
        if (o.blendMode() != BlendMode::Normal || o.hasClipPolygon()) return true;
        const Matrix pm = pictureMatrix(*b, m);
        if (!drawable(pm) || wholePixels(pm)) return true;
        const Rect dev = pm.applyToRect({0, 0, double(bmd->width()), double(bmd->height())});
        if (!(dev.right() > -1 && dev.bottom() > -1 && dev.x < width + 1 && dev.y < height + 1)) return true;
        // A few hundred rows at a time, while time is left.
        for (;;) {
            int rows = kCopyRowsAhead;
            bool pending = false;
            if (scaledCopyAhead(b->bitmapData(), b->smoothing(), pm, nullptr, rows, pending) || !pending) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
        }
    }
    if (!o.isContainer()) return true;
    for (const auto& c : static_cast<const Sprite&>(o).children())
        if (!prepareChild(*c, m, a, width, height, until)) return false;
    return true;
}

// Follows drawChild and composite: what they would hand to the frame.
void TreeRenderer::planChild(const DisplayObject& o, const Matrix& parent, double alpha) {
    if (!o.visible() || o.isMaskOfSomething()) return;
    const double a = alpha * std::clamp(std::isnan(o.alpha()) ? 0.0 : o.alpha(), 0.0, 1.0);
    if (a <= 0) return;
    const Matrix m = parent.after(o.localMatrix());
    if (!drawable(m) || planItem(o, m, a)) return;
    // Drawn straight, Cairo draws only the object's own drawing; its children are planned.
    const bool straight = drawnStraight(o);
    if (!straight || drawsItself(o))
        direct_->cairoDrawsHere(partOf(o, m, a, straight, direct_->width(), direct_->height()));
    if (!straight || !o.isContainer()) return;
    for (const auto& c : static_cast<const Sprite&>(o).children()) planChild(*c, m, a);
}

bool TreeRenderer::planItem(const DisplayObject& o, const Matrix& m, double alpha) {
    if (o.mask() || o.clipObject()) return false;
    DirectFrame& frame = *direct_;
    if (o.cacheAsBitmap() || keptPictureHolds(o, m)) {
        if (alpha < 1 || o.blendMode() != BlendMode::Normal) return false;
        CacheKey key;
        bool tooLarge = false;
        BitmapCache* cache = freshCache(o, m, key, tooLarge);
        if (!cache) return false;
        const int ox = int(key.pixelX + cache->boxX()), oy = int(key.pixelY + cache->boxY());
        cairo_surface_t* s = cache->surface();
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
        const IntRect& ob = cache->opaqueBox();
        const IntRect opaque{ox + ob.x, oy + ob.y, ob.width, ob.height};
        DirectItem item{&o,
                        regionFor(o, quadOf({}, ox, oy, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)),
                                  frame),
                        std::nullopt, raster::CopyPainter{pixels, cairo_image_surface_get_stride(s) / 4, ox, oy, opaque},
                        const_cast<DisplayObject&>(o).renderCache(), cache->generation(), cache};
        if (opaque.width > 0) item.cover = opaque;
        frame.add(std::move(item));
        return true;
    }
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
        const BitmapData* bmd = b->bitmapData().get();
        if (!bmd || o.blendMode() != BlendMode::Normal) return false;
        const Matrix pm = pictureMatrix(*b, m);
        if (!drawable(pm)) return false;
        if (alpha < 1) {
            // Fading in motion (a sheet sliding off): its nearest samples laid over at its
            // opacity. At rest Cairo draws it, and shrunk too: there nearest samples would
            // stand out against its filtering (a soft veil turned grainy).
            // Its placement is noted every frame, at whole pixels too: a slide that starts
            // there must be seen as motion, not as a picture at rest to copy whole.
            const bool moving = frame.moving(o, pm);
            if (wholePixels(pm) || std::hypot(pm.a, pm.b) < 0.999 || std::hypot(pm.c, pm.d) < 0.999 || !moving)
                return false;
            raster::SamplePainter samples{bmd->data(), bmd->width(), bmd->height(), bmd->stride() / 4, pm.inverted(), false};
            samples.over = true;
            samples.alpha = raster::cairoSolidColor(0xFFFFFF, alpha) >> 24;
            frame.add({&o, regionFor(o, quadOf(pm, 0, 0, bmd->width(), bmd->height()), frame), std::nullopt, samples,
                       b->bitmapData(), bmd->version()});
            return true;
        }
        const bool opaque = raster::isOpaque(*bmd);
        if (opaque && wholePixels(pm)) {
            const raster::CopyPainter copy{bmd->data(), bmd->stride() / 4, int(pm.tx), int(pm.ty),
                                           {int(pm.tx), int(pm.ty), bmd->width(), bmd->height()}};
            frame.add({&o, regionFor(o, quadOf(pm, 0, 0, bmd->width(), bmd->height()), frame), copy.opaque, copy,
                       b->bitmapData(), bmd->version()});
            return true;
        }
        // In motion, nearest sampling looks the same as Cairo's filtering and costs far
        // less; a picture with holes is laid over what is under it.
        if (!wholePixels(pm) && frame.moving(o, pm)) {
            raster::SamplePainter samples{bmd->data(), bmd->width(), bmd->height(), bmd->stride() / 4,
                                          pm.inverted(), false};
            samples.over = !opaque;
            std::optional<IntRect> cover;
            if (opaque) cover = IntRect{0, 0, frame.width(), frame.height()};
            frame.add({&o, regionFor(o, quadOf(pm, 0, 0, bmd->width(), bmd->height()), frame), cover, samples,
                       b->bitmapData(), bmd->version()});
            return true;
        }
        // At rest (or at whole pixels), the picture as Cairo draws it there, copied;
        // one wholly off the screen is not worth a copy (Cairo draws nothing of it).
        const Rect dev = pm.applyToRect({0, 0, double(bmd->width()), double(bmd->height())});
        if (!(dev.right() > -1 && dev.bottom() > -1 && dev.x < frame.width() + 1 && dev.y < frame.height() + 1))
            return false;
        const auto copy = scaledCopy(b->bitmapData(), b->smoothing(), pm);
        if (!copy) return false;
        const raster::CopyPainter painter{copy->pixels, copy->stridePixels, copy->x, copy->y, copy->opaque};
        DirectItem item{&o, regionFor(o, quadOf({}, copy->x, copy->y, copy->width, copy->height), frame), std::nullopt,
                        painter, copy->keep, copy->generation};
        if (copy->opaque.width > 0 && copy->opaque.height > 0) item.cover = copy->opaque;
        frame.add(std::move(item));
        return true;
    }
    const Graphics* g = leafGraphics(o);
    const Graphics::Command* fill = nullptr;
    if (const Graphics::Command* solid = g ? solidRect(*g, fill) : nullptr; solid && o.blendMode() == BlendMode::Normal &&
                                                                                       !o.hasClipPolygon()) {
        // Only on whole pixels: there Cairo covers every pixel wholly or not at all, and
        // laying the colour over is what it does (a curtain over the screen).
        const Rect r = m.applyToRect({solid->a, solid->b, solid->c, solid->d});
        if (m.b == 0 && m.c == 0 && r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.right() == std::floor(r.right()) &&
            r.bottom() == std::floor(r.bottom()) && std::abs(r.x) < 1e6 && std::abs(r.y) < 1e6 && r.width < 1e6 &&
            r.height < 1e6) {
            const raster::VeilPainter veil{raster::cairoSolidColor(fill->fill.color, fill->fill.alpha * alpha)};
            if ((veil.color >> 24) == 0) return true;  // Cairo lays nothing
            DirectItem item{&o, regionFor(o, quadOf({}, r.x, r.y, r.width, r.height), frame), std::nullopt, veil, nullptr, 0};
            if ((veil.color >> 24) == 255) item.cover = IntRect{int(r.x), int(r.y), int(r.width), int(r.height)};
            frame.add(std::move(item));
            return true;
        }
        return false;
    }
    const Graphics::Command* rect = g ? gradientRect(*g, fill) : nullptr;
    if (!rect || (o.blendMode() != BlendMode::Normal && o.blendMode() != BlendMode::Darken)) return false;
    // Device pixel -> the gradient's unit square, whose x runs -819.2..819.2.
    const Matrix toGradient = m.after(fill->fill.matrix).inverted();
    raster::GradientPainter p;
    bandColors(fill->fill.stops, alpha, p.colors);
    p.tx = toGradient.a / 1638.4;
    p.ty = toGradient.c / 1638.4;
    p.t0 = (toGradient.tx + 819.2) / 1638.4;
    p.darken = o.blendMode() == BlendMode::Darken;
    frame.add({&o, regionFor(o, quadOf(m, rect->a, rect->b, rect->c, rect->d), frame), std::nullopt, p, nullptr, 0});
    return true;
}

}  // namespace rt::render
