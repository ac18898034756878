/*
 * Keeps an ordered list of children and finds which object a touch lands on. The list holds shared
 * pointers while each child points back with a plain parent_, so every change of membership must
 * update both sides. Adding an object detaches it from its former parent first, and changes that
 * can affect the picture call markChanged. Touches are searched from the last child to the first,
 * then in the container's own graphics, the reverse of painting order.
 */
#include "runtime/display/Sprite.h"

#include <algorithm>

namespace rt {

Sprite::Sprite() {
    graphics_.setOnChange([this] { markChanged(); });
}

Sprite::~Sprite() {
    // Children may outlive the container through other shared pointers, so their back pointers
    // must not be left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* Sprite::addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObject* Sprite::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return child.get();
    // A container never holds one of its own ancestors: that would make a cycle.
    if (child->isContainer() && static_cast<Sprite*>(child.get())->contains(this)) return child.get();
    if (child->parent_ == this) {
        // The index is clamped to the last place there: with three children, addChild passes 3 and
        // the child moves to place 2, the top.
        setChildIndex(child.get(), index);
        return child.get();
    }
    child->removeFromParent();
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    // Taken before the insert moves the pointer out of child.
    DisplayObject* raw = child.get();
    children_.insert(children_.begin() + index, std::move(child));
    if (raw->drawnWhenShown()) markChanged();  // a hidden one changes no drawing
    return raw;
}

DisplayObjectPtr Sprite::removeChild(DisplayObject* child) {
    const int i = getChildIndex(child);
    return i < 0 ? nullptr : removeChildAt(i);
}

DisplayObjectPtr Sprite::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // Moved out before the erase, so the child stays alive for the steps below and passes to the
    // caller.
    DisplayObjectPtr c = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    c->parent_ = nullptr;
    if (c->drawnWhenShown()) markChanged();
    return c;
}

void Sprite::removeChildren() {
    if (children_.empty()) return;
    // The children are released only when old goes out of scope, after the list is empty and their
    // parents are cleared.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) c->parent_ = nullptr;
    markChanged();
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) return;
    const int to = std::clamp(index, 0, numChildren() - 1);
    if (from == to) return;
    DisplayObjectPtr c = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    // The index is the place after removal: moving A to 2 in A, B, C leaves B, C, then gives B, C,
    // A.
    children_.insert(children_.begin() + to, std::move(c));
    markChanged();
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

bool Sprite::contains(const DisplayObject* obj) const {
    // Climbs from obj through its parents, so the cost follows the depth, not the number of
    // children; null gives false.
    for (const DisplayObject* o = obj; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

DisplayObject* Sprite::getChildAt(int index) const {
    return index >= 0 && index < numChildren() ? children_[index].get() : nullptr;
}

DisplayObject* Sprite::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

DisplayObjectPtr Sprite::childPtr(const DisplayObject* child) const {
    const int i = getChildIndex(child);
    return i < 0 ? nullptr : children_[i];
}

DisplayObject* Sprite::hitTarget(double rootX, double rootY) {
    const Point p{rootX, rootY};
    if (!(visible() || touchableWhileHidden()) || !insideClipAndMask(p)) return nullptr;
    // With mouseChildren off, the whole subtree is tested as one area and no child is looked at.
    if (!mouseChildren_) return mouseEnabled() && hitTestPoint(rootX, rootY, true) ? this : nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = it->get();
        if (!(c->visible() || c->touchableWhileHidden()) || c->isMaskOfSomething()) continue;
        if (c->isContainer()) {
            // A nested container applies its own switches, clip and mask; if it finds no target,
            // the search goes on with the siblings below.
            if (DisplayObject* t = static_cast<Sprite*>(c)->hitTarget(rootX, rootY)) return t;
            continue;
        }
        if (!c->hitTestPoint(rootX, rootY, true)) continue;
        if (c->isInteractive()) {
            if (c->mouseEnabled()) return c;
        } else if (mouseEnabled()) {
            return this;  // a shape or bitmap hands its hit to its container
        }
        // Otherwise the hit falls through to what lies below.
    }
    // Comes last because the container's own graphics lie under its children.
    if (mouseEnabled() && graphics_.hitTest(globalToLocal(p))) return this;
    return nullptr;
}

Shape::Shape() {
    graphics_.setOnChange([this] { markChanged(); });
}

}  // namespace rt
