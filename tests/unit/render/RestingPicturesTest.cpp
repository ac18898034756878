// Pictures at rest that are scaled, turned or placed at a fraction of a pixel are
// drawn once at that placement and then copied; a frame in which only something
// small moves over them repaints only around it. Both must draw what Cairo draws
// for the whole frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/BitmapCache.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int S = 200;

// A page's resting pictures: an opaque background scaled up to the screen, a frame
// with a clear middle scaled the same way, a picture with holes at a fraction of a
// pixel, a small turned one; and a dot drawn by Cairo that moves over them.
struct RestingPage {
    Stage stage{S, S};
    BitmapPtr back = make<Bitmap>(pattern(134, 134, 0x806040), true);
    BitmapPtr frame = make<Bitmap>(framePicture(), true);
    BitmapPtr text = make<Bitmap>(framePicture(), true);
    BitmapPtr badge = make<Bitmap>(pattern(30, 40, 0x10A0F0), true);
    ShapePtr dot = make<Shape>();

    static BitmapDataPtr framePicture() {
        auto b = std::make_shared<BitmapData>(134, 134, true, 0);
        const auto p = pattern(134, 134, 0x302010);
        for (int y = 0; y < 134; ++y)
            for (int x = 0; x < 134; ++x) {
                const int edge = std::min({x, y, 133 - x, 133 - y});
                if (edge < 12) b->setPixel32(x, y, edge < 8 ? p->getPixel32(x, y) : 0x80402010u);
            }
        return b;
    }

    RestingPage() {
        stage.setBackgroundColor(0x204060);
        back->setScaleX(1.5);
        back->setScaleY(1.5);
        frame->setScaleX(1.5);
        frame->setScaleY(1.5);
        text->setPosition(10.4, 20.7);
        badge->setPosition(120, 30);
        badge->setRotation(17);
        dot->graphics().beginFill(0xFFEE00);
        dot->graphics().drawCircle(0, 0, 9);
        for (const auto& o : std::vector<DisplayObjectPtr>{back, text, badge, dot, frame}) stage.addChild(o);
    }
};

// Each pixel of the screen against the whole frame drawn by Cairo alone (into a
// transparent target). The copies are Cairo's own drawing laid over at 8 bits: where
// they are not opaque (their antialiased edges, whose coverage is kept as alpha, and
// their translucent pixels) the mix may round a level or two differently.
int worstAgainstCairo(const Stage& stage, const BitmapData& screen) {
    BitmapData cairo(S, S, true);
    render::renderStage(stage, cairo);
    return worstChannelDifference(screen, cairo);
}

}  // namespace

TEST(RestingPictures, ScaledShiftedAndTurnedPicturesAreCopiesOfCairosDrawing) {
    RestingPage page;
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(page.stage, *screen);
    EXPECT_GT(render::scaledCopiesBytes(), 0u);  // drawn from copies, not by Cairo
    EXPECT_LE(worstAgainstCairo(page.stage, *screen), 2);
    render::renderStage(page.stage, *screen);  // the second frame copies what the first made
    EXPECT_LE(worstAgainstCairo(page.stage, *screen), 2);
}

// A page's own picture (a cached container) paints its pictures at rest from the copies
// the screen draws them from, and shows what Cairo draws of the same pictures uncached;
// a picture moving inside it is drawn by Cairo, with no copy made for each place.
TEST(RestingPictures, APagesPicturePaintsItsPicturesAtRestFromTheirCopies) {
    RestingPage page, plain;
    auto holder = make<Sprite>();
    for (const auto& o : std::vector<DisplayObjectPtr>{page.back, page.text, page.badge, page.frame}) holder->addChild(o);
    page.stage.addChild(holder);
    holder->setCacheAsBitmap(true);
    page.dot->setVisible(false);
    plain.dot->setVisible(false);
    const auto againstPlain = [&](const BitmapData& screen) {
        BitmapData cairo(S, S, true);
        render::renderStage(plain.stage, cairo);
        return worstChannelDifference(screen, cairo);
    };
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(plain.stage, *screen);  // copies of earlier tests' pictures go
    const std::size_t before = render::scaledCopiesBytes();
    render::renderStage(page.stage, *screen);
    const std::size_t copied = render::scaledCopiesBytes();
    EXPECT_GT(copied, before);
    EXPECT_LE(againstPlain(*screen), 2);
    for (int k = 1; k <= 3; ++k) {
        for (auto* badge : {page.badge.get(), plain.badge.get()}) {
            badge->setRotation(17 + 5 * k);
            badge->setPosition(120 + 0.3 * k, 30);
        }
        render::renderStage(page.stage, *screen);
        EXPECT_EQ(render::scaledCopiesBytes(), copied) << "frame " << k;
        EXPECT_LE(againstPlain(*screen), 2) << "frame " << k;
    }
}

// Translucent pictures at rest in a page's picture (a sheet caught by the touch as its
// fade begins, a veil of fog) are laid from their copies at their opacity, as on the
// screen: filtered once, not in every band, and what Cairo draws of the page uncached.
TEST(RestingPictures, APagesPictureLaysItsTranslucentPicturesFromTheirCopies) {
    forgetEarlierFrames();
    ASSERT_EQ(render::scaledCopiesBytes(), 0u);
    struct Veiled {
        Stage stage{S, S};
        SpritePtr page = make<Sprite>();
        BitmapPtr sheet = make<Bitmap>(pattern(60, 120, 0xC0B090), true);
        BitmapPtr veil = make<Bitmap>(RestingPage::framePicture(), true);
        ShapePtr dot = make<Shape>();
        Veiled() {
            stage.setBackgroundColor(0x204060);
            sheet->setScaleX(1.5);
            sheet->setScaleY(1.45);
            sheet->setRotation(4);
            sheet->setPosition(60.3, 10.6);  // down across the band's edge
            sheet->setAlpha(0.999);
            veil->setScaleX(1.5);
            veil->setScaleY(1.5);
            veil->setAlpha(0.6);
            dot->graphics().beginFill(0xFFEE00);
            dot->graphics().drawCircle(0, 0, 9);
            dot->setPosition(20, 170);
            for (const auto& o : std::vector<DisplayObjectPtr>{sheet, veil, dot}) page->addChild(o);
            stage.addChild(page);
        }
    };
    ASSERT_GT(120 * 1.45 + 10, render::kPictureBandRows);
    Veiled cached, plain;
    cached.page->setCacheAsBitmap(true);
    const auto againstPlain = [&](const BitmapData& screen) {
        BitmapData cairo(S, S, true);
        render::renderStage(plain.stage, cairo);  // nothing copied: Cairo alone
        return worstChannelDifference(screen, cairo);
    };
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(cached.stage, *screen);
    const std::size_t copied = render::scaledCopiesBytes();
    EXPECT_GT(copied, 0u);
    EXPECT_LE(againstPlain(*screen), 2);
    // The dot moves in the lower band: that band is drawn again from the same copies.
    for (int k = 1; k <= 2; ++k) {
        cached.dot->setX(20 + 30 * k);
        plain.dot->setX(20 + 30 * k);
        render::renderStage(cached.stage, *screen);
        EXPECT_EQ(render::scaledCopiesBytes(), copied) << "frame " << k;
        EXPECT_LE(againstPlain(*screen), 2) << "frame " << k;
    }
}

// Laid into a page's picture band by band, each copy gives exactly what Cairo's OVER
// of the same copy gives: translucent pixels mixed, clear ones passed over, the opaque
// box copied.
TEST(RestingPictures, APagesPictureHoldsItsCopiesAsCairoLaysThemOver) {
    forgetEarlierFrames();  // placements of earlier tests' pictures, at addresses reused
    RestingPage page;
    auto holder = make<Sprite>();
    const std::vector<BitmapPtr> pictures{page.back, page.text, page.badge, page.frame};
    for (const auto& o : pictures) holder->addChild(o);
    page.stage.addChild(holder);
    holder->setCacheAsBitmap(true);
    page.dot->setVisible(false);
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(page.stage, *screen);
    const auto& cache = *std::static_pointer_cast<render::BitmapCache>(holder->renderCache());
    cairo_surface_t* held = cache.surface();
    ASSERT_NE(held, nullptr);
    const int w = cairo_image_surface_get_width(held), h = cairo_image_surface_get_height(held);
    ASSERT_GT(h, render::kPictureBandRows);  // more than one band
    cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(expected);
    for (const auto& p : pictures) {
        const Matrix m = Matrix::translation(-cache.boxX(), -cache.boxY()).after(p->localMatrix());
        const auto copy = render::scaledCopy(p->bitmapData(), p->smoothing(), m);
        ASSERT_TRUE(copy.has_value());
        cairo_set_source_surface(cr, copy->surface, copy->x, copy->y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(expected);
    int differing = 0, worst = 0;
    const auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(held));
    const auto* b = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(expected));
    const int sa = cairo_image_surface_get_stride(held) / 4, sb = cairo_image_surface_get_stride(expected) / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t pa = a[y * sa + x], pb = b[y * sb + x];
            if (pa == pb) continue;
            ++differing;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((pa >> shift) & 255) - int((pb >> shift) & 255)));
        }
    cairo_surface_destroy(expected);
    EXPECT_EQ(differing, 0) << "worst channel " << worst;
}

TEST(RestingPictures, OnlyTheMovingPartIsRepaintedAndTheFrameMatchesAWholeRedraw) {
    auto place = [](RestingPage& page, int k) { page.dot->setPosition(60 + 7.3 * k, 60 + 11.1 * k); };
    // Frame after frame on one held screen; then each frame again on a fresh screen
    // (a frame drawn elsewhere makes the held screen's next frame a whole one). Both
    // pages live to the end, so no object of the second takes the place of one of the first.
    RestingPage page, again;
    auto screen = std::make_shared<BitmapData>(S, S, false);
    std::vector<BitmapData> held;
    for (int k = 0; k <= 6; ++k) {
        place(page, k);
        const render::ChangedRows rows = render::renderStage(page.stage, *screen);
        held.push_back(*screen);
        if (k == 0) continue;
        // The dot's rows now and a frame ago (radius 9, and a margin for its edges).
        const double y = 60 + 11.1 * k;
        EXPECT_GE(rows.begin, int(y - 11.1 - 12)) << "frame " << k;
        EXPECT_LE(rows.end, int(y + 12)) << "frame " << k;
    }
    EXPECT_TRUE(render::renderStage(page.stage, *screen).empty());  // nothing moved: nothing painted
    for (int k = 0; k <= 6; ++k) {
        place(again, k);
        auto fresh = std::make_shared<BitmapData>(S, S, false);
        render::renderStage(again.stage, *fresh);
        EXPECT_EQ(differingPixels(held[std::size_t(k)], *fresh), 0) << "frame " << k;
    }
}

TEST(RestingPictures, ChangedPixelsOrPlacementMakeANewCopy) {
    RestingPage page;
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(page.stage, *screen);
    page.back->bitmapData()->fillRect({20, 20, 30, 30}, 0xFF00FF00);
    render::renderStage(page.stage, *screen);
    EXPECT_LE(worstAgainstCairo(page.stage, *screen), 2);
    page.frame->setScaleX(1.25);  // a new size
    render::renderStage(page.stage, *screen);
    render::renderStage(page.stage, *screen);  // at rest again
    EXPECT_LE(worstAgainstCairo(page.stage, *screen), 2);
}

TEST(RestingPictures, CopiesNotDrawnAreKeptWhileTheirPictureLivesUnchangedAndWithinTheBudget) {
    {
        RestingPage page;
        auto screen = std::make_shared<BitmapData>(S, S, false);
        render::renderStage(page.stage, *screen);
        const std::size_t held = render::scaledCopiesBytes();
        const auto backCopy = [&] { return render::scaledCopy(page.back->bitmapData(), true, Matrix::scaling(1.5, 1.5)); };
        const std::uint64_t made = backCopy()->generation;
        ASSERT_EQ(render::scaledCopiesBytes(), held);  // the copy the screen drew
        // A page drawn from elsewhere for a while (its kept picture, or another page).
        for (const auto& o : std::vector<DisplayObjectPtr>{page.back, page.frame, page.badge, page.text})
            page.stage.removeChild(o.get());
        for (int k = 0; k < 5; ++k) render::renderStage(page.stage, *screen);
        EXPECT_EQ(render::scaledCopiesBytes(), held);
        // Drawn again: the same copies, and the frame a fresh screen draws.
        page.stage.addChildAt(page.back, 0);
        page.stage.addChildAt(page.text, 1);
        page.stage.addChildAt(page.badge, 2);
        page.stage.addChild(page.frame);
        render::renderStage(page.stage, *screen);
        EXPECT_EQ(render::scaledCopiesBytes(), held);
        EXPECT_EQ(backCopy()->generation, made);
        RestingPage again;
        BitmapData fresh(S, S, false);
        render::renderStage(again.stage, fresh);
        EXPECT_EQ(differingPixels(*screen, fresh), 0);
        // An idle copy of a picture whose pixels changed is of no more use.
        page.stage.removeChild(page.back.get());
        render::renderStage(page.stage, *screen);
        render::renderStage(page.stage, *screen);
        const std::size_t withBack = render::scaledCopiesBytes();
        page.back->bitmapData()->fillRect({0, 0, 4, 4}, 0xFF00FF00);
        render::renderStage(page.stage, *screen);
        EXPECT_LT(render::scaledCopiesBytes(), withBack);
    }
    {
        Stage empty(S, S);
        BitmapData blank(S, S, false);
        render::renderStage(empty, blank);
        EXPECT_EQ(render::scaledCopiesBytes(), 0u);  // the pictures are gone
    }
    {
        // Pictures drawn one at a time, each zoomed to a large copy, the first of them
        // drawn again after a pause (as pages share a background): the idle copies stay
        // within their budget, and the first is kept though it is the least recent.
        Stage stage(S, S);
        std::vector<BitmapPtr> pictures;
        for (int i = 0; i < 16; ++i) {
            pictures.push_back(make<Bitmap>(pattern(100, 100, 0x101010u * unsigned(i + 1)), true));
            pictures.back()->setScaleX(10.5);
            pictures.back()->setScaleY(10.5);
        }
        auto screen = std::make_shared<BitmapData>(S, S, false);
        const auto show = [&](const BitmapPtr& p) {
            stage.addChild(p);
            render::renderStage(stage, *screen);
            stage.removeChild(p.get());
            render::renderStage(stage, *screen);
            render::renderStage(stage, *screen);
        };
        show(pictures[0]);
        show(pictures[0]);
        const std::uint64_t shared = render::scaledCopy(pictures[0]->bitmapData(), true, Matrix::scaling(10.5, 10.5))->generation;
        for (int i = 1; i < 16; ++i) {
            show(pictures[std::size_t(i)]);
            EXPECT_LE(render::scaledCopiesBytes(), render::kIdleScaledCopiesBudget) << "picture " << i;
        }
        EXPECT_EQ(render::scaledCopy(pictures[0]->bitmapData(), true, Matrix::scaling(10.5, 10.5))->generation, shared);
    }
    // Zoomed far beyond the screen: a copy would outgrow the budget, so Cairo draws it.
    RestingPage page;
    page.back->setScaleX(40);
    page.back->setScaleY(40);
    page.back->setPosition(-3000, -3000);
    auto screen = std::make_shared<BitmapData>(S, S, false);
    render::renderStage(page.stage, *screen);
    EXPECT_LE(render::scaledCopiesBytes(), render::kScaledCopiesBudget);
    EXPECT_LE(worstAgainstCairo(page.stage, *screen), 2);
}

// A frame over the whole screen (a picture with a clear middle, scaled onto whole pixels)
// leaves its copy's middle clear without drawing it: scaled up, down or mirrored, it draws
// what Cairo draws, the soft inner edge of its border included; at a fraction of a pixel
// (edges Cairo blends) it is drawn whole, as before.
TEST(RestingPictures, AFramesCopyDrawsItsBorderAsCairoDoesAroundItsClearMiddle) {
    constexpr int PW = 160, PH = 200, SW = 300, SH = 360;
    auto frame = std::make_shared<BitmapData>(PW, PH, true, 0);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x) {
            const int inset = std::min({x, y, PW - 1 - x, PH - 1 - y});
            if (inset >= 14) continue;
            const std::uint32_t rgb = (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) >> 8 & 0xFFFFFF;
            frame->setPixel32(x, y, (inset > 10 ? 0x60000000u : 0xFF000000u) | rgb);  // a soft inner edge
        }
    struct Case {
        double sx, sy, x, y;
    } cases[] = {{1.5, 1.5, 0, 0}, {1.8, 1.75, 6, 5}, {0.5, 0.6, 20, 30}, {-1.5, 1.5, 270, 10}, {1.7433, 1.7455, 3.3, 4.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.sx << " x " << c.sy);
        forgetEarlierFrames();
        Stage stage{SW, SH};
        stage.addChild(make<Bitmap>(pattern(SW, SH, 0x806040)));
        auto shown = make<Bitmap>(frame, true);
        shown->setScaleX(c.sx);
        shown->setScaleY(c.sy);
        shown->setPosition(c.x, c.y);
        stage.addChild(shown);
        BitmapData screen(SW, SH, false), cairo(SW, SH, true);
        render::renderStage(stage, screen);
        EXPECT_GT(render::scaledCopiesBytes(), 0u);
        render::renderStage(stage, cairo);
        EXPECT_LE(worstChannelDifference(screen, cairo), 2);
    }
}
