#pragma once
// The display tree's node. Objects are held by shared_ptr: a parent owns its
// children, a child knows its parent by plain pointer (cleared when removed).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Events.h"
#include "runtime/display/Geometry.h"

namespace rt {

class Sprite;
class Stage;
class BitmapData;

enum class BlendMode {
    Normal,
    Darken,  // per channel, the darker of source and destination
    Erase,   // destination alpha reduced by source alpha; colour of the source unused
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // --- identity and tree ---
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Sprite* parent() const { return parent_; }
    Stage* stage() const;              // the root, when attached to a stage
    const DisplayObject* root() const;  // topmost ancestor (itself when parentless)
    void removeFromParent();           // no effect without a parent

    // --- placement (local to the parent); rotation in degrees ---
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double s) { setScaleX(s); setScaleY(s); }
    void setRotation(double degrees);  // kept as given (not wrapped)
    void setAlpha(double v);           // not clamped; drawing clamps to [0, 1]
    void setVisible(bool v);

    // Size of the bounds in the parent's space; setting it changes the scale so the
    // bounds get that size (no effect on an object whose own bounds are empty).
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode m);

    // --- transforms ---
    Matrix localMatrix() const;         // own coordinates -> parent's
    Matrix concatenatedMatrix() const;  // own coordinates -> root's (the stage's)
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // Bounds of the own drawing and every visible descendant, in `space`'s coordinates
    // (nullptr: own coordinates). Empty Rect when nothing is drawn.
    Rect getBounds(const DisplayObject* space) const;

    // --- clipping and masking ---
    // Clip to a closed polygon in root (screen) coordinates, whatever the transforms
    // of this object and its parents. Replaces any previous clip.
    void setClipPolygon(std::vector<Point> rootPoints);
    // Clip to the area another object covers where it is drawn (its own transforms
    // apply; placed as a mask is, below). Like a mask, it is not drawn while it clips;
    // unlike one, its own alpha does not matter (its fills' opacity does).
    void setClipObject(std::shared_ptr<DisplayObject> clip);
    void clearClip();
    const std::vector<Point>& clipPolygon() const { return clipPolygon_; }
    bool hasClipPolygon() const { return hasClipPolygon_; }
    const std::shared_ptr<DisplayObject>& clipObject() const { return clipObject_; }

    // Soft mask: this object shows in proportion to the mask's drawn alpha, the mask
    // placed where it stands in the tree (it may be in the tree or not, then it is
    // placed with its own matrix relative to this object's parent). The mask itself
    // is not drawn while it masks. nullptr removes it.
    void setMask(std::shared_ptr<DisplayObject> mask);
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    bool isMaskOfSomething() const { return maskedCount_ > 0; }  // a mask or a clip object
    // Shown, or drawn all the same as a mask or clip object.
    bool drawnWhenShown() const { return visible_ || isMaskOfSomething(); }

    // Drawn once into an off-screen bitmap and reused while unchanged.
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool c);
    // Keeps that bitmap while the cache is off, so turning it on again costs nothing
    // while the content has not changed (the renderer checks the content on use).
    bool keepsCachedPicture() const { return keepsCachedPicture_; }
    void setKeepsCachedPicture(bool keep);

    // --- touches ---
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool e) { mouseEnabled_ = e; }
    // Hidden, it takes touches all the same (a clip kept under a stand-in until drawn).
    bool touchableWhileHidden() const { return touchableWhileHidden_; }
    void setTouchableWhileHidden(bool t) { touchableWhileHidden_ = t; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool e) { doubleClickEnabled_ = e; }  // accepted; double taps are not produced

    // Whether the root point (x, y) falls on this object: on what it and its visible
    // descendants draw (shapeFlag, including fully transparent fills), or on its bounds.
    bool hitTestPoint(double rootX, double rootY, bool shapeFlag = true) const;

    // Delivers the event along the path root .. this: capture, target, then bubble
    // (when it bubbles). Sets target to this.
    void dispatchEvent(Event& e);

    // --- drawing support, for the renderer and subclasses ---
    // Bounds and hit test of the object's own drawing, without children, in own coordinates.
    virtual Rect ownBounds() const { return {}; }
    virtual bool ownHitTest(Point /*local*/) const { return false; }
    // Called by the renderer before drawing: lets an object bring its content up to date.
    virtual void prepareForDrawing() {}
    // The same a step at a time, for drawing ahead of time while frames go by: true
    // when this call did a step of costly work (more may follow at the next call).
    virtual bool prepareStepForDrawing() {
        prepareForDrawing();
        return false;
    }
    // Increases whenever anything changes how this object's content draws: its own
    // drawing, or anything about a descendant. Its own placement, alpha, visibility,
    // blend mode, clip and mask count as its parent's content, not its own.
    std::uint64_t drawVersion() const { return drawVersion_; }
    // Renderer-owned cache slot (cacheAsBitmap surfaces).
    std::shared_ptr<void>& renderCache() { return renderCache_; }

    virtual bool isContainer() const { return false; }
    // Whether it can be the target of a touch (containers and text fields can;
    // shapes and bitmaps pass their hits to the nearest container that takes them).
    virtual bool isInteractive() const { return isContainer(); }

    // Where `other` (a mask or clip object) is drawn, in this object's coordinates:
    // where it stands when in the same tree, else its own matrix in this object's parent.
    Matrix placementOf(const DisplayObject& other) const;

protected:
    // Call whenever the object's drawing changes; propagates up the tree.
    void markChanged();

private:
    void markPlacementChanged();  // a change of how the parent's content draws
    void replaceClipObject(std::shared_ptr<DisplayObject> clip);
    Rect boundsThrough(const Matrix& m) const;
    bool insideClipAndMask(Point root) const;
    bool insideOwnClip(Point root) const;
    bool drawsAt(const Matrix& toRoot, Point root) const;  // own drawing or a visible descendant's

    friend class Sprite;
    std::string name_;
    Sprite* parent_ = nullptr;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool touchableWhileHidden_ = false;
    bool doubleClickEnabled_ = false;
    bool cacheAsBitmap_ = false;
    bool keepsCachedPicture_ = false;
    BlendMode blendMode_ = BlendMode::Normal;
    bool hasClipPolygon_ = false;
    std::vector<Point> clipPolygon_;
    std::shared_ptr<DisplayObject> clipObject_;
    std::shared_ptr<DisplayObject> mask_;
    int maskedCount_ = 0;
    std::uint64_t drawVersion_ = 0;
    std::shared_ptr<void> renderCache_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
