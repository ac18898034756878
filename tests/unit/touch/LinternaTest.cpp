// The torch on a small stage: a white layer revealed through the oval, strengths eased
// on the tween clock, the flicker on the timer clock.
#include <gtest/gtest.h>

#include "orv/Linterna.h"
#include "runtime/render/Render.h"
#include "runtime/tween/Random.h"
#include "runtime/tween/Timer.h"
#include "runtime/tween/Tweener.h"

namespace {

class LinternaTest : public ::testing::Test {
protected:
    static constexpr int W = 200, H = 300;
    void SetUp() override {
        rt::setTweens(&tweener);
        stage.addChild(container);
        // Takes touches everywhere, as a page does, also where the masked layer is hidden.
        container->graphics().beginFill(0, 0);
        container->graphics().drawRect(0, 0, W, H);
        container->graphics().endFill();
        layer->graphics().beginFill(0xFFFFFF);
        layer->graphics().drawRect(0, 0, W, H);
        layer->graphics().endFill();
        container->addChild(layer);
    }
    void TearDown() override {
        light.reset();
        rt::setTweens(nullptr);
    }
    // radio 100 on a book squeezed to half its width: 200 wide on screen, 100 high.
    orv::Linterna& make(double tilt) {
        light = std::make_unique<orv::Linterna>(100, container.get(), layer, 0.5, &stage, 0, tilt);
        return *light;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i) {
            tweener.advance(1.0 / 30);
            rt::advanceTimers(1.0 / 30);
        }
    }
    // Red channel of the screen at a point: how much of the white layer shows there.
    int shown(int x, int y) {
        rt::BitmapData shot(W, H, false, 0xFF000000);
        rt::render::renderStage(stage, shot);
        return static_cast<int>((shot.getPixel32(x, y) >> 16) & 0xFF);
    }

    rt::Tweener tweener;
    rt::Stage stage{W, H};
    rt::SpritePtr container = rt::make<rt::Sprite>();
    rt::SpritePtr layer = rt::make<rt::Sprite>();
    std::unique_ptr<orv::Linterna> light;
};

TEST_F(LinternaTest, ASteadyLightIsUnseenUntilAFingerIsDownThenEasesBothWays) {
    auto& l = make(0);
    l.setXY(100, 150);
    l.start();
    EXPECT_EQ(shown(100, 150), 0);
    stage.touchDown(100, 150);
    seconds(0.25);
    const double half = l.ovalo->alpha();
    EXPECT_GT(half, 0.5);  // eased out: past half way at half time
    EXPECT_LT(half, 1);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(l.ovalo->alpha(), 1);
    EXPECT_DOUBLE_EQ(l.alphaBase, orv::Linterna::DIM_STRENGTH);  // only the opacity moves without flicker
    stage.touchUp(100, 150);
    seconds(0.55);
    EXPECT_DOUBLE_EQ(l.ovalo->alpha(), orv::Linterna::DIM_STRENGTH);
}

TEST_F(LinternaTest, TheLayerShowsFullyAtTheCentreFaintlyTowardTheRimAndNotOutside) {
    auto& l = make(0);
    l.setXY(100, 150);
    l.start();
    stage.touchDown(10, 10);
    seconds(0.6);
    EXPECT_GE(shown(100, 150), 250);
    // 100/255 of the way out the gradient is at 30 %; the oval is 200 wide, 100 high.
    EXPECT_NEAR(shown(100 + static_cast<int>(100 * 100 / 255.0), 150), 0.3 * 255, 12);
    EXPECT_NEAR(shown(100, 150 + static_cast<int>(50 * 100 / 255.0)), 0.3 * 255, 12);
    EXPECT_LE(shown(100, 199), 8);  // at the rim
    EXPECT_EQ(shown(100, 250), 0);  // outside
    EXPECT_EQ(shown(100, 10), 0);
}

TEST_F(LinternaTest, MovesOverTheContainerSteerItDownsAndUpsOnlyChangeItsStrength) {
    auto& l = make(0);
    l.setXY(100, 150);
    l.start();
    stage.touchDown(30, 40);
    stage.touchUp(30, 40);
    EXPECT_EQ(l.ovalo->x(), 100);
    EXPECT_EQ(l.ovalo->y(), 150);
    stage.touchMove(30, 40);
    EXPECT_EQ(l.ovalo->x(), 30);
    EXPECT_EQ(l.ovalo->y(), 40);

    // Something over the container takes the move: the light stays.
    auto over = rt::make<rt::Sprite>();
    over->graphics().beginFill(0, 0);
    over->graphics().drawRect(150, 0, 50, H);
    stage.addChild(over);
    stage.touchMove(170, 60);
    EXPECT_EQ(l.ovalo->x(), 30);
    // But downs and ups count anywhere on the screen.
    stage.touchDown(170, 60);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(l.ovalo->alpha(), 1);

    l.stop();
    stage.touchMove(50, 50);
    EXPECT_EQ(l.ovalo->x(), 30);
}

TEST_F(LinternaTest, TheFlickerWaversUnderTheBaseStrengthAndResumesAfterAStop) {
    rt::random().reseed(7);
    auto& l = make(0.1);
    l.start();
    EXPECT_EQ(l.ovalo->alpha(), 0);  // until the first tick
    double low = 1, high = 0;
    for (int i = 0; i < 60; ++i) {
        seconds(0.1);
        low = std::min(low, l.ovalo->alpha());
        high = std::max(high, l.ovalo->alpha());
    }
    EXPECT_GE(low, 0.9 * 0.2 - 1e-12);
    EXPECT_LE(high, 0.2 + 1e-12);
    EXPECT_GT(high - low, 0.01);  // it does waver

    stage.touchDown(100, 150);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(l.alphaBase, 1);
    EXPECT_GE(l.ovalo->alpha(), 0.9);

    l.stop();
    const double frozen = l.ovalo->alpha();
    seconds(1);
    EXPECT_EQ(l.ovalo->alpha(), frozen);
    l.start();
    stage.touchUp(100, 150);
    seconds(0.55);
    EXPECT_DOUBLE_EQ(l.alphaBase, 0.2);
    EXPECT_NE(l.ovalo->alpha(), frozen);
    EXPECT_LE(l.ovalo->alpha(), 0.2 + 1e-12);
}

TEST_F(LinternaTest, UnloadTakesTheOvalAwayAndLeavesTheLayerUnmasked) {
    auto& l = make(0.1);
    l.start();
    ASSERT_EQ(layer->mask(), l.ovalo);
    EXPECT_EQ(container->numChildren(), 2);
    l.unload();
    EXPECT_EQ(l.ovalo, nullptr);
    EXPECT_EQ(layer->mask(), nullptr);
    EXPECT_EQ(container->numChildren(), 1);
    stage.touchDown(100, 150);  // nothing armed is left behind
    seconds(0.6);
    EXPECT_FALSE(tweener.pending());
}

}  // namespace
