#include "runtime/render/cairo/DrawnRecord.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/render/cairo/BitmapCache.h"
#include "runtime/render/cairo/TreeRenderer.h"

namespace rt::render {

namespace {

// Everything about the object that its parent's drawing of it depends on, but its
// children's own records. A container that draws anything of its own counts its whole
// content (its version moves with any descendant's).
std::uint64_t ownState(const DisplayObject& o, bool root) {
    std::uint64_t h = 0;
    if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
        mixSignature(h, reinterpret_cast<std::uintptr_t>(b->bitmapData().get()));
        mixSignature(h, b->pixelsVersion());
        mixSignature(h, b->smoothing());
        mixDouble(h, b->pixelScale());
        mixSignature(h, o.drawVersion());
    } else if (!o.isContainer() || static_cast<const Sprite&>(o).numChildren() == 0 ||
               !static_cast<const Sprite&>(o).graphics().empty()) {
        mixSignature(h, contentSignature(o));
    }
    if (!root) {
        const Matrix l = o.localMatrix();
        for (double v : {l.a, l.b, l.c, l.d, l.tx, l.ty, o.alpha()}) mixDouble(h, v);
        mixSignature(h, o.visible());
        mixSignature(h, o.isMaskOfSomething());
        mixCuts(h, o);
    }
    return h;
}

// Returns where the object draws when shown, what it holds included (drawnBounds), found
// from its children's own records rather than by walking each subtree again.
Rect record(const DisplayObject& o, const Matrix& m, bool root, std::vector<DrawnNode>& out) {
    const std::size_t at = out.size();
    out.emplace_back();
    Rect r;
    int walked = 0;
    if (o.isContainer() && (root || o.visible())) {
        r = drawnBounds(o, m, true);
        for (const auto& c : static_cast<const Sprite&>(o).children()) {
            const Rect cr = record(*c, m.after(c->localMatrix()), false, out);
            ++walked;
            if (!c->visible() || c->isMaskOfSomething() || cr.isEmpty()) continue;
            r = r.isEmpty() ? cr : r.united(cr);
        }
    } else {
        r = drawnBounds(o, m, false);  // a hidden container's content is not recorded
    }
    DrawnNode& node = out[at];
    node.object = &o;
    node.own = ownState(o, root);
    node.children = walked;
    // Where it draws when shown, whether or not it is now: a change of visibility
    // reaches there. Two pixels more each side for antialiased edges.
    Rect rows = r;
    // Nothing of it shows beyond its mask or clip object, before or after a change of it.
    if (const DisplayObject* cover = o.mask() ? o.mask().get() : o.clipObject().get(); cover && !rows.isEmpty())
        rows = rows.intersected(drawnBounds(*cover, m.after(o.placementOf(*cover)), false));
    if (!rows.isEmpty()) {
        const PictureArea a = areaAround(rows);
        node.rowBegin = a.rowBegin;
        node.rowEnd = a.rowEnd;
        node.colBegin = a.colBegin;
        node.colEnd = a.colEnd;
    }
    return r;
}

}  // namespace

PictureArea areaAround(const Rect& r) {
    const auto from = [](double v) { return std::isfinite(v) ? int(std::max(-1e9, std::floor(v) - 2)) : -1000000000; };
    const auto to = [](double v) { return std::isfinite(v) ? int(std::min(1e9, std::ceil(v) + 2)) : 1000000000; };
    const bool tall = std::isfinite(r.y) && std::isfinite(r.height), wide = std::isfinite(r.x) && std::isfinite(r.width);
    return {tall ? from(r.y) : -1000000000, tall ? to(r.bottom()) : 1000000000, wide ? from(r.x) : -1000000000,
            wide ? to(r.right()) : 1000000000};
}

std::vector<DrawnNode> recordDrawn(const DisplayObject& o, const Matrix& m) {
    std::vector<DrawnNode> out;
    record(o, m, true, out);
    return out;
}

void PictureArea::add(const PictureArea& a) {
    if (a.empty()) return;
    if (empty()) {
        *this = a;
        return;
    }
    rowBegin = std::min(rowBegin, a.rowBegin);
    rowEnd = std::max(rowEnd, a.rowEnd);
    colBegin = std::min(colBegin, a.colBegin);
    colEnd = std::max(colEnd, a.colEnd);
}

bool changedArea(const std::vector<DrawnNode>& before, const std::vector<DrawnNode>& now, PictureArea& area) {
    if (before.size() != now.size()) return false;
    area = {};
    for (std::size_t i = 0; i < now.size(); ++i) {
        const DrawnNode &a = before[i], &b = now[i];
        if (a.object != b.object || a.children != b.children) return false;
        if (a.own == b.own) continue;
        for (const DrawnNode* n : {&a, &b}) area.add({n->rowBegin, n->rowEnd, n->colBegin, n->colEnd});
    }
    return !area.empty();
}

bool changedRows(const std::vector<DrawnNode>& before, const std::vector<DrawnNode>& now, int& begin, int& end) {
    PictureArea area;
    begin = end = 0;
    if (!changedArea(before, now, area)) return false;
    begin = area.rowBegin;
    end = area.rowEnd;
    return true;
}

}  // namespace rt::render
