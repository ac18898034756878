/*
 * Turns the host's pointer and key input into events on display objects. A touch goes to whatever
 * hitTarget finds, or to the stage itself when nothing is hit, and touchDown leaves a record that
 * touchUp consumes to decide on a tap. Keys and text go to the focused object while it lives,
 * otherwise to the stage.
 */
#include "runtime/display/Stage.h"

namespace rt {

Stage::Stage(int width, int height) : width_(width), height_(height) { setName("stage"); }

namespace {
void send(DisplayObject* target, const char* type, Point at) {
    TouchEvent e(type, at.x, at.y);
    target->dispatchEvent(e);
}
}  // namespace

void Stage::touchDown(double x, double y) {
    touchDown_ = true;
    lastTouch_ = {x, y};
    DisplayObject* t = hitTarget(x, y);
    if (!t) t = this;
    downOnStage_ = t == this;
    // Held weakly, so an object freed between down and up yields no tap. The stage is recorded by
    // the flag instead.
    downTarget_ = downOnStage_ ? std::weak_ptr<DisplayObject>() : t->weak_from_this();
    send(t, EventType::TOUCH_DOWN, lastTouch_);
}

void Stage::touchMove(double x, double y) {
    lastTouch_ = {x, y};
    DisplayObject* t = hitTarget(x, y);
    send(t ? t : this, EventType::TOUCH_MOVE, lastTouch_);
}

void Stage::touchUp(double x, double y) {
    touchDown_ = false;
    lastTouch_ = {x, y};
    DisplayObject* t = hitTarget(x, y);
    if (!t) t = this;
    // Hold the target: an up listener may remove it from the tree.
    auto keep = t->weak_from_this().lock();
    // The strong pointer keeps the pressed object alive while up listeners run, so the address
    // compared below cannot pass to another object.
    auto down = downTarget_.lock();
    downTarget_.reset();
    send(t, EventType::TOUCH_UP, lastTouch_);
    const bool sameObject = t == this ? downOnStage_ : down.get() == t;
    downOnStage_ = false;
    if (sameObject) send(t, EventType::TOUCH_TAP, lastTouch_);
}

void Stage::setFocus(const DisplayObjectPtr& obj) {
    auto old = focus_.lock();
    if (old == obj) return;
    // Stored before either event, so a listener that asks for focus() sees the new state.
    focus_ = obj;
    if (old) {
        Event e(EventType::FOCUS_OUT);
        old->dispatchEvent(e);
    }
    if (obj) {
        Event e(EventType::FOCUS_IN);
        obj->dispatchEvent(e);
    }
}

void Stage::keyDown(const std::string& key) {
    auto f = focus_.lock();
    KeyEvent e(EventType::KEY_DOWN, key);
    (f ? f.get() : static_cast<DisplayObject*>(this))->dispatchEvent(e);
}

void Stage::textInput(const std::string& utf8) {
    auto f = focus_.lock();
    KeyEvent e(EventType::TEXT_INPUT, {}, utf8);
    (f ? f.get() : static_cast<DisplayObject*>(this))->dispatchEvent(e);
}

void Stage::enterFrame() {
    ++frames_;
    Event e(EventType::ENTER_FRAME);
    dispatchEvent(e);
}

}  // namespace rt
