// Dragging: the dragged clip follows every touch move on its stage, keeping the offset
// it had from the finger when the drag began. One drag at a time in the whole app.
#include "runtime/clip/MovieClip.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

struct Drag {
    const MovieClip* clip = nullptr;  // identity only; the listener holds a weak_ptr
    std::weak_ptr<DisplayObject> stage;
    ListenerId capture = 0;  // moves over an object on the stage
    ListenerId atStage = 0;  // moves over the bare stage, which capture listeners miss
};

Drag& drag() {
    static Drag d;
    return d;
}

void endDrag() {
    Drag& d = drag();
    if (auto stage = d.stage.lock()) {
        stage->removeEventListener(d.capture);
        stage->removeEventListener(d.atStage);
    }
    d = Drag{};
}

}  // namespace

void MovieClip::startDrag() {
    endDrag();
    Stage* stage = this->stage();
    Sprite* parent = this->parent();
    if (!stage || !parent) return;
    auto stageRef = stage->weak_from_this().lock();
    if (!stageRef) return;
    Point finger = parent->globalToLocal(stage->lastTouch());
    Point offset{x() - finger.x, y() - finger.y};
    std::weak_ptr<DisplayObject> self = weak_from_this();
    Drag& d = drag();
    d.clip = this;
    d.stage = stageRef;
    auto follow = [self, offset](Event& e) {
        auto clip = self.lock();
        auto* touch = dynamic_cast<TouchEvent*>(&e);
        if (!clip || !touch || !clip->parent()) return;
        Point p = clip->parent()->globalToLocal({touch->stageX, touch->stageY});
        clip->setPosition(p.x + offset.x, p.y + offset.y);
    };
    // On the stage in the capture phase: the clip has moved before any other listener
    // sees the move.
    d.capture = stage->addEventListener(EventType::TOUCH_MOVE, follow, true);
    d.atStage = stage->addEventListener(EventType::TOUCH_MOVE, [follow](Event& e) {
        if (e.phase == EventPhase::AtTarget) follow(e);
    });
}

void MovieClip::stopDrag() {
    if (drag().clip == this) endDrag();
}

bool MovieClip::isDragging() const { return drag().clip == this; }

}  // namespace rt
