// A picture cut by a clip object or a mask is drawn only where the cut lets it show:
// a full-screen picture fading in a corner repaints that corner, and every frame is
// the frame drawn afresh.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int S = 200;

// A resting page and, over its lower left corner, a cover as large as the screen,
// scaled, cut to the corner by a shape (a clip object, or a mask).
struct CoveredPage {
    Stage stage{S, S};
    BitmapPtr back = make<Bitmap>(pattern(134, 134, 0x806040), true);
    BitmapPtr cover = make<Bitmap>(pattern(120, 120, 0x2060A0), true);
    ShapePtr cut = make<Shape>();

    explicit CoveredPage(bool asMask) {
        stage.setBackgroundColor(0x204060);
        back->setScale(1.5);
        cover->setScale(S / 120.0);
        cut->graphics().beginFill(0x000000);
        cut->graphics().drawPolygon({{10, 130}, {90, 130}, {90, 190}, {10, 190}});
        cut->graphics().endFill();
        if (asMask) {
            cover->setMask(cut);
        } else {
            cover->setClipObject(cut);
        }
        stage.addChild(back);
        stage.addChild(cover);
    }
};

}  // namespace

TEST(CutPicture, AFadeInACutCornerRepaintsTheCornerAndMatchesAWholeRedraw) {
    for (const bool asMask : {false, true}) {
        SCOPED_TRACE(asMask ? "mask" : "clip object");
        CoveredPage page(asMask), again(asMask);
        auto screen = std::make_shared<BitmapData>(S, S, false);
        std::vector<BitmapData> held;
        for (int k = 0; k <= 5; ++k) {
            page.cover->setAlpha(0.2 + 0.15 * k);
            const render::ChangedRows rows = render::renderStage(page.stage, *screen);
            held.push_back(*screen);
            if (k == 0) continue;
            // The corner's rows, and a margin for the cut's edges.
            EXPECT_GE(rows.begin, 130 - 4) << "frame " << k;
            EXPECT_LE(rows.end, 190 + 4) << "frame " << k;
        }
        for (int k = 0; k <= 5; ++k) {
            again.cover->setAlpha(0.2 + 0.15 * k);
            BitmapData fresh(S, S, false);
            render::renderStage(again.stage, fresh);
            EXPECT_EQ(differingPixels(held[std::size_t(k)], fresh), 0) << "frame " << k;
        }
        // Outside the corner the cover shows nowhere; inside, it does.
        BitmapData bare(S, S, false);
        again.stage.removeChild(again.cover.get());
        render::renderStage(again.stage, bare);
        EXPECT_EQ(held.back().getPixel32(150, 40), bare.getPixel32(150, 40));
        EXPECT_EQ(held.back().getPixel32(120, 150), bare.getPixel32(120, 150));
        EXPECT_NE(held.back().getPixel32(50, 160), bare.getPixel32(50, 160));
    }
}

TEST(CutPicture, ACutPictureFirstSeenIsSampledNotCopiedWhole) {
    // A turning page's flap as a turn starts: turned, cut to a sliver.
    Stage stage(S, S);
    auto flap = make<Bitmap>(pattern(S, S, 0xA09070), true);
    flap->setRotation(30);
    flap->setPosition(150, -20);
    flap->setClipPolygon({{180, 200}, {200, 200}, {200, 170}});
    stage.addChild(flap);
    forgetEarlierFrames();  // copies left by earlier drawings go once their pictures are gone
    ASSERT_EQ(render::scaledCopiesBytes(), 0u);
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(stage, *screen);
    EXPECT_EQ(render::scaledCopiesBytes(), 0u);
    render::renderStage(stage, *screen);  // seen at rest: now worth a copy
    EXPECT_GT(render::scaledCopiesBytes(), 0u);
    BitmapData fresh(S, S, false);
    render::renderStage(stage, fresh);
    EXPECT_EQ(differingPixels(*screen, fresh), 0);
}
