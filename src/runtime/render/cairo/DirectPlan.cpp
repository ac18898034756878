// Which objects of a frame the span routines draw, and how.
#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/cairo/BitmapCache.h"
#include "runtime/render/cairo/DirectFrame.h"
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
    std::vector<Polygon> cuts{std::move(picture)};
    if (o.hasClipPolygon()) cuts.push_back(o.clipPolygon());
    return raster::regionOf(cuts, frame.height());
}

bool wholePixels(const Matrix& m) {
    return m.isTranslationOnly() && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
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

// Whether Cairo draws anything of the object's own (children aside).
bool drawsItself(const DisplayObject& o) {
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) return b->bitmapData() != nullptr;
    if (const auto* sp = dynamic_cast<const Sprite*>(&o)) return !sp->graphics().commands().empty();
    if (const auto* sh = dynamic_cast<const Shape*>(&o)) return !sh->graphics().commands().empty();
    return true;
}

}  // namespace

void TreeRenderer::planDirect(const DisplayObject& root, DirectFrame& frame, const DisplayObject* under) {
    direct_ = &frame;
    if (under) planChild(*under, {}, 1);
    if (drawsItself(root)) frame.cairoDrawsHere();
    if (root.isContainer())
        for (const auto& c : static_cast<const Sprite&>(root).children()) planChild(*c, {}, 1);
    directHere_ = true;
}

// Follows drawChild and composite: what they would hand to the frame.
void TreeRenderer::planChild(const DisplayObject& o, const Matrix& parent, double alpha) {
    if (!o.visible() || o.isMaskOfSomething()) return;
    const double a = alpha * std::clamp(std::isnan(o.alpha()) ? 0.0 : o.alpha(), 0.0, 1.0);
    if (a <= 0) return;
    const Matrix m = parent.after(o.localMatrix());
    if (!drawable(m) || planItem(o, m, a)) return;
    if (!drawnStraight(o) || drawsItself(o)) direct_->cairoDrawsHere();
    if (!drawnStraight(o) || !o.isContainer()) return;
    for (const auto& c : static_cast<const Sprite&>(o).children()) planChild(*c, m, a);
}

bool TreeRenderer::planItem(const DisplayObject& o, const Matrix& m, double alpha) {
    if (o.mask() || o.clipObject()) return false;
    DirectFrame& frame = *direct_;
    if (o.cacheAsBitmap()) {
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
                        const_cast<DisplayObject&>(o).renderCache(), cache->generation()};
        if (opaque.width > 0) item.cover = opaque;
        frame.add(std::move(item));
        return true;
    }
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
        const BitmapData* bmd = b->bitmapData().get();
        if (!bmd || alpha < 1 || o.blendMode() != BlendMode::Normal || !raster::isOpaque(*bmd)) return false;
        const double s = b->pixelScale();
        const Matrix pm = s == 1 ? m : m.after(Matrix::scaling(1 / s, 1 / s));
        if (!drawable(pm)) return false;
        raster::Region region = regionFor(o, quadOf(pm, 0, 0, bmd->width(), bmd->height()), frame);
        if (wholePixels(pm)) {
            const raster::CopyPainter copy{bmd->data(), bmd->stride() / 4, int(pm.tx), int(pm.ty),
                                           {int(pm.tx), int(pm.ty), bmd->width(), bmd->height()}};
            frame.add({&o, region, copy.opaque, copy, b->bitmapData(), bmd->version()});
            return true;
        }
        // A turned or scaled picture at rest is left to Cairo's exact edges and
        // filtering; in motion, nearest sampling looks the same and costs far less.
        if (!frame.moving(o, pm)) return false;
        frame.add({&o, region, IntRect{0, 0, frame.width(), frame.height()},
                   raster::SamplePainter{bmd->data(), bmd->width(), bmd->height(), bmd->stride() / 4,
                                         pm.inverted(), false},
                   b->bitmapData(), bmd->version()});
        return true;
    }
    const Graphics* g = leafGraphics(o);
    const Graphics::Command* fill = nullptr;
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
