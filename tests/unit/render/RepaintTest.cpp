// A screen held by the host and drawn wholly by the span routines repaints only
// what changed since its last frame: each frame must equal the same frame drawn
// from scratch on a fresh screen, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/DirectFrame.h"
#include "tests/unit/render/Pattern.h"
#include "tests/unit/render/Probe.h"

using namespace rt;

namespace {

constexpr int S = 200;

// A sheet turning over two pages: the revealed page and the turned flap cut along
// a fold that moves with t, and a darkening band along it.
struct Sheet {
    Stage stage{S, S};
    BitmapPtr below = make<Bitmap>(pattern(S, S, 0x806040)), revealed = make<Bitmap>(pattern(S, S, 0x405080)),
              flap = make<Bitmap>(pattern(S, S, 0xA09070), true), badge = make<Bitmap>(pattern(30, 30, 0x10F0F0));
    ShapePtr band = make<Shape>();
    ShapePtr square = make<Shape>();  // drawn by Cairo, when on the stage

    Sheet() {
        square->graphics().beginFill(0xFF0000);
        square->graphics().drawRect(20, 120, 40, 40);
        stage.setBackgroundColor(0x204060);
        band->graphics().beginGradientFill(GradientType::Linear,
                                           {{0xBBAAAA, 0, 0}, {0x353535, 1, 130}, {0x998888, 0, 255}},
                                           Matrix::gradientBox(300, 40, kPi / 2));
        band->graphics().drawRect(0, 0, 300, 40);
        band->setBlendMode(BlendMode::Darken);
        badge->setPosition(150, 20);
        for (const auto& o : std::vector<DisplayObjectPtr>{below, revealed, flap, band, badge}) stage.addChild(o);
    }
    void turnTo(double t) {
        const double foot = 200 - 120 * t, top = 200 - 60 * t;  // where the fold meets the bottom and the top
        revealed->setClipPolygon({{foot, S}, {S, S}, {S, 0}, {top, 0}});
        flap->setRotation(10 + 15 * t);
        flap->setPosition(foot - 40, -30 + 5 * t);
        flap->setClipPolygon({{foot - 90, S}, {foot, S}, {top, 0}, {top - 60, 0}});
        const double theta = std::atan2(-S, top - foot);
        band->setRotation(theta * 180 / kPi);
        band->setPosition(foot + 20 * std::sin(theta), S - 20 * std::cos(theta));
        band->setClipPolygon({{foot - 90, S}, {S, S}, {S, 0}, {top - 60, 0}});
    }
};

using Step = std::function<void(Sheet&)>;

// Each step changes the sheet; `screenHook` may draw into the held screen before
// the frame. The steps are drawn on one held screen, then on a second sheet each
// on a fresh screen, and the frames compared. Both sheets live to the end, so no
// object of the second takes the place of one of the first.
// Returns the rows each held frame repainted.
std::vector<render::ChangedRows> expectRepaintsMatchFreshFrames(
    const std::vector<Step>& steps, const std::function<void(std::size_t, BitmapData&)>& screenHook = {}) {
    std::vector<BitmapData> held;
    std::vector<render::ChangedRows> rows;
    Sheet first;
    auto screen = std::make_shared<BitmapData>(S, S, false);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k](first);
        if (screenHook) screenHook(k, *screen);
        rows.push_back(render::renderStage(first.stage, *screen));
        held.push_back(*screen);
    }
    Sheet sheet;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k](sheet);
        auto fresh = std::make_shared<BitmapData>(S, S, false);
        render::renderStage(sheet.stage, *fresh);
        EXPECT_EQ(differingPixels(held[k], *fresh), 0) << "step " << k;
    }
    return rows;
}

}  // namespace

TEST(Repaint, SheetMovingFrameAfterFrameEqualsFramesDrawnFromScratch) {
    std::vector<Step> steps;
    for (double t : {0.1, 0.12, 0.15, 0.3, 0.31, 0.6, 0.58, 0.9})
        steps.push_back([t](Sheet& sheet) { sheet.turnTo(t); });
    expectRepaintsMatchFreshFrames(steps);
}

TEST(Repaint, PictureWhoseClipAloneMovesIsRepaintedAlongItsEdge) {
    std::vector<Step> steps;
    for (double t : {0.1, 0.13, 0.2, 0.5, 0.45, 0.8})
        steps.push_back([t](Sheet& sheet) {
            sheet.flap->setVisible(false);
            sheet.band->setVisible(false);
            sheet.turnTo(t);
        });
    expectRepaintsMatchFreshFrames(steps);
}

TEST(Repaint, OtherChangesBetweenFramesAreRepainted) {
    expectRepaintsMatchFreshFrames({[](Sheet& s) { s.turnTo(0.2); },
                                    [](Sheet& s) { s.turnTo(0.25); },
                                    [](Sheet& s) {
                                        s.badge->setPosition(20, 60);  // away from the sheet
                                        s.turnTo(0.27);
                                    },
                                    [](Sheet& s) {
                                        s.below->bitmapData()->fillRect({0, 0, 60, 60}, 0xFF00FF00);
                                        s.turnTo(0.3);
                                    },
                                    [](Sheet& s) {
                                        s.stage.setBackgroundColor(0x602020);
                                        s.below->setVisible(false);
                                        s.turnTo(0.32);
                                    },
                                    [](Sheet& s) {
                                        s.below->setVisible(true);
                                        s.turnTo(0.35);
                                    },
                                    [](Sheet& s) {
                                        s.stage.addChild(s.square);
                                        s.turnTo(0.38);
                                    },
                                    [](Sheet& s) { s.turnTo(0.4); },
                                    [](Sheet& s) {
                                        s.stage.removeChild(s.square.get());
                                        s.turnTo(0.45);
                                    },
                                    [](Sheet& s) { s.turnTo(0.5); }});
}

TEST(Repaint, ScreenDrawnOverByOthersIsRepaintedWhole) {
    expectRepaintsMatchFreshFrames({[](Sheet& s) { s.turnTo(0.2); }, [](Sheet& s) { s.turnTo(0.22); },
                                    [](Sheet& s) { s.turnTo(0.24); }},
                                   [](std::size_t k, BitmapData& screen) {
                                       if (k == 2) screen.fillRect({0, 0, S, S}, 0xFFFFFFFF);
                                   });
}

// The sheet at rest; pictures (painted by the span routines) and a Cairo drawing come
// and go, under, between and over what stays: only the rows they reach are repainted.
TEST(Repaint, WhatComesOrGoesRepaintsOnlyTheRowsItReaches) {
    auto low = make<Bitmap>(pattern(40, 20, 0x30C030));
    low->setPosition(100, 60);  // rows 60..80, under the revealed page's cut
    auto strip = make<Shape>();
    strip->graphics().beginFill(0x0000FF, 0.5);
    strip->graphics().drawRect(10, 170, 150, 10);  // rows 168..182 with the part's margin
    auto add = [](DisplayObjectPtr o, int at) { return [o, at](Sheet& s) { s.stage.addChildAt(o, at); }; };
    auto remove = [](DisplayObjectPtr o) { return [o](Sheet& s) { s.stage.removeChild(o.get()); }; };
    const auto rows = expectRepaintsMatchFreshFrames({
        [](Sheet& s) { s.turnTo(0.3); },
        [](Sheet& s) { s.turnTo(0.3); },  // the flap, first sampled, now at rest
        add(low, 1),                                                 // a picture between two pages
        [&](Sheet& s) { s.stage.addChildAt(s.square, 3); },          // a Cairo part among the pictures
        add(strip, 6),                                               // another, over all of them
        remove(low),                                                 // a picture gone
        [](Sheet& s) { s.badge->setVisible(false); },                // another, the topmost
        [](Sheet& s) { s.stage.removeChild(s.square.get()); },       // a part gone
        [](Sheet& s) { s.stage.setChildIndex(s.badge.get(), 0); },   // one put under the others
        [](Sheet& s) { s.badge->setVisible(true); },
        [](Sheet& s) { s.stage.setChildIndex(s.badge.get(), 5); },   // and over them again
    });
    ASSERT_EQ(rows.size(), 11u);
    auto within = [&](std::size_t k, int begin, int end) {
        EXPECT_FALSE(rows[k].empty()) << "step " << k;
        EXPECT_GE(rows[k].begin, begin) << "step " << k;
        EXPECT_LE(rows[k].end, end) << "step " << k;
    };
    within(2, 59, 81);
    within(3, 117, 163);
    within(4, 167, 183);
    within(5, 59, 81);
    within(6, 19, 51);
    within(7, 117, 163);
    EXPECT_TRUE(rows[8].empty());  // hidden: nothing shows of it
    within(9, 19, 51);
    within(10, 19, 51);
}

// A page's cached picture in which only something small near its foot moves is drawn
// again in the bands it reaches; the screen repaints those rows only (and where the
// page's cut moved), and each frame is still the frame drawn from scratch.
TEST(Repaint, APictureDrawnAgainInPartRepaintsOnlyTheRowsItDrewAgain) {
    constexpr int W = 120, H = 640;
    struct Page {
        Stage stage{W, H};
        SpritePtr page = make<Sprite>();
        BitmapPtr paper = make<Bitmap>(pattern(W, H, 0x806040));
        ShapePtr dot = make<Shape>();
        Page() {
            dot->graphics().beginFill(0xFFEE00);
            dot->graphics().drawCircle(0, 0, 6);
            page->addChild(paper);
            page->addChild(dot);
            page->setCacheAsBitmap(true);
            stage.addChild(page);
        }
        void step(int k, bool cutMoves) {
            dot->setPosition(60 + 2 * k, 580 + 3 * k);
            const double edge = cutMoves ? 100 - 4 * k : 100;
            page->setClipPolygon({{0, 0}, {edge, 0}, {edge - 20, double(H)}, {0, double(H)}});
        }
    };
    for (const bool cutMoves : {false, true}) {
        // All held frames first: a frame drawn on another screen makes the next a whole one.
        Page held;
        auto screen = std::make_shared<BitmapData>(W, H, false);
        std::vector<BitmapData> frames;
        for (int k = 0; k <= 4; ++k) {
            held.step(k, cutMoves);
            const render::ChangedRows rows = render::renderStage(held.stage, *screen);
            frames.push_back(*screen);
            if (k > 0 && !cutMoves) {
                EXPECT_GE(rows.begin, 479) << "frame " << k;  // the dot's band (the picture starts a pixel above)
            } else if (k > 0) {
                EXPECT_LT(rows.begin, 480) << "frame " << k;  // the cut's edge, all the way up
            }
        }
        for (int k = 0; k <= 4; ++k) {
            Page again;
            again.step(k, cutMoves);
            auto whole = std::make_shared<BitmapData>(W, H, false);
            render::renderStage(again.stage, *whole);
            EXPECT_EQ(differingPixels(frames[std::size_t(k)], *whole), 0) << (cutMoves ? "cut moving, " : "") << "frame " << k;
        }
    }
}

// Drawn again in part, a cached picture repaints only the columns that changed: those
// of what changed in it, and those of a picture it now paints from its resting copy
// after drawing it moving the frame before (a level or two apart, though it stayed).
TEST(Repaint, APictureDrawnAgainInPartRepaintsOnlyTheColumnsThatChanged) {
    constexpr int W = 320, H = 400;
    struct Page {
        Stage stage{W, H};
        SpritePtr page = make<Sprite>();
        BitmapPtr paper = make<Bitmap>(pattern(W / 2, H / 2, 0x806040), true);
        BitmapPtr badge = make<Bitmap>(pattern(40, 50, 0x10A0F0), true);
        ShapePtr dot = make<Shape>();
        Page() {
            paper->setScaleX(2.01);  // at rest, painted into the picture from its copy
            paper->setScaleY(2.01);
            dot->graphics().beginFill(0xFFEE00);
            dot->graphics().drawCircle(0, 0, 6);
            page->addChild(paper);
            page->addChild(badge);
            page->addChild(dot);
            page->setCacheAsBitmap(true);
            stage.addChild(page);
        }
        void step(int k) {
            dot->setPosition(40 + 3 * k, 330 + 2 * k);
            // Turning in frame 1 only: at rest before and after.
            badge->setPosition(240.3, 330.6);  // within the dot's band
            badge->setRotation(k >= 1 ? 9 : 7);
        }
    };
    constexpr int kMarked = 150;  // a column neither the dot nor the badge reaches
    Page held;
    auto screen = std::make_shared<BitmapData>(W, H, false);
    std::vector<BitmapData> frames;
    for (int k = 0; k <= 3; ++k) {
        held.step(k);
        // A mark written behind the screen's back stays where the frame paints nothing.
        std::uint32_t& marked = screen->data()[std::size_t(335 * screen->stride() / 4 + kMarked)];
        const std::uint32_t kept = marked;
        if (k == 3) marked = 0xFF00FF00u;
        render::renderStage(held.stage, *screen);
        if (k == 3) {
            EXPECT_EQ(marked, 0xFF00FF00u) << "frame " << k << " repainted beyond the columns that changed";
            marked = kept;
        }
        frames.push_back(*screen);
    }
    for (int k = 0; k <= 3; ++k) {
        Page again;
        again.step(k);
        auto whole = std::make_shared<BitmapData>(W, H, false);
        render::renderStage(again.stage, *whole);
        // Turning, the badge is drawn by Cairo in the held frame and from its copy in a fresh one.
        if (k == 1) {
            EXPECT_LE(worstChannelDifference(frames[std::size_t(k)], *whole), 2);
        } else {
            EXPECT_EQ(differingPixels(frames[std::size_t(k)], *whole), 0) << "frame " << k;
        }
    }
}

// A picture drawn again in part because one object in it fades starts each band from
// what the objects under that one drew there, kept from the frame before: each frame is
// still the picture drawn whole, also when something under the fading object changes,
// when another object changes first, and when what changes lies elsewhere.
TEST(Repaint, APictureDrawnAgainInPartFromWhatLiesUnderItsChangeIsThePictureDrawnWhole) {
    static constexpr int W = 240, H = 700;  // five bands
    struct Page {
        Stage stage{W, H};
        SpritePtr page = make<Sprite>(), clip = make<Sprite>(), strip = make<Sprite>();
        BitmapPtr paper = make<Bitmap>(pattern(W / 2, H / 2, 0x806040), true);
        BitmapPtr scene = make<Bitmap>(pattern(60, 250, 0x405080), true);  // the words show beside it
        BitmapPtr words, frame;
        ShapePtr film = make<Shape>(), holes = make<Shape>(), face = make<Shape>();
        Page() {
            stage.setBackgroundColor(0x204060);
            paper->setScaleX(2.01);  // at rest: laid from its copy
            paper->setScaleY(2.01);
            auto see = std::make_shared<BitmapData>(200, 600, true);
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 200; ++x) see->setPixel32(x, y, (x + 2 * y) % 9 < 4 ? 0 : 0xC0402010u);
            words = make<Bitmap>(see);
            words->setPosition(20, 40);
            scene->setScaleX(2.5);
            scene->setScaleY(2.5);
            film->graphics().beginGradientFill(GradientType::Linear, {{0x302010, 1, 0}, {0xE0D0A0, 0.8, 255}},
                                               Matrix::gradientBox(120, 500, kPi / 2));
            film->graphics().drawRect(0, 0, 120, 500);
            holes->graphics().beginFill(0xF0E8D0, 0.9);
            for (int i = 0; i < 12; ++i) holes->graphics().drawRect(6, 10 + 40 * i, 12, 20);
            strip->addChild(film);
            strip->addChild(holes);
            strip->setPosition(60.5, 80.25);
            face->graphics().beginFill(0x3E4144);
            face->graphics().drawRect(0, 300, W, 60);
            auto rim = std::make_shared<BitmapData>(W, H, true);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) rim->setPixel32(x, y, x < 12 || y < 12 || x >= W - 12 || y >= H - 12 ? 0xFF101010u : 0);
            frame = make<Bitmap>(rim);
            clip->addChild(scene);
            clip->addChild(strip);
            clip->addChild(face);
            clip->setPosition(10, 30);
            for (const auto& o : std::vector<DisplayObjectPtr>{paper, words, clip, frame}) page->addChild(o);
            page->setCacheAsBitmap(true);
            stage.addChild(page);
        }
        void step(int k) {
            strip->setAlpha(0.1 + 0.15 * std::min(k, 5));  // fading in, then at rest from frame 5
            if (k >= 3) words->setX(21);  // under the strip: what it lies on changes once
            if (k >= 6) face->setY(4 + (k - 6) * 3);  // over it: the change lies after the strip
        }
    };
    Page held;
    auto screen = std::make_shared<BitmapData>(W, H, false);
    std::vector<BitmapData> frames;
    for (int k = 0; k <= 8; ++k) {
        held.step(k);
        render::renderStage(held.stage, *screen);
        frames.push_back(*screen);
    }
    for (int k = 0; k <= 8; ++k) {
        Page again;
        again.step(k);
        auto whole = std::make_shared<BitmapData>(W, H, false);
        render::renderStage(again.stage, *whole);
        EXPECT_EQ(differingPixels(frames[std::size_t(k)], *whole), 0) << "frame " << k;
    }
}

// Drawn again in part and see-through where it was opaque, a cached picture no longer
// hides what lies under it there: the screen shows the stage through, as a fresh frame does.
TEST(Repaint, APictureDrawnAgainInPartSeeThroughShowsWhatLiesUnder) {
    constexpr int W = 120, H = 640;
    struct Page {
        Stage stage{W, H};
        SpritePtr page = make<Sprite>();
        BitmapPtr top = make<Bitmap>(pattern(W, H / 2, 0x806040)), foot = make<Bitmap>(pattern(W, H / 2, 0x608040));
        Page() {
            stage.setBackgroundColor(0x2040A0);
            foot->setY(H / 2);
            page->addChild(top);
            page->addChild(foot);
            page->setCacheAsBitmap(true);
            stage.addChild(page);
        }
    };
    Page held, fresh;
    auto screen = std::make_shared<BitmapData>(W, H, false);
    render::renderStage(held.stage, *screen);
    held.foot->setAlpha(0.5);  // the picture's lower half drawn again, see-through
    render::renderStage(held.stage, *screen);
    fresh.foot->setAlpha(0.5);
    auto whole = std::make_shared<BitmapData>(W, H, false);
    render::renderStage(fresh.stage, *whole);
    EXPECT_EQ(differingPixels(*screen, *whole), 0);
    EXPECT_NE(screen->getPixel32(W / 2, H - 10), held.foot->bitmapData()->getPixel32(W / 2, H / 2 - 10));
}

// A tall screen painted in many rows at once (a page arriving, the map) is painted in
// bands on several threads: the same pixels as painted row after row, on a whole frame
// and on one that repaints a part; under a fading curtain, the kept screen too.
TEST(Repaint, RowsPaintedInBandsOnSeveralThreadsAreTheRowsPaintedOneByOne) {
    static constexpr int W = 150, H = 900;
    struct Tall {
        Stage stage{W, H};
        BitmapPtr paper = make<Bitmap>(pattern(W - 20, H - 100, 0x806040));
        BitmapPtr turned = make<Bitmap>(pattern(90, 500, 0x405080), true);
        BitmapPtr holes;
        ShapePtr band = make<Shape>(), ring = make<Shape>(), curtain = make<Shape>();
        Tall() {
            stage.setBackgroundColor(0x204060);
            auto see = std::make_shared<BitmapData>(60, 400, true);
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 60; ++x) see->setPixel32(x, y, (x + y) % 7 < 3 ? 0 : 0xC0E0B040u);
            holes = make<Bitmap>(see);
            paper->setPosition(10, 40);
            paper->setClipPolygon({{0, 0}, {double(W - 20), 30}, {double(W - 40), double(H - 100)}, {0, double(H - 130)}});
            turned->setRotation(12);
            turned->setPosition(40, 200);
            holes->setPosition(70, 300);
            band->graphics().beginGradientFill(GradientType::Linear, {{0xBBAAAA, 0, 0}, {0x353535, 1, 130}, {0x998888, 0, 255}},
                                               Matrix::gradientBox(W, 300, kPi / 2));
            band->graphics().drawRect(0, 0, W, 300);
            band->setBlendMode(BlendMode::Darken);
            band->setPosition(0, 450);
            ring->graphics().lineStyle(5, 0xE0D0A0);  // drawn by Cairo, between the pictures
            ring->graphics().drawCircle(75, 420, 50);
            curtain->graphics().beginFill(0x000000, 0.45);
            curtain->graphics().drawRect(0, 0, W, H);
            for (const auto& o : std::vector<DisplayObjectPtr>{paper, turned, ring, holes, band, curtain}) stage.addChild(o);
        }
        // Frames: whole; a picture moved under the curtain; the same (the picture at rest
        // again); only the curtain changed (laid over the kept screen); the curtain gone
        // and the picture moved again.
        void step(int k) {
            const int moved = k == 0 ? 0 : k < 4 ? 1 : 2;
            turned->setPosition(40 + 3 * moved, 200 + 5 * moved);
            curtain->setAlpha(k == 3 ? 0.7 : 1);
            curtain->setVisible(k < 4);
        }
    };
    auto play = [](bool inBands) {
        const bool was = render::paintInBands(inBands);
        Tall tall;
        auto screen = std::make_shared<BitmapData>(W, H, false);
        std::vector<BitmapData> frames;
        for (int k = 0; k < 5; ++k) {
            tall.step(k);
            render::renderStage(tall.stage, *screen);
            frames.push_back(*screen);
        }
        render::paintInBands(was);
        return frames;
    };
    const auto banded = play(true), oneByOne = play(false);
    for (std::size_t k = 0; k < banded.size(); ++k)
        EXPECT_EQ(differingPixels(banded[k], oneByOne[k]), 0) << "frame " << k;
}
