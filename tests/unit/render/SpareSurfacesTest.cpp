// A cached picture is drawn into memory another picture gave back, as that one left
// it: drawn at once or band by band ahead of time, it must show nothing of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/SpareSurfaces.h"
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

