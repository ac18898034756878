#pragma once
// The root of the display tree: the portrait screen. It receives the host's touches
// and keys, dispatches them to the objects under the finger, and broadcasts the
// per-frame event.
#include <cstdint>
#include <memory>

#include "runtime/display/Sprite.h"

namespace rt {

class Stage : public Sprite {
public:
    Stage(int width, int height);

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps; }
    std::uint32_t backgroundColor() const { return background_; }
    void setBackgroundColor(std::uint32_t rgb) { background_ = rgb; markChanged(); }

    // A picture under the whole tree, over the background (a video plane's frame): it is
    // no child, takes no touches and is drawn at its own placement. Call underlayChanged()
    // when its pixels change, so a host that skips unchanged frames draws again.
    const DisplayObjectPtr& underlay() const { return underlay_; }
    void setUnderlay(DisplayObjectPtr o) { underlay_ = std::move(o); markChanged(); }
    void underlayChanged() { markChanged(); }

    // Single pointer input from the host, in stage pixels. Down targets the object hit
    // (or the stage itself); move goes to the object under the finger; up to the object
    // under the finger, then a tap when that is the object the touch went down on.
    void touchDown(double x, double y);
    void touchMove(double x, double y);
    void touchUp(double x, double y);
    bool touchIsDown() const { return touchDown_; }
    Point lastTouch() const { return lastTouch_; }

    // Keyboard focus (an editable text field takes it); keys and text go to it.
    DisplayObject* focus() const { return focus_.lock().get(); }
    void setFocus(const DisplayObjectPtr& obj);
    void keyDown(const std::string& key);
    void textInput(const std::string& utf8);

    // One display frame: dispatches ENTER_FRAME to the stage's listeners.
    void enterFrame();
    std::uint64_t frameCount() const { return frames_; }

private:
    int width_;
    int height_;
    double frameRate_ = 30;
    std::uint32_t background_ = 0x000000;
    DisplayObjectPtr underlay_;
    bool touchDown_ = false;
    Point lastTouch_;
    std::weak_ptr<DisplayObject> downTarget_;
    bool downOnStage_ = false;
    std::weak_ptr<DisplayObject> focus_;
    std::uint64_t frames_ = 0;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace rt
