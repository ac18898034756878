// The three pages read by torchlight, in a running book.
#include <gtest/gtest.h>

#include "pages/FlashlightPage.h"
#include "unit/choice/ForkWorld.h"

namespace {

// Brightest channel of the screen at a point.
int brightness(const rt::BitmapData& shot, int x, int y) {
    const std::uint32_t p = shot.getPixel32(x, y);
    return std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
}

TEST(FlashlightPages, BlackUntilStartedThenLitAtTheCentreAndBlackAgainWhenStopped) {
    gwtest::ForkWorld w(540, 960);
    for (int pageNum : {18, 20, 33}) {
        SCOPED_TRACE("page " + std::to_string(pageNum));
        w.shell().unloadLoadedPage(0);
        w.shell().loadLoadedPage(0, pageNum);
        auto& page = dynamic_cast<pages::FlashlightPage&>(w.page(pageNum));
        page.setVisible(true);
        w.settle();
        EXPECT_EQ(page.linterna, nullptr);
        rt::BitmapData dark = w.screen();
        for (int y : {5, 200, 480, 955})
            for (int x : {5, 270, 535}) EXPECT_EQ(brightness(dark, x, y), 0) << x << "," << y;

        page.playPage(true, true);
        w.seconds(0.2);
        ASSERT_NE(page.linterna, nullptr);
        EXPECT_EQ(page.linterna->ovalo->x(), 270);
        EXPECT_EQ(page.linterna->ovalo->y(), 480);
        rt::BitmapData lit = w.screen();
        // The faint light shows the parchment at the centre and nothing far from it.
        EXPECT_GT(brightness(lit, 270, 480), 20);
        EXPECT_LT(brightness(lit, 270, 480), 80);
        EXPECT_LT(brightness(lit, 3, 3), 8);

        // A finger down brightens it; moves steer it.
        w.stage().touchDown(220, 300);
        w.stage().touchMove(220, 300);
        w.seconds(0.6);
        EXPECT_NEAR(page.linterna->ovalo->x(), 220, 1);
        EXPECT_GT(brightness(w.screen(), 220, 300), 150);
        w.stage().touchUp(220, 300);

        // Started again: a fresh light at the centre.
        const orv::Linterna* before = page.linterna.get();
        page.playPage(true, false);
        ASSERT_NE(page.linterna, nullptr);
        EXPECT_NE(page.linterna.get(), before);
        EXPECT_EQ(page.linterna->ovalo->x(), 270);
        EXPECT_EQ(page.linterna->alphaBase, orv::Linterna::DIM_STRENGTH);

        page.playPage(false);
        EXPECT_EQ(page.linterna, nullptr);
        EXPECT_TRUE(page.cortina->visible());
        EXPECT_EQ(brightness(w.screen(), 270, 480), 0);
    }
}

}  // namespace
