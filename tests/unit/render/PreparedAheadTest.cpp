// A clip kept hidden under a stand-in is made ready a little a call: its texts laid out
// and drawn, its pictures' holes and copies made where they stand, so the frame that
// shows it makes nothing new, and draws what a fresh drawing draws.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "runtime/text/Fonts.h"
#include "runtime/text/TextField.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int S = 240;
constexpr auto kStep = std::chrono::microseconds(300);

// A page scaled and at a fraction of a pixel, under it a clip of a large picture at
// rest (more rows than one step copies), a turned one, a faded one, and a turned label.
struct ArrivingPage {
    Stage stage{S, S};
    SpritePtr page = make<Sprite>();
    BitmapPtr standIn = make<Bitmap>(pattern(S, S, 0x405060));
    SpritePtr clip = make<Sprite>();
    BitmapPtr large = make<Bitmap>(pattern(60, 50, 0x90C030), true);
    BitmapPtr turned = make<Bitmap>(pattern(70, 90, 0xC06030), true);
    BitmapPtr faded = make<Bitmap>(pattern(40, 40, 0x3060C0), true);
    TextFieldPtr label = std::make_shared<TextField>();

    ArrivingPage() {
        stage.setBackgroundColor(0x101010);
        page->setScale(1.25);
        page->setPosition(3.3, 2.6);
        large->setScale(10);  // 500 rows of the picture, 625 on the screen
        large->setPosition(-20.4, -200.7);
        turned->setRotation(4);
        turned->setPosition(40.2, 30.9);
        faded->setAlpha(0.5);
        faded->setPosition(100.5, 110.25);
        TextFormat format;
        format.font = "DejaVu Sans";
        format.size = 18;
        label->setDefaultTextFormat(format);
        label->setBoxSize(150, 60);
        label->setText("In loving memory of");
        label->setScale(0.875);
        label->setRotation(-3);
        label->setPosition(20.7, 120.2);
        for (const auto& o : std::initializer_list<DisplayObjectPtr>{large, turned, faded, label}) clip->addChild(o);
        clip->setPosition(1.5, 0.75);
        page->addChild(clip);
        stage.addChild(standIn);  // at whole pixels: laid as it is, no copy
        stage.addChild(page);
    }
};

class PreparedAhead : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }
};

TEST_F(PreparedAhead, AHiddenClipIsMadeReadyAheadAndThenShowsAsAFreshDrawingDoes) {
    forgetEarlierFrames();
    ArrivingPage held, again;
    held.clip->setVisible(false);
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(held.stage, *screen);
    EXPECT_FALSE(held.label->bitmapData());  // a hidden text is not drawn by the frames
    const std::size_t before = render::scaledCopiesBytes();

    int calls = 1;
    while (calls < 200 && render::preparePicturesAhead(*held.clip, kStep) != render::PictureState::Ready) {
        // The frames in between keep what was made, and draw nothing anew for it.
        EXPECT_TRUE(render::renderStage(held.stage, *screen).empty()) << "call " << calls;
        ++calls;
    }
    ASSERT_LT(calls, 200);
    ASSERT_TRUE(held.label->bitmapData());
    const auto textVersion = held.label->bitmapData()->version();
    const std::size_t ready = render::scaledCopiesBytes();
    EXPECT_GT(ready, before);

    // Shown in place of the stand-in: nothing new to lay out or filter.
    held.clip->setVisible(true);
    held.standIn->setVisible(false);
    again.standIn->setVisible(false);
    render::renderStage(held.stage, *screen);
    EXPECT_EQ(render::scaledCopiesBytes(), ready);
    EXPECT_EQ(held.label->bitmapData()->version(), textVersion);
    BitmapData fresh(S, S, false);
    render::renderStage(again.stage, fresh);
    EXPECT_EQ(differingPixels(*screen, fresh), 0);
    BitmapData byCairo(S, S, false);
    render::renderStageInto(again.stage, byCairo, {});
    EXPECT_LE(worstChannelDifference(*screen, byCairo), 2);
}

TEST_F(PreparedAhead, AClipOffTheStageHasNothingToMake) {
    ArrivingPage held;
    auto loose = held.clip;
    held.page->removeChild(loose.get());
    EXPECT_EQ(render::preparePicturesAhead(*loose, kStep), render::PictureState::Ready);
    EXPECT_FALSE(held.label->bitmapData());
}

}  // namespace
