// Pictures made at the screen's resolution (text) lie on whole pixels when they fall on
// them one to one, on the screen's direct path and through Cairo alike; any other
// placement is drawn as before.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int S = 120;

// Text-like: coloured strokes on clear pixels, with soft edges.
BitmapDataPtr strokes() {
    auto b = std::make_shared<BitmapData>(80, 60, true, 0);
    const auto p = pattern(80, 60, 0x402010);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            if ((x / 3 + y / 5) % 3 == 0) b->setPixel32(x, y, p->getPixel32(x, y));
            else if ((x / 3 + y / 5) % 3 == 1 && x % 3 == 0) b->setPixel32(x, y, 0x80C0A060u);
        }
    return b;
}

// The picture in a container of scale `parentScale` at (x, y), made for twice its size.
struct Page {
    Stage stage{S, S};
    SpritePtr holder = make<Sprite>();
    BitmapPtr text;
    Page(const BitmapDataPtr& picture, bool snaps, double x, double y, double parentScale) {
        stage.setBackgroundColor(0x204060);
        stage.addChild(make<Bitmap>(pattern(S, S, 0x806040)));
        text = make<Bitmap>(picture, true);
        text->setPixelScale(2);
        text->setSnapsToPixels(snaps);
        holder->setPosition(x, y);
        holder->setScaleX(parentScale);
        holder->setScaleY(parentScale);
        holder->addChild(text);
        stage.addChild(holder);
    }
};

// The picture copied, pixel for pixel, at (x, y): what a snapped picture must show.
BitmapData laidAt(const BitmapDataPtr& picture, int x, int y) {
    Page plain(picture, false, x, y, 2);
    BitmapData out(S, S, true);
    render::renderStage(plain.stage, out);  // at whole pixels, Cairo copies it
    return out;
}

}  // namespace

TEST(PixelSnap, APictureAtTheScreensResolutionLiesOnTheNearestWholePixels) {
    const auto picture = strokes();
    struct Case {
        double x, y;
        int wantX, wantY;
    } cases[] = {{10.4, 20.7, 10, 21}, {-3.5, 7.49, -4, 7}, {30.51, 0.2, 31, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        forgetEarlierFrames();  // their copies would go during this frame
        Page page(picture, true, c.x, c.y, 2);
        const BitmapData want = laidAt(picture, c.wantX, c.wantY);
        BitmapData cairo(S, S, true);
        render::renderStage(page.stage, cairo);
        EXPECT_EQ(differingPixels(cairo, want), 0);
        const std::size_t copies = render::scaledCopiesBytes();
        BitmapData screen(S, S, false);
        render::renderStage(page.stage, screen);
        EXPECT_EQ(render::scaledCopiesBytes(), copies);  // laid as it is, no copy made
        EXPECT_EQ(differingPixels(screen, want), 0);
    }
}

TEST(PixelSnap, OtherPlacementsAndOtherPicturesAreFilteredAsBefore) {
    const auto picture = strokes();
    // Scaled on the screen (a parent of 1.5 shows it at 0.75), or not made for the screen.
    for (const auto& [snaps, parentScale] : {std::pair{true, 1.5}, std::pair{false, 2.0}}) {
        SCOPED_TRACE(parentScale);
        Page page(picture, snaps, 10.4, 20.7, parentScale);
        Page twin(picture, false, 10.4, 20.7, parentScale);
        BitmapData got(S, S, true), want(S, S, true);
        render::renderStage(page.stage, got);
        render::renderStage(twin.stage, want);
        EXPECT_EQ(differingPixels(got, want), 0);
        EXPECT_GT(differingPixels(got, laidAt(picture, 10, 21)), 0);
    }
}

TEST(PixelSnap, AMoveThatCrossesHalfAPixelRepaintsWhereThePictureLiesNow) {
    const auto picture = strokes();
    Page page(picture, true, 10.4, 20.7, 2);
    BitmapData screen(S, S, false);
    render::renderStage(page.stage, screen);
    for (double x : {10.45, 10.6, 10.49, 12.0}) {
        SCOPED_TRACE(x);
        page.holder->setX(x);
        render::renderStage(page.stage, screen);
        BitmapData fresh(S, S, false);
        Page again(picture, true, x, 20.7, 2);
        render::renderStage(again.stage, fresh);
        EXPECT_EQ(differingPixels(screen, fresh), 0);
        EXPECT_EQ(differingPixels(screen, laidAt(picture, int(std::lround(x)), 21)), 0);
    }
}
