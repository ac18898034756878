// A cached picture drawn ahead of time, a band of rows at a time, must be the very
// picture drawn at once when the cache is turned on, and must never be shown once
// the content it was drawn from has changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int W = 120, H = 400;  // a few bands high

// A page as the reader's are built: inside a squeezed, shifted book area, a
// background scaled to the screen, shapes, a picture at whole pixels and a cached
// part clipped in screen coordinates.
struct Page {
    Stage stage{W, H};
    SpritePtr book = make<Sprite>();
    SpritePtr page = make<Sprite>();
    BitmapPtr background = make<Bitmap>(pattern(60, 77, 0x604020), true);  // scaled by no round factor
    ShapePtr band = make<Shape>();
    ShapePtr disc = make<Shape>();
    BitmapDataPtr spotPixels = pattern(16, 16, 0x20A0E0);
    BitmapPtr spot = make<Bitmap>(spotPixels);
    SpritePtr part = make<Sprite>();
    ShapePtr partShape = make<Shape>();
    BitmapPtr cover = make<Bitmap>(pattern(300, 400, 0x406080), true);  // shrunk, cut by a shape
    ShapePtr coverCut = make<Shape>();
    ShapePtr spotMask = make<Shape>();  // outside the tree, like the cut

    Page() {
        stage.setBackgroundColor(0x102030);
        book->setScaleX(0.8);
        book->setX(12);
        background->setWidth(W / 0.8);
        background->setHeight(H);
        background->setX(-15);
        band->graphics().beginGradientFill(GradientType::Linear, {{0x000000, 0, 0}, {0x301010, 0.8, 128}, {0, 0, 255}},
                                           Matrix::gradientBox(150, 30, 1.2));
        band->graphics().drawRect(0, 0, 150, 30);
        band->setPosition(-10, 100);
        band->setRotation(8);
        disc->graphics().beginFill(0xE0C080, 0.7);
        disc->graphics().drawCircle(40, 50, 22.5);
        spot->setPosition(70, 20);
        partShape->graphics().beginFill(0x80FF40);
        partShape->graphics().drawRect(0, 0, 50, 40);
        part->addChild(partShape);
        part->setPosition(30.5, 112.25);
        part->setCacheAsBitmap(true);
        partShape->setClipPolygon({{0, 0}, {70, 0}, {60, H}, {0, H}});
        cover->setWidth(W / 0.8);
        cover->setHeight(H);
        cover->setX(-15);
        cover->setAlpha(0.6);
        coverCut->graphics().beginFill(0);
        coverCut->graphics().drawPolygon({{0, 90}, {60, 90}, {60, H}, {0, H}});
        cover->setClipObject(coverCut);
        spotMask->graphics().beginFill(0, 0.7);
        spotMask->graphics().drawCircle(78, 28, 6);
        spot->setMask(spotMask);
        for (const auto& o : std::vector<DisplayObjectPtr>{background, band, disc, spot, part, cover}) page->addChild(o);
        page->setKeepsCachedPicture(true);
        book->addChild(page);
        stage.addChild(book);
    }
    std::vector<std::uint32_t> draw() const {
        BitmapData s(W, H, false);
        render::renderStage(stage, s);
        return {s.data(), s.data() + std::size_t(W) * H};
    }
    // Asks until the picture is ready; returns how many asks drew a band.
    int prepare() {
        int bands = 0;
        for (int asks = 0; asks < 1000; ++asks) {
            const auto state = render::preparePicture(*page);
            if (state == render::PictureState::Ready) return bands;
            if (state == render::PictureState::Drawing) ++bands;
        }
        ADD_FAILURE() << "the picture was never ready";
        return bands;
    }
};

using Change = std::function<void(Page&)>;

struct NamedChange {
    std::string name;
    Change change;
};

const std::vector<NamedChange>& changes() {
    static const std::vector<NamedChange> all{
        {"pixels of a picture", [](Page& p) { p.spotPixels->setPixel32(3, 3, 0xFFFF0000); }},
        {"a child moved", [](Page& p) { p.disc->setX(7); }},
        {"a child hidden", [](Page& p) { p.spot->setVisible(false); }},
        {"a child's opacity", [](Page& p) { p.band->setAlpha(0.3); }},
        {"a child added", [](Page& p) {
             auto more = make<Bitmap>(pattern(10, 10, 0xF0F000));
             more->setPosition(5, 5);
             p.page->addChild(more);
         }},
        {"a drawing redone", [](Page& p) {
             p.disc->graphics().clear();
             p.disc->graphics().beginFill(0x4040FF);
             p.disc->graphics().drawCircle(60, 60, 10);
         }},
        {"inside the cached part", [](Page& p) { p.partShape->setY(6); }},
        {"a cut outside the tree moved", [](Page& p) { p.coverCut->setX(9); }},
        {"a mask outside the tree faded", [](Page& p) { p.spotMask->setAlpha(0.4); }},
        {"the background's picture replaced", [](Page& p) { p.background->setBitmapData(pattern(60, 80, 0x206040)); }},
    };
    return all;
}

}  // namespace

TEST(PreparedPicture, DrawnInBandsIsThePictureDrawnAtOnce) {
    Page prepared, atOnce;
    // The last band comes with the ready answer; one ask more makes the rest of the
    // copies of the two pictures scaled to the page (402 rows each).
    static_assert(402 < render::kCopyRowsAhead && 2 * 402 > render::kCopyRowsAhead);
    EXPECT_EQ(prepared.prepare(), H / render::kPictureBandRows + 1);
    prepared.page->setCacheAsBitmap(true);
    atOnce.page->setCacheAsBitmap(true);
    EXPECT_EQ(prepared.draw(), atOnce.draw());
}

TEST(PreparedPicture, TurningTheCacheOnBeforeTheLastBandDrawsTheRest) {
    Page prepared, atOnce;
    render::preparePicture(*prepared.page);  // asked: nothing drawn yet
    EXPECT_EQ(render::preparePicture(*prepared.page), render::PictureState::Drawing);
    prepared.page->setCacheAsBitmap(true);
    atOnce.page->setCacheAsBitmap(true);
    EXPECT_EQ(prepared.draw(), atOnce.draw());
}

TEST(PreparedPicture, AChangedPageIsNeverShownFromTheOldPicture) {
    for (const auto& [name, change] : changes()) {
        SCOPED_TRACE(name);
        // Changed once the picture is ready, while bands are drawn (then drawn to the
        // end, or used before the last band), and while the cache is off between two uses.
        Page ready, midway, usedMidway, between, fresh;
        ready.prepare();
        change(ready);
        for (Page* p : {&midway, &usedMidway}) {
            render::preparePicture(*p->page);
            render::preparePicture(*p->page);
            change(*p);
        }
        midway.prepare();
        between.page->setCacheAsBitmap(true);
        between.draw();
        between.page->setCacheAsBitmap(false);
        change(between);
        change(fresh);
        for (Page* p : {&ready, &midway, &usedMidway, &between, &fresh}) p->page->setCacheAsBitmap(true);
        const auto expected = fresh.draw();
        EXPECT_EQ(ready.draw(), expected);
        EXPECT_EQ(midway.draw(), expected);
        EXPECT_EQ(usedMidway.draw(), expected);
        EXPECT_EQ(between.draw(), expected);
    }
}

TEST(PreparedPicture, ContentChangingAtEveryAskIsNotDrawn) {
    Page p;
    for (int i = 0; i < 5; ++i) {
        p.disc->setX(i);
        EXPECT_EQ(render::preparePicture(*p.page), render::PictureState::Changing);
    }
    EXPECT_EQ(render::preparePicture(*p.page), render::PictureState::Drawing);  // steady since the last ask
}

TEST(PreparedPicture, APictureInMotionIsNotCopiedAtTheSecondBandOfAPage) {
    forgetEarlierFrames();  // copies left by earlier drawings go once their pictures are gone
    ASSERT_EQ(render::scaledCopiesBytes(), 0u);
    Stage stage(W, H);
    auto page = make<Sprite>();
    auto figure = make<Bitmap>(pattern(W / 2, H / 2, 0x80A040), true);  // scaled over every band
    figure->setScaleX(2);
    figure->setScaleY(2);
    page->addChild(figure);
    page->setCacheAsBitmap(true);
    stage.addChild(page);
    BitmapData screen(W, H, false);
    render::renderStage(stage, screen);  // first seen: at rest, copied
    const std::size_t atRest = render::scaledCopiesBytes();
    ASSERT_GT(atRest, 0u);
    for (int step = 1; step <= 3; ++step) {
        figure->setX(0.25 * step);  // a new place within a pixel each frame
        render::renderStage(stage, screen);
        EXPECT_EQ(render::scaledCopiesBytes(), atRest) << "step " << step;
    }
}

TEST(PreparedPicture, APictureNeededSoonIsDrawnWhileItChangesSaveWhereItMoves) {
    using S = render::PictureState;
    // One ask a frame, the disc (in the first band) moving at each.
    Page moving, usedMoving, fresh;
    std::vector<S> whileMoving;
    for (int frame = 0; frame < 5; ++frame) {
        for (Page* p : {&moving, &usedMoving}) {
            p->disc->setX(frame);
            const S state = render::preparePicture(*p->page, true);
            if (p == &moving) whileMoving.push_back(state);
            p->draw();  // the frame ends
        }
    }
    // The other bands are drawn while it moves; the moving one waits.
    EXPECT_EQ(whileMoving, (std::vector<S>{S::Drawing, S::Drawing, S::Drawing, S::Changing, S::Changing}));
    EXPECT_EQ(render::preparePicture(*moving.page, true), S::Ready);  // still now: the band waiting is drawn
    fresh.disc->setX(4);
    for (Page* p : {&moving, &usedMoving, &fresh}) p->page->setCacheAsBitmap(true);
    const auto expected = fresh.draw();
    EXPECT_EQ(moving.draw(), expected);
    EXPECT_EQ(usedMoving.draw(), expected);
}

namespace {

// A fork's cover in a page: a scaled picture cut by a clip object to its lower part.
struct Cut {
    Stage stage{W, H};
    SpritePtr page = make<Sprite>();
    BitmapPtr cover = make<Bitmap>(pattern(40, 100, 0x30A0C0), true);
    Cut() {
        stage.setBackgroundColor(0x204060);
        cover->setScaleX(3.1);
        cover->setScaleY(4.05);
        cover->setPosition(-2.5, 1.25);
        auto clip = make<Shape>();
        clip->graphics().beginFill(0x000000);
        clip->graphics().drawRect(10, 300.4, 100, 79.6);
        clip->graphics().endFill();
        cover->setClipObject(clip);
        page->addChild(cover);
        stage.addChild(page);
    }
};

}  // namespace

TEST(PreparedPicture, ACutPicturesCopyInAPagesPictureIsThePartTheScreenCopied) {
    {
        Stage empty(W, H);
        BitmapData blank(W, H, false);
        render::renderStage(empty, blank);
        render::renderStage(empty, blank);
    }
    Cut atRest;
    BitmapData screen(W, H, false);
    render::renderStage(atRest.stage, screen);  // the screen copies the part that shows
    const std::size_t screenCopies = render::scaledCopiesBytes();
    ASSERT_GT(screenCopies, 0u);
    ASSERT_LT(screenCopies, std::size_t(40 * 3.1 * 100 * 4.05 * 4) / 2);
    atRest.page->setCacheAsBitmap(true);  // a touch: the page becomes one picture
    render::renderStage(atRest.stage, screen);
    EXPECT_EQ(render::scaledCopiesBytes(), screenCopies);  // that copy, not a whole one
    Cut fresh;
    fresh.page->setCacheAsBitmap(true);
    BitmapData expected(W, H, false);
    render::renderStage(fresh.stage, expected);
    EXPECT_EQ(differingPixels(screen, expected), 0);
}

// Faded out until a tap fades them in, a cover cut by a clip object and a figure in a
// faded-out sprite have their copies made with their page's picture drawn ahead: the
// fade's first frame makes none, and shows what a fresh frame shows.
TEST(PreparedPicture, FadedOutPicturesAreCopiedAheadForTheirFadeIn) {
    forgetEarlierFrames();
    ASSERT_EQ(render::scaledCopiesBytes(), 0u);
    struct Faded : Cut {
        SpritePtr figure = make<Sprite>();
        Faded() {
            auto picture = make<Bitmap>(pattern(20, 30, 0xC08040), true);
            picture->setScaleX(2.3);
            picture->setScaleY(2.1);
            picture->setPosition(30.5, 40.25);
            figure->addChild(picture);
            page->addChild(figure);
        }
        void fade(double cover, double shown) {
            this->cover->setAlpha(cover);
            figure->setAlpha(shown);
        }
    };
    Faded ahead;
    ahead.fade(0, 0);
    ahead.page->setKeepsCachedPicture(true);
    int asks = 0;
    while (render::preparePicture(*ahead.page) != render::PictureState::Ready && ++asks < 1000) {
    }
    const std::size_t made = render::scaledCopiesBytes();
    // The cover's part that shows (under half of it) and the figure whole.
    const std::size_t figure = std::size_t(20 * 2.3 + 3) * std::size_t(30 * 2.1 + 3) * 4;
    ASSERT_GT(made, figure) << "not both made ahead";
    ASSERT_LT(made, figure + std::size_t(40 * 3.1 * 100 * 4.05 * 4) / 2);
    ahead.fade(0.45, 0.6);
    BitmapData screen(W, H, false);
    render::renderStage(ahead.stage, screen);
    EXPECT_EQ(render::scaledCopiesBytes(), made);
    Faded fresh;
    fresh.fade(0.45, 0.6);
    BitmapData expected(W, H, false);
    render::renderStage(fresh.stage, expected);
    EXPECT_EQ(differingPixels(screen, expected), 0);
}

// Two pictures side by side scaled to a page several times as tall as the rows one
// step makes of their copies: the copies are made over several asks, and the picture
// drawn from them is the one drawn at once, and the one Cairo draws with no picture kept.
TEST(PreparedPicture, CopiesMadeOverSeveralAsksDrawThePictureDrawnAtOnce) {
    constexpr int TW = 90, TH = 1300;
    static_assert(TH > 2 * render::kCopyRowsAhead);
    struct Tall {
        Stage stage{TW, TH};
        SpritePtr page = make<Sprite>();
        BitmapPtr left = make<Bitmap>(pattern(31, 433, 0x503010), true);
        BitmapPtr right = make<Bitmap>(pattern(29, 401, 0x105030), true);
        ShapePtr disc = make<Shape>();
        Tall() {
            left->setWidth(TW / 2 + 0.5);
            left->setHeight(TH - 0.25);
            left->setPosition(-0.25, 0.4);
            right->setWidth(TW / 2 - 0.5);
            right->setHeight(TH - 0.75);
            right->setPosition(TW / 2 + 0.3, 0.2);
            disc->graphics().beginFill(0xE0C080, 0.7);
            disc->graphics().drawCircle(40, 900, 30);
            for (const auto& o : std::vector<DisplayObjectPtr>{left, right, disc}) page->addChild(o);
            // A cut: the page is shown from its kept picture, not drawn straight.
            disc->setClipPolygon({{0, 0}, {TW, 0}, {TW, TH - 3}, {0, TH}});
            page->setKeepsCachedPicture(true);
            stage.addChild(page);
        }
        BitmapData draw() const {
            BitmapData s(TW, TH, false);
            render::renderStage(stage, s);
            return s;
        }
    };
    Tall prepared, atOnce, cairo;
    int asks = 0;
    while (render::preparePicture(*prepared.page) != render::PictureState::Ready && ++asks < 1000) {
    }
    // The first ask only looks; the last band comes with the ready answer.
    const int bands = (TH + 2 + render::kPictureBandRows - 1) / render::kPictureBandRows;
    EXPECT_GT(asks, bands) << "the copies were made at one ask";
    EXPECT_TRUE(render::pictureHolds(*prepared.page));
    prepared.page->setCacheAsBitmap(true);
    atOnce.page->setCacheAsBitmap(true);
    const BitmapData shown = prepared.draw();
    EXPECT_EQ(differingPixels(shown, atOnce.draw()), 0);
    EXPECT_LE(worstChannelDifference(shown, cairo.draw()), 2);
}

// A small copy of the screen (a page's thumbnail) takes the page from its picture while
// that holds: what the page's content drawn small shows, give or take the filtering of
// one more step; once the content has changed, exactly what the content drawn small shows.
TEST(PreparedPicture, ASmallCopyOfTheScreenTakesAPictureOnlyWhileItHolds) {
    const auto small = [](const Page& p) {
        BitmapData t(W / 4, H / 4, false, 0xFF000000);
        render::renderStageSmall(p.stage, t, Matrix::scaling(0.25, 0.25));
        return t;
    };
    Page prepared, content;
    prepared.prepare();
    ASSERT_TRUE(render::pictureHolds(*prepared.page));
    const BitmapData fromPicture = small(prepared), fromContent = small(content);
    EXPECT_LE(worstChannelDifference(fromPicture, fromContent), 10);
    EXPECT_LE(meanChannelDifference(fromPicture, fromContent), 1.2);
    for (const auto& [name, change] : changes()) {
        SCOPED_TRACE(name);
        Page ready, fresh;
        ready.prepare();
        change(ready);
        change(fresh);
        EXPECT_EQ(differingPixels(small(ready), small(fresh)), 0);
    }
}
