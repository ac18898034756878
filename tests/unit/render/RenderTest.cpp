// The tree drawn into pixels: placement through transforms, opacity, bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

// The shape covers x 10..20 and y 5..15. One probe lies inside it, one in the far corner of the
// stage, and one on column 20, the first column past its right edge. With a tolerance of 0, even a
// faint blend along that edge would fail.
TEST(RenderStage, BackgroundThenSolidRectangle) {
    Stage stage(40, 30);
    stage.setBackgroundColor(0x102030);
    auto s = make<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(10, 5, 10, 10);
    stage.addChild(s);
    BitmapData screen(40, 30, false);
    render::renderStage(stage, screen);
    EXPECT_ARGB_NEAR(screen.getPixel32(0, 0), 0xFF102030, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(15, 10), 0xFFFF0000, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(20, 10), 0xFF102030, 0);  // right edge is exclusive
}

TEST(RenderStage, ContainerTransformsCompose) {
    // A 10x10 square at (0,0) of a child scaled x2 inside a parent moved and turned 90°.
    Stage stage(100, 100);
    auto parent = make<Sprite>();
    // With y pointing down, the parent takes its point (x, y) to (60 - y, 20 + x). The child's
    // square is 20x20 in the parent after its scale, so its corner (20, 20) lands on (40, 40).
    parent->setPosition(60, 20);
    parent->setRotation(90);
    auto child = make<Shape>();
    child->setScale(2);
    child->graphics().beginFill(0x00FF00);
    child->graphics().drawRect(0, 0, 10, 10);
    parent->addChild(child);
    stage.addChild(parent);
    BitmapData screen(100, 100, false);
    render::renderStage(stage, screen);
    // Turned 90° clockwise about (60, 20): the square covers x 40..60, y 20..40.
    EXPECT_ARGB_NEAR(screen.getPixel32(50, 30), 0xFF00FF00, 0);
    // This pixel would be green if the turn were dropped, as the square would then cover x 60..80,
    // y 20..40. The next probe lies just above the turned square.
    EXPECT_ARGB_NEAR(screen.getPixel32(65, 30), 0xFF000000, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(50, 15), 0xFF000000, 0);
}

TEST(RenderStage, AlphaMultipliesDownTheTree) {
    Stage stage(20, 20);
    stage.setBackgroundColor(0x000000);
    auto outer = make<Sprite>();
    outer->setAlpha(0.5);
    auto inner = make<Shape>();
    inner->setAlpha(0.5);
    inner->graphics().beginFill(0xFFFFFF);
    inner->graphics().drawRect(0, 0, 20, 20);
    outer->addChild(inner);
    stage.addChild(outer);
    BitmapData screen(20, 20, false);
    render::renderStage(stage, screen);
    // 0.5 * 0.5 leaves a quarter of white over black: 255 * 0.25 = 63.75, about 0x40. The
    // tolerance of one level leaves room for rounding.
    EXPECT_ARGB_NEAR(screen.getPixel32(10, 10), 0xFF404040, 1);
}

TEST(RenderStage, BitmapPixelForPixelAndScaledWithoutSmoothing) {
    auto bmd = std::make_shared<BitmapData>(2, 2, true, 0);
    bmd->setPixel32(0, 0, 0xFFFF0000);
    bmd->setPixel32(1, 0, 0xFF00FF00);
    bmd->setPixel32(0, 1, 0xFF0000FF);
    bmd->setPixel32(1, 1, 0x80FFFFFF);
    Stage stage(20, 20);
    // No smoothing is asked for, unlike the bitmaps made with true as second argument. At a
    // whole-pixel position and scale 1, source pixel (1, 1) lands exactly on screen pixel (2, 2).
    auto a = make<Bitmap>(bmd);
    a->setPosition(1, 1);
    auto b = make<Bitmap>(bmd);
    b->setPosition(10, 10);
    b->setScale(4);
    stage.addChild(a);
    stage.addChild(b);
    BitmapData screen(20, 20, false);
    render::renderStage(stage, screen);
    EXPECT_ARGB_NEAR(screen.getPixel32(1, 1), 0xFFFF0000, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(2, 1), 0xFF00FF00, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(1, 2), 0xFF0000FF, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(2, 2), 0xFF808080, 1);  // half white over black
    // Scaled 4x, nearest: each source pixel is a 4x4 block with hard edges.
    EXPECT_ARGB_NEAR(screen.getPixel32(13, 13), 0xFFFF0000, 0);
    // Columns 13 and 14 lie on either side of a block edge: (13 - 10) / 4 is still within source
    // column 0, (14 - 10) / 4 is column 1. Any filtering would mix red and green here.
    EXPECT_ARGB_NEAR(screen.getPixel32(14, 13), 0xFF00FF00, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(13, 14), 0xFF0000FF, 0);
}

TEST(RenderStage, InvisibleAndTransparentObjectsDrawNothing) {
    Stage stage(10, 10);
    // Each white square covers the whole stage, so either one drawn by mistake would turn the
    // probe white.
    for (int i = 0; i < 2; ++i) {
        auto s = make<Shape>();
        s->graphics().beginFill(0xFFFFFF);
        s->graphics().drawRect(0, 0, 10, 10);
        if (i == 0) s->setVisible(false); else s->setAlpha(0);
        stage.addChild(s);
    }
    BitmapData screen(10, 10, false);
    render::renderStage(stage, screen);
    EXPECT_ARGB_NEAR(screen.getPixel32(5, 5), 0xFF000000, 0);
}

TEST(RenderStage, AFlatOrBrokenPlacementDoesNotStopTheRestOfTheFrame) {
    Stage stage(10, 10);
    auto flat = make<Shape>();
    flat->graphics().beginFill(0xFFFFFF);
    flat->graphics().drawRect(0, 0, 10, 10);
    flat->setScaleX(0);  // as a tween from nothing starts
    auto broken = make<Shape>();
    broken->graphics().beginFill(0xFFFFFF);
    broken->graphics().drawRect(0, 0, 10, 10);
    // A NaN position makes each x coordinate mapped through it NaN as well.
    broken->setX(std::nan(""));
    auto after = make<Shape>();
    after->graphics().beginGradientFill(GradientType::Linear, {{0xFF0000, 1, 0}}, Matrix::gradientBox(0, 10));
    after->graphics().drawRect(0, 0, 5, 10);  // a gradient box of no width paints nothing
    after->graphics().beginFill(0x00FF00);
    after->graphics().drawRect(5, 0, 5, 10);
    // The order matters: the flat and broken shapes come before the good one, so an error left
    // behind by either would show as a missing green half.
    stage.addChild(flat);
    stage.addChild(broken);
    stage.addChild(after);
    BitmapData screen(10, 10, false);
    render::renderStage(stage, screen);
    // Black here shows that neither white square nor the gradient painted anything.
    EXPECT_ARGB_NEAR(screen.getPixel32(2, 5), 0xFF000000, 0);
    EXPECT_ARGB_NEAR(screen.getPixel32(7, 5), 0xFF00FF00, 0);
}

// A small copy of the screen drawn once at its size looks like the full screen drawn
// and then shrunk: same background, same places, same colours, give or take the
// filtering along the edges.
TEST(RenderStage, ASmallCopyDrawnAtItsSizeMatchesTheShrunkScreen) {
    // At a tenth of the size the picture edges fall on whole pixels: the page covers x 0..20, the
    // badge x 26..34 and y 10..18, the half-white strip y 40..50.
    Stage stage(400, 600);
    stage.setBackgroundColor(0x3060A0);
    auto page = make<Bitmap>(std::make_shared<BitmapData>(200, 600, false, 0xFFC08040));
    auto badge = make<Bitmap>(std::make_shared<BitmapData>(80, 80, false, 0xFF20F020));
    badge->setPosition(260, 100);
    auto half = make<Bitmap>(std::make_shared<BitmapData>(400, 100, false, 0xFFFFFFFF));
    half->setAlpha(0.5);
    half->setPosition(0, 400);
    for (const auto& o : std::vector<DisplayObjectPtr>{page, badge, half}) stage.addChild(o);

    BitmapData screen(400, 600, false, 0xFF000000);
    render::renderStage(stage, screen);
    BitmapData shrunk(40, 60, false, 0xFF000000);
    // The reference is shrunk from a copy of the finished screen, with smoothing on; the two
    // pictures below are drawn from the tree itself.
    Bitmap screenBitmap(std::make_shared<BitmapData>(screen), true);
    render::drawInto(shrunk, screenBitmap, Matrix::scaling(0.1, 0.1));
    BitmapData small(40, 60, false, 0xFF000000);
    render::renderStageInto(stage, small, Matrix::scaling(0.1, 0.1));
    BitmapData quick(40, 60, false, 0xFF000000);
    render::renderStageSmall(stage, quick, Matrix::scaling(0.1, 0.1));

    for (const BitmapData* b : {&small, &quick}) {
    // Counts pixels with a colour channel more than 8 levels off. The page's edge alone is 60
    // pixels high, so moving it by one column would already exceed the limit of 40.
    int far = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t a = shrunk.getPixel32(x, y), c = b->getPixel32(x, y);
            int worst = 0;
            for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((c >> shift) & 255)));
            if (worst > 8) ++far;
        }
    // Only the pixels along the pictures' edges may differ by more than a little.
    EXPECT_LE(far, 40);
    // These points lie well inside the flat areas of page, background and badge, where filtering
    // has nothing to mix, so the colours must match exactly.
    EXPECT_EQ(b->getPixel32(5, 5) & 0xFFFFFF, 0xC08040u);
    EXPECT_EQ(b->getPixel32(35, 5) & 0xFFFFFF, 0x3060A0u);
    EXPECT_EQ(b->getPixel32(30, 14) & 0xFFFFFF, 0x20F020u);
    }
}
