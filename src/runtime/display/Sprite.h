#pragma once
// A container of ordered children (bottom first) that can also draw vector graphics
// under them. Touch switches: mouseEnabled (this object can be a target) and
// mouseChildren (its children can be targets; when off, hits on them target this).
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Sprite : public DisplayObject {
public:
    Sprite();
    ~Sprite() override;

    // Adding an object that has a parent moves it. Indexes are clamped to the valid range.
    DisplayObject* addChild(DisplayObjectPtr child);
    DisplayObject* addChildAt(DisplayObjectPtr child, int index);
    // Returns the removed child, nullptr when it is not a child.
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    void setChildIndex(DisplayObject* child, int index);
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    bool contains(const DisplayObject* obj) const;        // itself or a descendant
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;  // first match
    DisplayObjectPtr childPtr(const DisplayObject* child) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool m) { mouseChildren_ = m; }

    // The object a touch at the root point lands on: the topmost visible object hit
    // that may be a target, following the touch switches; nullptr when none.
    DisplayObject* hitTarget(double rootX, double rootY);

    Rect ownBounds() const override { return graphics_.bounds(); }
    bool ownHitTest(Point local) const override { return graphics_.hitTest(local); }
    bool isContainer() const override { return true; }

private:
    std::vector<DisplayObjectPtr> children_;
    Graphics graphics_;
    bool mouseChildren_ = true;
};

using SpritePtr = std::shared_ptr<Sprite>;

// A leaf that only draws vector graphics. Never a touch target itself: a hit on it
// targets its nearest container that may be one.
class Shape : public DisplayObject {
public:
    Shape();
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rect ownBounds() const override { return graphics_.bounds(); }
    bool ownHitTest(Point local) const override { return graphics_.hitTest(local); }

private:
    Graphics graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace rt
