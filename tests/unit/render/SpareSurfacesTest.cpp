// A cached picture is drawn into memory another picture gave back, as that one left
// it: drawn at once or band by band ahead of time, it must show nothing of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/SpareSurfaces.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int W = 600, H = 500;  // a few bands high, and large enough to be kept

// A screen-filling red picture, let go of once drawn.
void drawAndForgetARedPicture() {
    Stage stage{W, H};
    auto red = make<Shape>();
    red->graphics().beginFill(0xFF0000);
    red->graphics().drawRect(-50, -50, W + 100, H + 100);
    auto holder = make<Sprite>();
    holder->addChild(red);
    holder->setCacheAsBitmap(true);
    stage.addChild(holder);
    auto screen = std::make_shared<BitmapData>(W, H, false);
    render::renderStage(stage, *screen);
    stage.removeChildren();
    render::renderStage(stage, *screen);  // the frame after still held the picture
}

}  // namespace

TEST(SpareSurfaces, APictureInMemoryAnotherGaveBackShowsNothingOfIt) {
    const bool wasAhead = render::makeSparesAhead(false);  // only the red picture's memory to take
    for (const bool ahead : {false, true}) {
        drawAndForgetARedPicture();
        const std::size_t spare = render::spareSurfaceBytes();
        EXPECT_GT(spare, 0u);
        Stage stage{W, H};
        stage.setBackgroundColor(0x203040);
        auto outline = make<Shape>();  // its middle is clear: the red would show there
        outline->graphics().lineStyle(2, 0xFFFFFF);
        // The second time larger: only the red picture's memory fits it, not the first outline's.
        const double grow = ahead ? 40 : 0;
        outline->graphics().drawRect(-grow, -grow, W + 2 * grow, H + 2 * grow);
        auto holder = make<Sprite>();
        holder->addChild(outline);
        stage.addChild(holder);
        if (ahead) {
            holder->setKeepsCachedPicture(true);
            for (int i = 0; i < 20 && render::preparePicture(*holder) != render::PictureState::Ready; ++i) {
            }
            EXPECT_TRUE(render::pictureHolds(*holder));
        }
        holder->setCacheAsBitmap(true);
        auto screen = std::make_shared<BitmapData>(W, H, false);
        render::renderStage(stage, *screen);
        EXPECT_LT(render::spareSurfaceBytes(), spare) << "the red picture's memory was taken";
        holder->setCacheAsBitmap(false);
        holder->setKeepsCachedPicture(false);
        BitmapData cairo(W, H, true);
        render::renderStage(stage, cairo);
        EXPECT_LE(worstChannelDifference(*screen, cairo), 2) << (ahead ? "drawn ahead" : "drawn at once");
    }
    render::makeSparesAhead(wasAhead);
}

// A resting picture drawn first into a band leaves only what its opaque part does not
// cover to clear: beside it and beyond its rows, nothing of the red shows either.
TEST(SpareSurfaces, APictureDrawnFirstOverMemoryAnotherGaveBackLeavesNothingOfItBeside) {
    const bool wasAhead = render::makeSparesAhead(false);
    drawAndForgetARedPicture();
    const std::size_t spare = render::spareSurfaceBytes();
    Stage stage{W, H};
    stage.setBackgroundColor(0x203040);
    auto paper = make<Bitmap>(pattern(300, 250, 0x806040), true);  // opaque, scaled: laid from its copy
    paper->setPosition(20.5, 30.25);
    paper->setScaleX(1.5);
    paper->setScaleY(1.5);
    auto corner = make<Shape>();  // the picture reaches beyond the paper
    corner->graphics().beginFill(0xFFFFFF);
    corner->graphics().drawRect(W + 20, H + 20, 10, 10);
    auto holder = make<Sprite>();
    holder->addChild(paper);
    holder->addChild(corner);
    stage.addChild(holder);
    holder->setCacheAsBitmap(true);
    auto screen = std::make_shared<BitmapData>(W, H, false);
    render::renderStage(stage, *screen);
    EXPECT_LT(render::spareSurfaceBytes(), spare) << "the red picture's memory was taken";
    holder->setCacheAsBitmap(false);
    BitmapData cairo(W, H, true);
    render::renderStage(stage, cairo);
    EXPECT_LE(worstChannelDifference(*screen, cairo), 2);
    render::makeSparesAhead(wasAhead);
}
