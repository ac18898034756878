// The span routines that draw straight into an opaque screen must draw what Cairo
// draws (a transparent target still goes through Cairo alone): the same pixels
// inside, and edges that differ at most along the outlines.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int S = 200;

struct Frames {
    BitmapData direct{S, S, false}, cairo{S, S, true};
    explicit Frames(const Stage& stage) {
        render::renderStage(stage, direct);
        render::renderStage(stage, cairo);
    }
    int channelDifference(int x, int y) const {
        const std::uint32_t a = direct.getPixel32(x, y), b = cairo.getPixel32(x, y);
        int worst = 0;
        for (int sh = 0; sh < 24; sh += 8) worst = std::max(worst, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
        return worst;
    }
    int pixelsDifferingBeyond(int tolerance) const {
        int n = 0;
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) n += channelDifference(x, y) > tolerance;
        return n;
    }
};

// Nearest samples agree with Cairo's but where a pixel centre falls on a texel border.
void expectNearestSamplesAgree(const Frames& f, const IntRect& inside) {
    EXPECT_LE(f.pixelsDifferingBeyond(2), S * S / 50);
    int agreeing = 0;
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        for (int x = inside.x; x < inside.x + inside.width; ++x) agreeing += f.channelDifference(x, y) <= 2;
    EXPECT_GE(agreeing, inside.width * inside.height * 95 / 100);
}

const std::vector<Point> kQuad{{30, 190}, {190, 170}, {170, 10}, {50, 40}};  // a skewed clip

}  // namespace

TEST(DirectDraw, ClippedPicturesAtWholePixelsOverAnotherAreCopiedExactly) {
    Stage stage(S, S);
    stage.setBackgroundColor(0x204060);
    auto below = make<Bitmap>(pattern(S, S, 0x806040));
    auto above = make<Bitmap>(pattern(S - 20, S - 20, 0x405080));
    above->setPosition(10, 10);
    above->setClipPolygon(kQuad);
    stage.addChild(below);
    stage.addChild(above);
    const Frames f(stage);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(100, 100), f.cairo.getPixel32(100, 100), 0);  // inside the clip
    EXPECT_ARGB_NEAR(f.direct.getPixel32(5, 5), f.cairo.getPixel32(5, 5), 0);          // the picture below
    EXPECT_ARGB_NEAR(f.direct.getPixel32(100, 100), pattern(S - 20, S - 20, 0x405080)->getPixel32(90, 90), 0);
    // Only the clip's antialiased outline may differ, and only slightly.
    EXPECT_LE(f.pixelsDifferingBeyond(0), 4 * S);
    EXPECT_EQ(f.pixelsDifferingBeyond(40), 0);
}

TEST(DirectDraw, BackgroundShowsOnlyWhereNoOpaquePictureCovers) {
    Stage stage(S, S);
    stage.setBackgroundColor(0x00FF00);
    auto pic = make<Bitmap>(pattern(100, 200, 0x101010));
    stage.addChild(pic);
    const Frames f(stage);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(150, 100), 0xFF00FF00, 0);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(50, 100), pic->bitmapData()->getPixel32(50, 100), 0);
    EXPECT_EQ(f.pixelsDifferingBeyond(0), 0);
}

TEST(DirectDraw, TurnedPictureInMotionIsSampledLikeCairo) {
    Stage stage(S, S);
    auto pic = make<Bitmap>(pattern(120, 160, 0xA09070), true);
    pic->setPosition(60, 10);
    pic->setClipPolygon(kQuad);
    stage.addChild(pic);
    BitmapData warmUp(S, S, false);
    pic->setRotation(19);
    render::renderStage(stage, warmUp);
    pic->setRotation(20);  // it moved since the last frame: the cheap filter
    pic->setSmoothing(false);  // the reference samples the nearest pixel too
    expectNearestSamplesAgree(Frames(stage), {90, 80, 40, 40});
}

TEST(DirectDraw, PictureWithHolesInMotionIsLaidOverLikeCairo) {
    Stage stage(S, S);
    stage.setBackgroundColor(0x2050A0);
    const auto paper = pattern(80, 90, 0xA09070);
    auto holes = std::make_shared<BitmapData>(80, 90, true, 0);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 80; ++x) holes->setPixel32(x, y, paper->getPixel32(x, y));
    holes->fillRect({20, 25, 40, 30}, 0x00000000);  // clear: the stage shows through
    holes->fillRect({10, 65, 60, 12}, 0x80402010);  // translucent
    auto pic = make<Bitmap>(holes, true);
    pic->setPosition(20.3, 15.6);
    stage.addChild(pic);
    BitmapData warmUp(S, S, false);
    pic->setScaleX(1.7);
    pic->setScaleY(1.7);
    render::renderStage(stage, warmUp);
    pic->setScaleX(1.703);  // a slow zoom: it moved since the last frame, the cheap filter
    pic->setScaleY(1.703);
    pic->setSmoothing(false);  // the reference samples the nearest pixel too
    const Frames f(stage);
    expectNearestSamplesAgree(f, {30, 30, 115, 130});
    EXPECT_ARGB_NEAR(f.direct.getPixel32(20 + 40 * 1.7, 15 + 40 * 1.7), 0xFF2050A0u, 0);  // through the hole
}

// A translucent picture in motion (a sheet sliding off as it fades) is sampled and laid
// over at its opacity as Cairo lays it, holes and all.
TEST(DirectDraw, TranslucentPictureInMotionIsLaidOverLikeCairo) {
    for (const double alpha : {0.85, 0.5, 0.07}) {
        Stage stage(S, S);
        stage.setBackgroundColor(0x2050A0);
        auto under = make<Bitmap>(pattern(S, S, 0x806040));
        const auto paper = pattern(80, 90, 0xA09070);
        auto holes = std::make_shared<BitmapData>(80, 90, true, 0);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 80; ++x) holes->setPixel32(x, y, paper->getPixel32(x, y));
        holes->fillRect({20, 25, 40, 30}, 0x00000000);
        holes->fillRect({10, 65, 60, 12}, 0x80402010);
        auto pic = make<Bitmap>(holes, true);
        pic->setPosition(20.3, 15.6);
        pic->setAlpha(alpha);
        stage.addChild(under);
        stage.addChild(pic);
        pic->setSmoothing(false);  // the reference samples the nearest pixel too
        BitmapData warmUp(S, S, false);
        render::renderStage(stage, warmUp);
        pic->setPosition(21.3, 16.6);  // sliding: its samples fall on pixels as Cairo's do
        {
            const Frames f(stage);
            // Inside its outline (where only its edge pixels' coverage is mixed), every level.
            int differing = 0;
            for (int y = 18; y < 105; ++y)
                for (int x = 23; x < 100; ++x) differing += f.channelDifference(x, y) > 0;
            EXPECT_EQ(differing, 0) << alpha;
            EXPECT_LE(f.pixelsDifferingBeyond(0), 2 * (80 + 90) + 4) << alpha;  // the outline
            EXPECT_ARGB_NEAR(f.direct.getPixel32(50, 55), under->bitmapData()->getPixel32(50, 55), 0) << "through the hole";
        }
        render::renderStage(stage, warmUp);
        pic->setRotation(4);  // turning as well
        expectNearestSamplesAgree(Frames(stage), {40, 30, 60, 70});
    }
}

TEST(DirectDraw, PictureAtRestKeepsCairosFiltering) {
    Stage stage(S, S);
    auto pic = make<Bitmap>(pattern(120, 160, 0xA09070), true);
    pic->setPosition(60, 10);
    pic->setRotation(20);
    stage.addChild(pic);
    const Frames first(stage);
    const Frames still(stage);  // the same placement twice: at rest
    // At rest it is Cairo's drawing, copied: inside exactly; along the outline, where
    // the copy keeps the edge's coverage as alpha, the mix may round a level or two.
    for (const Frames* f : {&first, &still}) {
        EXPECT_EQ(f->pixelsDifferingBeyond(2), 0);
        EXPECT_LE(f->pixelsDifferingBeyond(0), 2 * (120 + 160));
        EXPECT_ARGB_NEAR(f->direct.getPixel32(100, 90), f->cairo.getPixel32(100, 90), 0);
    }
}

TEST(DirectDraw, DarkenGradientBandMatchesCairo) {
    Stage stage(S, S);
    stage.addChild(make<Bitmap>(pattern(S, S, 0xC0B0A0)));
    auto band = make<Shape>();
    band->graphics().beginGradientFill(GradientType::Linear, {{0xBBAAAA, 0, 0}, {0x353535, 1, 130}, {0x998888, 0, 255}},
                                       Matrix::gradientBox(300, 64, kPi / 2));
    band->graphics().drawRect(0, 0, 300, 64);
    band->setBlendMode(BlendMode::Darken);
    band->setRotation(-70);
    band->setPosition(40, 190);
    band->setClipPolygon(kQuad);
    stage.addChild(band);
    const Frames f(stage);
    EXPECT_LE(f.pixelsDifferingBeyond(2), 4 * S);  // the clip's outline
    EXPECT_EQ(f.pixelsDifferingBeyond(48), 0);
    // On the darkest line of the band, well inside the clip: near the stop's grey.
    const Point mid = band->localToGlobal({150, 130.5 / 255 * 64});
    const int x = int(mid.x), y = int(mid.y);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(x, y), f.cairo.getPixel32(x, y), 2);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(x, y), 0xFF353535, 8);
}

TEST(DirectDraw, CachedOpaqueContainerClippedAsTheRevealedPage) {
    Stage stage(S, S);
    auto page = make<Sprite>();
    auto back = make<Bitmap>(pattern(S, S, 0x405080), true);
    back->setScaleX(1.01);  // as in the squeezed book area: not at whole pixels
    page->addChild(back);
    page->setCacheAsBitmap(true);
    page->setClipPolygon(kQuad);
    stage.addChild(make<Bitmap>(pattern(S, S, 0x806040)));
    stage.addChild(page);
    const Frames f(stage);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(100, 100), f.cairo.getPixel32(100, 100), 0);
    EXPECT_LE(f.pixelsDifferingBeyond(0), 4 * S);
    EXPECT_EQ(f.pixelsDifferingBeyond(40), 0);
}

TEST(DirectDraw, PicturesEitherSideOfACairoDrawingKeepTheirOrder) {
    Stage stage(S, S);
    auto below = make<Bitmap>(pattern(S, S, 0x806040));
    auto square = make<Shape>();  // a plain fill: Cairo draws it, between the two pictures
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(20, 20, 100, 100);
    auto above = make<Bitmap>(pattern(60, 60, 0x405080));
    above->setPosition(80, 80);
    stage.addChild(below);
    stage.addChild(square);
    stage.addChild(above);
    const Frames f(stage);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(50, 50), 0xFFFF0000, 0);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(100, 100), above->bitmapData()->getPixel32(20, 20), 0);
    EXPECT_ARGB_NEAR(f.direct.getPixel32(150, 150), below->bitmapData()->getPixel32(150, 150), 0);
    EXPECT_EQ(f.pixelsDifferingBeyond(0), 0);
}

TEST(DirectDraw, BackgroundStaysUnderACairoDrawingMadeBeforeThePictures) {
    // The background is painted with the first pictures only when nothing comes
    // before them; here Cairo draws first, partly where no picture covers.
    for (const bool holeFirst : {false, true}) {
        Stage stage(S, S);
        stage.setBackgroundColor(0x00FF00);
        auto square = make<Shape>();
        square->graphics().beginFill(0xFF0000);
        square->graphics().drawRect(holeFirst ? 110 : 20, 20, 80, 160);
        auto pic = make<Bitmap>(pattern(100, S, 0x101010));
        stage.addChild(square);
        stage.addChild(pic);
        const Frames f(stage);
        EXPECT_ARGB_NEAR(f.direct.getPixel32(150, 100), holeFirst ? 0xFFFF0000 : 0xFF00FF00, 0);
        EXPECT_ARGB_NEAR(f.direct.getPixel32(50, 100), pic->bitmapData()->getPixel32(50, 100), 0);
        EXPECT_EQ(f.pixelsDifferingBeyond(0), 0) << holeFirst;
    }
}

// A picture fading at rest on the screen, whole or cut by a clip object (a fork's cover),
// is drawn by Cairo from its copy (of the part that shows, when cut) instead of filtered
// again at each step: what Cairo alone draws, within the copies' two levels; a held
// screen shows each step as a fresh frame does.
TEST(DirectDraw, APictureFadingAtRestIsDrawnFromItsCopyAsCairoDrawsIt) {
    enum class Cut { None, Polygon, Rect };
    struct Fading {
        Stage stage{S, S};
        BitmapPtr picture = make<Bitmap>(pattern(70, 64, 0x30A0C0), true);
        explicit Fading(Cut cut) {
            stage.setBackgroundColor(0x204060);
            stage.addChild(make<Bitmap>(pattern(S, S, 0x806040)));
            picture->setScaleX(3.1);
            picture->setScaleY(2.9);
            picture->setPosition(-5.5, 3.25);
            if (cut != Cut::None) {
                auto clip = make<Shape>();
                clip->graphics().beginFill(0x000000);
                if (cut == Cut::Rect) {
                    clip->graphics().drawRect(100, 120.4, 100, 79.6);
                } else {
                    clip->graphics().drawPolygon({{0, 120.4}, {100, 120.4}, {100, S}, {0, S}});
                }
                clip->graphics().endFill();
                picture->setClipObject(clip);
            }
            stage.addChild(picture);
        }
    };
    const std::vector<double> fades{0.004, 0.2, 0.5, 0.77, 1};
    for (const Cut cut : {Cut::None, Cut::Polygon, Cut::Rect}) {
        SCOPED_TRACE(cut == Cut::None ? "whole" : cut == Cut::Rect ? "a rectangle" : "a polygon");
        for (const double a : fades) {
            // At full opacity a whole picture is the span routines' own.
            if (cut == Cut::None && a == 1) continue;
            SCOPED_TRACE(testing::Message() << "at " << a);
            Fading f(cut);
            f.picture->setAlpha(a);
            forgetEarlierFrames();  // the copy made now is this picture's
            const std::size_t copiesBefore = render::scaledCopiesBytes();
            const Frames frames(f.stage);
            // Drawn from its copy, not filtered by Cairo; a cut one's copy holds the part that
            // shows (100 x 80 of 217 x 186 pixels), not the whole picture.
            EXPECT_GT(render::scaledCopiesBytes(), copiesBefore);
            if (cut != Cut::None) {
                EXPECT_LT(render::scaledCopiesBytes() - copiesBefore, std::size_t(110 * 90 * 4));
            }
            // The copy is Cairo's drawing of the picture there; Cairo still cuts and fades it.
            EXPECT_EQ(frames.pixelsDifferingBeyond(2), 0);
        }
        // The fade on a held screen, step after step, against fresh frames.
        Fading held(cut);
        auto screen = std::make_shared<BitmapData>(S, S, false);
        for (const double a : fades) {
            held.picture->setAlpha(a);
            render::renderStage(held.stage, *screen);
            Fading again(cut);
            again.picture->setAlpha(a);
            BitmapData fresh(S, S, false);
            render::renderStage(again.stage, fresh);
            EXPECT_EQ(differingPixels(*screen, fresh), 0) << "at " << a;
        }
    }
}

// A still picture under a cut that moves frame after frame: its part copies grow to
// hold what shows, and replace one another, never more than the whole picture's copy.
TEST(DirectDraw, PartCopiesOfAPictureUnderAMovingCutDoNotPileUp) {
    Stage stage(S, S);
    stage.addChild(make<Bitmap>(pattern(S, S, 0x806040)));
    auto picture = make<Bitmap>(pattern(70, 64, 0x30A0C0), true);
    picture->setScaleX(3.1);
    picture->setScaleY(2.9);
    picture->setPosition(-5.5, 3.25);
    picture->setAlpha(0.5);
    auto clip = make<Shape>();
    clip->graphics().beginFill(0x000000);
    clip->graphics().drawRect(0, 0, 60, 40);
    picture->setClipObject(clip);
    stage.addChild(picture);
    forgetEarlierFrames();
    const std::size_t before = render::scaledCopiesBytes();
    const std::size_t whole = std::size_t(217 + 3) * (186 + 3) * 4;  // the picture's copy, a pixel more each side
    auto screen = std::make_shared<BitmapData>(S, S, false);
    for (int k = 0; k < 40; ++k) {
        clip->setY(4 * k);
        render::renderStage(stage, *screen);
        EXPECT_LE(render::scaledCopiesBytes() - before, whole) << "frame " << k;
    }
    BitmapData fresh(S, S, true);
    render::renderStage(stage, fresh);  // Cairo alone
    EXPECT_LE(worstChannelDifference(*screen, fresh), 2);
}
