// The sample clip on a stage: touches on its children, dragging, and what it draws.
#include "ClipTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"

namespace {

// A page's layers: the clip in layer 0; over it a layer that takes no touches, holding
// a picture that covers the whole page (as the book's frame does).
class ClipOnStage : public cliptest::SampleClip {
protected:
    rt::StagePtr stage = rt::make<rt::Stage>(240, 360);
    rt::SpritePtr layer0 = rt::make<rt::Sprite>();
    rt::SpritePtr layer1 = rt::make<rt::Sprite>();

    void SetUp() override {
        stage->addChild(layer0);
        stage->addChild(layer1);
        layer0->addChild(clip);
        auto cover = std::make_shared<rt::BitmapData>(240, 360, true, 0x00000000);
        layer1->addChild(rt::make<rt::Bitmap>(cover));
        layer1->setMouseEnabled(false);
    }

    void tap(double x, double y) {
        stage->touchDown(x, y);
        stage->touchUp(x, y);
    }

    std::uint32_t pixelAt(int x, int y) {
        rt::BitmapData screen(240, 360, false, 0xFF000000);
        rt::render::renderStage(*stage, screen);
        return screen.getPixel32(x, y);
    }
};

TEST_F(ClipOnStage, ATapOnTheTransparentSensorReachesItThroughALayerThatTakesNoTouches) {
    frames(1);
    auto sensor = clip->find("Sensor");
    ASSERT_TRUE(sensor);
    std::vector<std::string> got;
    for (const char* type : {rt::EventType::TOUCH_DOWN, rt::EventType::TOUCH_UP, rt::EventType::TOUCH_TAP})
        sensor->addEventListener(type, [&got, type](rt::Event& e) {
            got.push_back(type);
            EXPECT_EQ(e.target, e.currentTarget);
        });
    tap(150, 210);  // inside the sensor (140..220, 200..280)
    EXPECT_EQ(got, (std::vector<std::string>{"touchDown", "touchUp", "touchTap"}));
    got.clear();
    tap(100, 210);  // beside it
    stage->touchDown(150, 210);
    stage->touchUp(100, 210);  // down on it, up elsewhere: no tap
    EXPECT_EQ(got, (std::vector<std::string>{"touchDown"}));
}

TEST_F(ClipOnStage, ADraggedChildFollowsTheFingerWithItsOffset) {
    frames(1);
    auto actor = child("Anime");
    actor->addEventListener(rt::EventType::TOUCH_DOWN, [&](rt::Event&) { actor->startDrag(); });
    stage->addEventListener(rt::EventType::TOUCH_UP, [&](rt::Event&) { actor->stopDrag(); });
    stage->touchDown(30, 130);  // on the door's panel, 10 and 10 from the actor's origin
    EXPECT_TRUE(actor->isDragging());
    stage->touchMove(80, 170);
    EXPECT_DOUBLE_EQ(actor->x(), 70);
    EXPECT_DOUBLE_EQ(actor->y(), 160);
    stage->touchMove(5, 5);  // over the bare stage too
    EXPECT_DOUBLE_EQ(actor->x(), -5);
    frames(3);  // the timeline leaves a dragged child where the finger put it
    EXPECT_DOUBLE_EQ(actor->y(), -5);
    stage->touchUp(5, 5);
    EXPECT_FALSE(actor->isDragging());
    stage->touchMove(200, 200);
    EXPECT_DOUBLE_EQ(actor->x(), -5);
}

TEST_F(ClipOnStage, TheDrawingOfAFrameMatchesItsTimeline) {
    constexpr std::uint32_t backdrop = 0xFF203050, yellow = 0xFFFFD040, dark = 0xFF282828, red = 0xFFE02020,
                            green = 0xFF20E020;
    frames(1);
    EXPECT_EQ(pixelAt(5, 5), backdrop);
    EXPECT_EQ(pixelAt(45, 45), yellow);    // the moon at x 20
    EXPECT_EQ(pixelAt(25, 25), dark);      // its dark quarter
    EXPECT_EQ(pixelAt(30, 130), red);      // the door's panel at the actor's origin
    EXPECT_EQ(pixelAt(150, 130), green);   // the lamp, lit
    EXPECT_EQ(pixelAt(150, 210), backdrop);  // the sensor draws nothing
    frames(20);                            // frame 21
    EXPECT_EQ(pixelAt(45, 45), backdrop);  // the moon has moved on to x 100
    EXPECT_EQ(pixelAt(125, 45), yellow);
    EXPECT_EQ(pixelAt(105, 25), dark);
    EXPECT_EQ(pixelAt(30, 130), red);      // the door has wrapped to its frame 1
    frames(2);                             // the lamp on its frame 3: dark
    EXPECT_EQ(pixelAt(150, 130), backdrop);
    clip->gotoAndStop(11);                 // the moon at x 60; the door keeps its own frame
    EXPECT_EQ(pixelAt(85, 45), yellow);
    EXPECT_EQ(pixelAt(65, 25), dark);
}

TEST_F(ClipOnStage, ACachedClipStillShowsItsTimeline) {
    clip->setCacheAsBitmap(true);
    frames(1);
    EXPECT_EQ(pixelAt(45, 45), 0xFFFFD040u);
    frames(20);
    EXPECT_EQ(pixelAt(45, 45), 0xFF203050u);
    EXPECT_EQ(pixelAt(125, 45), 0xFFFFD040u);
}

}  // namespace
