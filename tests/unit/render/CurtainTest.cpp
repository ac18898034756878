// A curtain of one colour over the screen (the fade between the book and the map) is
// laid by the span routines as Cairo lays it: exactly the same pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/ScaledCopies.h"
#include "runtime/render/cairo/TreeRenderer.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int S = 200;

struct CurtainedPage {
    Stage stage{S, S};
    BitmapPtr page = make<Bitmap>(pattern(S, S, 0x806040));
    ShapePtr ring = make<Shape>();  // drawn by Cairo
    SpritePtr curtain = make<Sprite>();

    CurtainedPage(std::uint32_t color, double fillAlpha, Rect box) {
        stage.setBackgroundColor(0x204060);
        ring->graphics().lineStyle(6, 0xE0D0A0);
        ring->graphics().drawCircle(100, 90, 50);
        curtain->graphics().beginFill(color, fillAlpha);
        curtain->graphics().drawRect(box.x, box.y, box.width, box.height);
        curtain->graphics().endFill();
        for (const auto& o : std::vector<DisplayObjectPtr>{page, ring, curtain}) stage.addChild(o);
    }
};

}  // namespace

TEST(Curtain, ACurtainIsLaidOverTheScreenAsCairoLaysIt) {
    struct Case {
        std::uint32_t color;
        double fillAlpha;
        Rect box;
    };
    for (const Case& c : {Case{0x000000, 1, {0, 0, S, S}}, Case{0x3070C0, 0.8, {0, 0, S, S}},
                          Case{0xFFFFFF, 1, {20, 30, 120, 100}}, Case{0x102030, 0.5, {-10, 60, 300, 40}}}) {
        for (const double alpha : {0.002, 0.05, 0.31, 0.5, 0.77, 0.996, 1.0}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.color << std::dec << " at " << c.fillAlpha << " x " << alpha);
            CurtainedPage page(c.color, c.fillAlpha, c.box);
            page.curtain->setAlpha(alpha);
            BitmapData screen(S, S, false), byCairo(S, S, false);
            render::renderStage(page.stage, screen);
            render::renderStageInto(page.stage, byCairo, {});
            EXPECT_EQ(differingPixels(screen, byCairo), 0);
        }
    }
}

// While a curtain fades over a still screen, each frame lays it again over the screen
// kept from under it; whatever changes under it, or the curtain's coming and going,
// shows as a frame drawn afresh shows it.
TEST(Curtain, AFadeOverAStillScreenShowsWhatAFreshFrameShows) {
    using Step = std::function<void(CurtainedPage&)>;
    auto fade = [](double a) { return [a](CurtainedPage& p) { p.curtain->setAlpha(a); }; };
    const std::vector<Step> steps{
        fade(0.1), fade(0.2), fade(0.35),
        [](CurtainedPage& p) {  // a picture under it moves as it fades
            p.page->setX(-3);
            p.curtain->setAlpha(0.5);
        },
        fade(0.6),
        [](CurtainedPage& p) {  // a Cairo drawing under it changes, the curtain stays
            p.ring->setY(7);
        },
        fade(0.8), fade(1), fade(0.9), fade(0.7),
        [](CurtainedPage& p) { p.curtain->setVisible(false); },
        [](CurtainedPage& p) {  // come over the screen as it is
            p.curtain->setVisible(true);
            p.curtain->setAlpha(0.4);
        },
        fade(0.3),
        [](CurtainedPage& p) { p.curtain->setVisible(false); },
        [](CurtainedPage& p) {  // come as something under it moves
            p.curtain->setVisible(true);
            p.page->setX(0);
        },
        fade(0.2)};
    CurtainedPage held(0x000000, 1, {0, 0, S, S}), again(0x000000, 1, {0, 0, S, S});
    auto screen = std::make_shared<BitmapData>(S, S, false);
    std::vector<BitmapData> frames;
    std::vector<render::ChangedRows> rows;
    for (const Step& step : steps) {
        step(held);
        rows.push_back(render::renderStage(held.stage, *screen));
        frames.push_back(*screen);
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k](again);
        BitmapData fresh(S, S, false);
        render::renderStage(again.stage, fresh);
        EXPECT_EQ(differingPixels(frames[k], fresh), 0) << "step " << k;
    }
    // The curtain covers the screen: each fading frame lays all of it.
    for (std::size_t k : {1u, 2u, 6u, 8u, 12u}) EXPECT_TRUE(rows[k].begin == 0 && rows[k].end == S) << "step " << k;
}

// Under an opaque curtain the screen is the curtain alone; what lies under it is made
// ready meanwhile, a few rows at a time (a cached picture of more than one band, a
// resting picture's copy of more rows than one step makes), so the frame that lifts the
// curtain builds nothing, and shows what a fresh frame shows. Each is alone under the
// curtain: the call that says all is ready is the one that made its last rows.
TEST(Curtain, UnderAnOpaqueCurtainThePicturesAreMadeReadyForWhenItLifts) {
    const auto tallMenu = [] {
        auto menu = make<Sprite>();
        auto badge = make<Bitmap>(pattern(40, 120, 0x30A0C0), true);
        badge->setScale(1.5);
        menu->addChild(badge);
        menu->setPosition(30.5, 20);
        menu->setCacheAsBitmap(true);
        return DisplayObjectPtr(menu);
    };
    const auto largeScaled = [] {
        auto scaled = make<Bitmap>(pattern(60, 50, 0x90C030), true);
        scaled->setScale(12.3);  // 615 rows
        scaled->setPosition(90.25, -420);
        return DisplayObjectPtr(scaled);
    };
    for (const auto& made : {std::function<DisplayObjectPtr()>(tallMenu), std::function<DisplayObjectPtr()>(largeScaled)}) {
        CurtainedPage held(0x000000, 1, {0, 0, S, S}), again(0x000000, 1, {0, 0, S, S});
        held.stage.addChildAt(made(), 2);  // the last under the curtain
        again.stage.addChildAt(made(), 2);
        const DisplayObject& under = *held.stage.getChildAt(2);
        SCOPED_TRACE(under.cacheAsBitmap() ? "a cached picture" : "a resting picture's copy");
        auto screen = std::make_shared<BitmapData>(S, S, false);
        Stage bare{S, S};
        render::renderStage(bare, *screen);  // the earlier copies go
        const std::size_t before = render::scaledCopiesBytes();
        EXPECT_FALSE(render::pictureHolds(under));
        for (int k = 0; k < 50 && render::preparePicturesUnderCurtain(held.stage) != render::PictureState::Ready; ++k) {
        }
        if (under.cacheAsBitmap()) {
            EXPECT_TRUE(render::pictureHolds(under));
        } else {
            // The copy is whole: asked for no more rows, it is given.
            const auto& b = static_cast<const Bitmap&>(under);
            int noRows = 0;
            bool pending = false;
            EXPECT_TRUE(render::scaledCopyAhead(b.bitmapData(), b.smoothing(), render::pictureMatrix(b, b.localMatrix()),
                                                nullptr, noRows, pending));
            EXPECT_FALSE(pending);
        }
        const std::size_t ready = render::scaledCopiesBytes();
        EXPECT_GT(ready, before);
        // The screen is the curtain's colour, as Cairo lays it over everything.
        render::renderStage(held.stage, *screen);
        BitmapData byCairo(S, S, false);
        render::renderStageInto(held.stage, byCairo, {});
        EXPECT_EQ(differingPixels(*screen, byCairo), 0);
        // Lifted: nothing new to make, and the frame is the frame drawn afresh.
        held.curtain->setAlpha(0.6);
        again.curtain->setAlpha(0.6);
        render::renderStage(held.stage, *screen);
        EXPECT_EQ(render::scaledCopiesBytes(), ready);
        BitmapData fresh(S, S, false);
        render::renderStage(again.stage, fresh);
        EXPECT_EQ(differingPixels(*screen, fresh), 0);
        // With nothing covering the screen there is nothing to make ready.
        held.curtain->setVisible(false);
        EXPECT_EQ(render::preparePicturesUnderCurtain(held.stage), render::PictureState::Ready);
    }
}
