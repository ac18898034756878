// Touch events from the stage: targets, phases, bubbling, stopping, taps.
#include <gtest/gtest.h>

#include "runtime/display/Stage.h"

using namespace rt;

namespace {
SpritePtr box(double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

// The layer sits at (100,100) with scale 2 and holds the 50 by 50 button, so the button covers
// stage 100 to 200 on both axes. A touch at stage (120,140) is (20/2, 40/2) = (10,20) inside it,
// while (10,10) hits only the bare stage.
struct Fixture {
    Stage stage{200, 200};
    SpritePtr layer = make<Sprite>();
    SpritePtr button = box(0, 0, 50, 50);
    std::vector<std::string> log;
    Fixture() {
        layer->setName("layer");
        button->setName("button");
        layer->setPosition(100, 100);
        layer->setScale(2);
        layer->addChild(button);
        stage.addChild(layer);
    }
    // Logs name:type:target:x,y for each delivery to o, with the coordinates cut to whole numbers.
    // The listener keeps a reference to o and the bare type pointer, so both must outlive it, and
    // the cast to TouchEvent allows touch types only.
    void record(DisplayObject& o, const char* type, bool capture = false) {
        o.addEventListener(type, [this, &o, type](Event& e) {
            auto& t = static_cast<TouchEvent&>(e);
            log.push_back(o.name() + ":" + type + ":" + e.target->name() + ":" + std::to_string(int(t.localX)) +
                          "," + std::to_string(int(t.localY)));
        }, capture);
    }
};
}  // namespace

TEST(TouchEvents, BubbleFromTargetToStageWithLocalCoordinates) {
    Fixture f;
    f.record(*f.button, EventType::TOUCH_DOWN);
    f.record(*f.layer, EventType::TOUCH_DOWN);
    f.record(f.stage, EventType::TOUCH_DOWN);
    f.stage.touchDown(120, 140);
    // Local coordinates follow the object whose listener runs, not the target: button and layer
    // both give 10,20 because the button lies unscaled at the layer's origin, and the stage gives
    // its own 120,140.
    EXPECT_EQ(f.log, (std::vector<std::string>{"button:touchDown:button:10,20", "layer:touchDown:button:10,20",
                                               "stage:touchDown:button:120,140"}));
}

TEST(TouchEvents, CaptureListenersRunFirstAndStopPropagationEndsTheTrip) {
    Fixture f;
    f.record(f.stage, EventType::TOUCH_DOWN, true);
    f.layer->addEventListener(EventType::TOUCH_DOWN, [&](Event& e) {
        EXPECT_EQ(e.currentTarget, f.layer.get());
        EXPECT_EQ(e.phase, EventPhase::Bubbling);
        e.stopPropagation();
    });
    f.record(*f.layer, EventType::TOUCH_DOWN);  // same object: still runs
    f.record(f.stage, EventType::TOUCH_DOWN);   // further along: does not
    f.stage.touchDown(120, 140);
    EXPECT_EQ(f.log, (std::vector<std::string>{"stage:touchDown:button:120,140", "layer:touchDown:button:10,20"}));
}

TEST(TouchEvents, StopImmediatePropagationSkipsTheRestOfTheObject) {
    Fixture f;
    // Listeners of one object run in the order they were added, so the stopping one must be
    // registered before the recording one for the log to stay empty.
    f.button->addEventListener(EventType::TOUCH_DOWN, [](Event& e) { e.stopImmediatePropagation(); });
    f.record(*f.button, EventType::TOUCH_DOWN);
    f.stage.touchDown(120, 140);
    EXPECT_TRUE(f.log.empty());
}

TEST(TouchEvents, TapOnlyWhenUpLandsOnTheObjectOfTheDown) {
    Fixture f;
    f.record(*f.button, EventType::TOUCH_TAP);
    f.record(f.stage, EventType::TOUCH_TAP);
    f.stage.touchDown(120, 140);
    f.stage.touchMove(125, 145);
    f.stage.touchUp(125, 145);
    ASSERT_EQ(f.log.size(), 2u);
    // Released at (125,145), which is (12.5,22.5) inside the button and is logged as 12,22.
    EXPECT_EQ(f.log[0], "button:touchTap:button:12,22");
    f.log.clear();
    f.stage.touchDown(120, 140);
    f.stage.touchUp(10, 10);  // released off the button: on the stage, no tap
    EXPECT_TRUE(f.log.empty());
    f.stage.touchDown(10, 10);
    f.stage.touchUp(12, 12);  // down and up on the bare stage
    EXPECT_EQ(f.log, std::vector<std::string>{"stage:touchTap:stage:12,12"});
}

TEST(TouchEvents, MovesGoToWhateverLiesUnderTheFinger) {
    Fixture f;
    f.record(f.stage, EventType::TOUCH_MOVE);
    f.stage.touchDown(120, 140);
    // The finger went down on the button, yet this move has the stage as its target: the down does
    // not bind later moves to its object.
    f.stage.touchMove(10, 10);
    f.stage.touchMove(110, 110);
    EXPECT_EQ(f.log, (std::vector<std::string>{"stage:touchMove:stage:10,10", "stage:touchMove:button:110,110"}));
    EXPECT_TRUE(f.stage.touchIsDown());
    f.stage.touchUp(110, 110);
    EXPECT_FALSE(f.stage.touchIsDown());
}

TEST(TouchEvents, AListenerMayRemoveItsObjectAndListenersAddedDuringDeliveryWait) {
    Fixture f;
    int late = 0;
    f.button->addEventListener(EventType::TOUCH_DOWN, [&](Event&) {
        f.button->addEventListener(EventType::TOUCH_DOWN, [&](Event&) { ++late; });
        f.layer->removeChild(f.button.get());
        f.button.reset();  // the event still holds it
    });
    // The layer still hears the touch although the button's link to it is cut before its turn
    // comes, so the route must not hang on parent links read after a listener ran.
    f.record(*f.layer, EventType::TOUCH_DOWN);
    f.stage.touchDown(120, 140);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(f.log, std::vector<std::string>{"layer:touchDown:button:10,20"});
}

TEST(Events, AListenerRemovedDuringDeliveryDoesNotRunForThatEvent) {
    // As when a touch ends a page whose own listener for that touch goes with it.
    Sprite s;
    auto owner = std::make_unique<int>(0);  // what the second listener reaches
    int firstRuns = 0, selfRuns = 0;
    ListenerId second = 0, self = 0;
    // The first listener takes out the second before its turn and destroys what it reaches; if the
    // second still ran, it would dereference an empty pointer.
    s.addEventListener("x", [&](Event&) {
        ++firstRuns;
        s.removeEventListener(second);
        owner.reset();
    });
    second = s.addEventListener("x", [&](Event&) { ++*owner; });
    self = s.addEventListener("x", [&](Event&) {
        ++selfRuns;
        s.removeEventListener(self);  // the running listener must outlive its removal
    });
    Event e("x");
    s.dispatchEvent(e);
    Event e2("x");
    // The second round calls removeEventListener(second) with an id already gone, which must be
    // harmless. Only the first listener is left by now, hence 2 runs against 1.
    s.dispatchEvent(e2);
    EXPECT_EQ(firstRuns, 2);
    EXPECT_EQ(selfRuns, 1);
}

TEST(Events, RemovingListenersByIdAndByType) {
    Sprite s;
    int a = 0, b = 0;
    const ListenerId ia = s.addEventListener("x", [&](Event&) { ++a; });
    s.addEventListener("x", [&](Event&) { ++b; });
    Event e("x");
    s.dispatchEvent(e);
    s.removeEventListener(ia);
    Event e2("x");
    s.dispatchEvent(e2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(s.hasEventListener("x"));
    s.removeEventListeners("x");
    EXPECT_FALSE(s.hasEventListener("x"));
}
