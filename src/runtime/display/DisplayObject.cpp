/*
 * Keeps a tree node's placement, clip and mask, and answers where it draws and who hears its
 * events. Placement setters report real changes to the parent, and the raised drawVersion_
 * counters climb towards the root, so a cached picture can be checked against them. Matrices are
 * computed on demand by walking up the parents, while bounds and hit tests walk down through
 * visible children. Masks and clip objects are shared with other holders and carry a count of the
 * objects using them, which takes them out of normal bounds and hits while it is above zero.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>

#include "runtime/display/GraphicsPieces.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {

DisplayObject::DisplayObject() = default;

// The mask and clip object may outlive this object. Without giving the counts back they would stay
// excluded from bounds and hit tests for good.
DisplayObject::~DisplayObject() {
    if (mask_) --mask_->maskedCount_;
    if (clipObject_) --clipObject_->maskedCount_;
}

// Null when the topmost ancestor is not a Stage, as in a detached subtree.
Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root())); }

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void DisplayObject::markChanged() {
    // Raised even when this object is hidden, so a picture cached earlier no longer matches once
    // it is shown again.
    ++drawVersion_;
    // Nothing of a hidden object is drawn: what changes in it moves no drawing above it
    // (showing it does). A clip can play hidden without every frame drawing its page anew.
    for (const DisplayObject* o = this; o->parent_ && o->drawnWhenShown(); o = o->parent_) ++o->parent_->drawVersion_;
}

// Goes to the parent, not to this object: moving or fading leaves its own content, and so its own
// cached picture, valid.
void DisplayObject::markPlacementChanged() {
    if (parent_) parent_->markChanged();
}

namespace {
// Assigns and reports whether the value changed (NaN never equals, so it counts as changed).
bool assign(double& field, double v) {
    if (field == v) return false;
    field = v;
    return true;
}
}  // namespace

void DisplayObject::setX(double v) {
    if (assign(x_, v)) markPlacementChanged();
}
void DisplayObject::setY(double v) {
    if (assign(y_, v)) markPlacementChanged();
}
void DisplayObject::setPosition(double x, double y) {
    // Both assignments run before the test, since a short-circuiting || would skip y whenever x
    // changed. The parent is then marked once, not twice.
    const bool cx = assign(x_, x), cy = assign(y_, y);
    if (cx || cy) markPlacementChanged();
}
void DisplayObject::setScaleX(double v) {
    if (assign(scaleX_, v)) markPlacementChanged();
}
void DisplayObject::setScaleY(double v) {
    if (assign(scaleY_, v)) markPlacementChanged();
}
void DisplayObject::setRotation(double degrees) {
    if (assign(rotation_, degrees)) markPlacementChanged();
}
void DisplayObject::setAlpha(double v) {
    if (assign(alpha_, v)) markPlacementChanged();
}
void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    markPlacementChanged();
}
void DisplayObject::setBlendMode(BlendMode m) {
    if (blendMode_ == m) return;
    blendMode_ = m;
    markPlacementChanged();
}
void DisplayObject::setCacheAsBitmap(bool c) {
    if (cacheAsBitmap_ == c) return;
    cacheAsBitmap_ = c;
    // The picture is released only when neither flag wants it; setKeepsCachedPicture applies the
    // same rule from the other side.
    if (!c && !keepsCachedPicture_) renderCache_.reset();
    markPlacementChanged();
}
void DisplayObject::setKeepsCachedPicture(bool keep) {
    keepsCachedPicture_ = keep;
    if (!keep && !cacheAsBitmap_) renderCache_.reset();
}

// Scales first, then turns, then moves. With scaleX 2 and a rotation of 90, the point (1, 0) lands
// 2 below (x_, y_), as y points down.
Matrix DisplayObject::localMatrix() const {
    if (rotation_ == 0) return {scaleX_, 0, 0, scaleY_, x_, y_};
    const double r = degreesToRadians(rotation_);
    const double c = std::cos(r), s = std::sin(r);
    return {c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x_, y_};
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Works outwards from this object, each parent's matrix applied after what is gathered so far;
    // the root's own matrix is included.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix().after(m);
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

// m maps own coordinates straight to the target space and is extended by each child's matrix on
// the way down. Boxes are thus taken once, in the target space, rather than boxed again at each
// level, which would inflate them under rotation.
Rect DisplayObject::boundsThrough(const Matrix& m) const {
    Rect out = m.applyToRect(ownBounds());
    // An empty box can still carry a position, so it is reset to give callers a plain zero Rect
    // when nothing draws.
    if (out.isEmpty()) out = {};
    if (isContainer()) {
        for (const auto& child : static_cast<const Sprite*>(this)->children()) {
            if (!child->visible() || child->isMaskOfSomething()) continue;
            out = out.united(child->boundsThrough(m.after(child->localMatrix())));
        }
    }
    return out;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    if (!space || space == this) return boundsThrough({});
    // Goes from own coordinates up to the root, then back down into space, which presumes both
    // share a root.
    return boundsThrough(space->concatenatedMatrix().inverted().after(concatenatedMatrix()));
}

double DisplayObject::width() const { return boundsThrough(localMatrix()).width; }
double DisplayObject::height() const { return boundsThrough(localMatrix()).height; }

void DisplayObject::setWidth(double w) {
    const double now = width();
    if (now > 0) {
        // Scaling by the ratio keeps the sign, so a mirrored object stays mirrored: scaleX -2
        // measuring 100, set to 150, becomes -3.
        setScaleX(scaleX_ * w / now);
        return;
    }
    // Scale 0 (or a degenerate turn): size from the unscaled drawing.
    const double own = boundsThrough({}).width;
    // Recovers from a scale of 0, where no ratio exists: an unscaled width of 50 set to 100 gives
    // scale 2. With nothing drawn the scale is left alone.
    if (own > 0) setScaleX(w / own);
}

void DisplayObject::setHeight(double h) {
    const double now = height();
    if (now > 0) {
        setScaleY(scaleY_ * h / now);
        return;
    }
    const double own = boundsThrough({}).height;
    if (own > 0) setScaleY(h / own);
}

// Both the old and the new clip object mark their parents, because one returns to normal drawing
// there and the other leaves it. This object's own parent is left for the caller to mark.
void DisplayObject::replaceClipObject(std::shared_ptr<DisplayObject> clip) {
    if (clip == clipObject_) return;
    if (clipObject_) {
        --clipObject_->maskedCount_;
        clipObject_->markPlacementChanged();
    }
    clipObject_ = std::move(clip);
    if (clipObject_) {
        ++clipObject_->maskedCount_;
        clipObject_->markPlacementChanged();
    }
}

void DisplayObject::setClipPolygon(std::vector<Point> rootPoints) {
    clipPolygon_ = std::move(rootPoints);
    hasClipPolygon_ = true;
    // Only one kind of clip is held at a time, so setting either kind drops the other.
    replaceClipObject(nullptr);
    markPlacementChanged();
}

void DisplayObject::setClipObject(std::shared_ptr<DisplayObject> clip) {
    replaceClipObject(std::move(clip));
    hasClipPolygon_ = false;
    clipPolygon_.clear();
    markPlacementChanged();
}

void DisplayObject::clearClip() {
    if (!hasClipPolygon_ && !clipObject_) return;
    hasClipPolygon_ = false;
    clipPolygon_.clear();
    replaceClipObject(nullptr);
    markPlacementChanged();
}

// Same bookkeeping as replaceClipObject. The count can exceed 1, as one object may mask several
// others or serve as both mask and clip object.
void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask == mask_) return;
    if (mask_) {
        --mask_->maskedCount_;
        mask_->markPlacementChanged();
    }
    mask_ = std::move(mask);
    if (mask_) {
        ++mask_->maskedCount_;
        mask_->markPlacementChanged();
    }
    markPlacementChanged();
}

// The result maps other's coordinates to this object's. Outside the tree, with this object at x 10
// and other at x 30, it is a shift by 20.
Matrix DisplayObject::placementOf(const DisplayObject& other) const {
    // In the same tree: where it stands. Outside: its own matrix in this object's parent.
    if (other.root() == root()) return concatenatedMatrix().inverted().after(other.concatenatedMatrix());
    return localMatrix().inverted().after(other.localMatrix());
}

bool DisplayObject::insideClipAndMask(Point root) const {
    if (hasClipPolygon_ && !polygonContains(clipPolygon_, root)) return false;
    // placementOf leads from the clip object to this object and the concatenated matrix on to the
    // root, so drawsAt gets the clip's full path to root coordinates. The mask below is tested
    // likewise, by the area it covers and not by its alpha.
    if (clipObject_ && !clipObject_->drawsAt(concatenatedMatrix().after(placementOf(*clipObject_)), root)) return false;
    if (mask_ && !mask_->drawsAt(concatenatedMatrix().after(placementOf(*mask_)), root)) return false;
    return true;
}

// Does not look at this object's own visibility or mask role, which lets a hidden mask be tested;
// those checks apply to children only.
bool DisplayObject::drawsAt(const Matrix& toRoot, Point root) const {
    if (ownHitTest(toRoot.inverted().apply(root))) return true;
    if (!isContainer()) return false;
    for (const auto& child : static_cast<const Sprite*>(this)->children()) {
        if (!child->visible() || child->isMaskOfSomething()) continue;
        if (!child->insideOwnClip(root)) continue;
        if (child->drawsAt(toRoot.after(child->localMatrix()), root)) return true;
    }
    return false;
}

bool DisplayObject::insideOwnClip(Point root) const {
    // The polygon is already in root coordinates, so no matrix is needed.
    return !hasClipPolygon_ || polygonContains(clipPolygon_, root);
}

bool DisplayObject::hitTestPoint(double rootX, double rootY, bool shapeFlag) const {
    const Point p{rootX, rootY};
    // The plain bounding box, with clip and mask left out.
    if (!shapeFlag) return getBounds(root()).contains(p);
    return insideClipAndMask(p) && drawsAt(concatenatedMatrix(), p);
}

void DisplayObject::dispatchEvent(Event& e) {
    // Hold every object on the path: a listener may remove any of them from the tree.
    std::vector<std::shared_ptr<DisplayObject>> keep;
    // The route is fixed before any listener runs, from this object at index 0 to the root at the
    // end, so changes to the tree do not redirect the event.
    std::vector<DisplayObject*> path;
    for (DisplayObject* o = this; o; o = o->parent_) {
        path.push_back(o);
        // The lock yields null for an object no shared_ptr owns; it then stays on the path without
        // being held.
        if (auto sp = o->weak_from_this().lock()) keep.push_back(std::move(sp));
    }
    e.target = this;
    auto* touch = dynamic_cast<TouchEvent*>(&e);
    auto at = [&](DisplayObject* o, EventPhase phase) {
        e.phase = phase;
        e.currentTarget = o;
        if (touch) {
            // Computed just before delivery, so a transform changed by an earlier listener is
            // taken into account.
            const Point local = o->globalToLocal({touch->stageX, touch->stageY});
            touch->localX = local.x;
            touch->localY = local.y;
        }
        o->deliver(e);
        return !e.propagationStopped();
    };
    // Index 0 is the target and is left out here. For a path of three, capture visits 2 then 1,
    // and bubbling visits 1 then 2.
    for (size_t i = path.size() - 1; i > 0; --i)
        if (!at(path[i], EventPhase::Capturing)) return;
    if (!at(this, EventPhase::AtTarget)) return;
    if (!e.bubbles) return;
    for (size_t i = 1; i < path.size(); ++i)
        if (!at(path[i], EventPhase::Bubbling)) return;
}

}  // namespace rt
