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
    // reaches there. Two rows more each side for antialiased edges.
    Rect rows = r;
    // Nothing of it shows beyond its mask or clip object, before or after a change of it.
    if (const DisplayObject* cover = o.mask() ? o.mask().get() : o.clipObject().get(); cover && !rows.isEmpty())
        rows = rows.intersected(drawnBounds(*cover, m.after(o.placementOf(*cover)), false));
    if (!rows.isEmpty() && std::isfinite(rows.y) && std::isfinite(rows.height)) {
        node.rowBegin = int(std::max(-1e9, std::floor(rows.y) - 2));
        node.rowEnd = int(std::min(1e9, std::ceil(rows.bottom()) + 2));
    } else if (!rows.isEmpty()) {
        node.rowBegin = -1000000000;
        node.rowEnd = 1000000000;
    }
    return r;
}

}  // namespace

std::vector<DrawnNode> recordDrawn(const DisplayObject& o, const Matrix& m) {
    std::vector<DrawnNode> out;
    record(o, m, true, out);
    return out;
}

bool changedRows(const std::vector<DrawnNode>& before, const std::vector<DrawnNode>& now, int& begin, int& end) {
    if (before.size() != now.size()) return false;
    begin = end = 0;
    bool any = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const DrawnNode &a = before[i], &b = now[i];
        if (a.object != b.object || a.children != b.children) return false;
        if (a.own == b.own) continue;
        for (const DrawnNode* n : {&a, &b}) {
            if (n->rowBegin >= n->rowEnd) continue;
            begin = any ? std::min(begin, n->rowBegin) : n->rowBegin;
            end = any ? std::max(end, n->rowEnd) : n->rowEnd;
            any = true;
        }
    }
    return any;
}

}  // namespace rt::render
