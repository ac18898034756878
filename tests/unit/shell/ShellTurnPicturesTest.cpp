// The pictures a turn draws its pages from are drawn while the reader is on a page,
// and the screen drawn from them is, frame after frame, the screen drawn with every
// page's picture drawn anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ShellWorld.h"
#include "orv/Page.h"
#include "runtime/host/HeldScreen.h"
#include "runtime/render/Render.h"
#include "runtime/render/cairo/BitmapCache.h"

namespace {

using gwtest::ShellWorld;

constexpr int W = 270, H = 480;
// Enough frames for the bands of one page's picture (a page's box is a little taller
// than the screen).
constexpr int kPictureFrames = H / rt::render::kPictureBandRows + 3;

std::vector<std::uint32_t> pixelsOf(const rt::BitmapData& b) { return b.getPixels({0, 0, b.width(), b.height()}); }

std::vector<std::uint32_t> fullRedraw(const rt::Stage& stage) {
    rt::BitmapData fresh(stage.stageWidth(), stage.stageHeight(), false, 0xFF000000);
    rt::render::renderStage(stage, fresh);
    return pixelsOf(fresh);
}

struct DrawnReading {
    ShellWorld world{W, H};
    rt::HeldScreen screen{W, H};
    int frame = 0;

    // On the fork of page 17, the way of page 19 not chosen yet.
    DrawnReading() {
        world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3, 4, 6, 8, 10, 12, 14, 107, 16, 17});
        world.beforeStart([](orv::Status& s) {
            s.setValue("userName", rt::StoreValue(std::string("Ann")));
            s.setValue("VideoShowed", rt::StoreValue(true));
        });
        world.start();
        world.settle();
    }
    // Each frame drawn into the held screen, as the window does; then the whole
    // screen drawn from the pages' pictures as they are, and again with the pictures
    // put aside and those that showed their page drawn anew. Both last drawings see
    // the sheet at rest where it stands, so they take the same filters.
    void frames(int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            world.frames(1);
            screen.draw(world.stage());
            const auto drawn = fullRedraw(world.stage());
            std::vector<std::shared_ptr<void>> kept;
            for (const auto& page : world.shell().loadedPages) {
                if (!page || !page->container) continue;
                const bool held = rt::render::pictureHolds(*page->container);
                kept.push_back(std::exchange(page->container->renderCache(), nullptr));
                while (held && rt::render::preparePicture(*page->container) != rt::render::PictureState::Ready) {
                }
            }
            const auto anew = fullRedraw(world.stage());
            std::size_t k = 0;
            for (const auto& page : world.shell().loadedPages)
                if (page && page->container) page->container->renderCache() = kept[k++];
            if (drawn != anew) {
                ADD_FAILURE() << "frame " << frame << " (page " << world.shell().pathInfo->currentPageNum
                              << ") drawn from an old picture";
                return;
            }
        }
    }
    bool pictureReady(int pageNum) {
        orv::Page* page = world.shell().getLoadedPageReference(pageNum);
        return page && page->container && rt::render::pictureHolds(*page->container);
    }
};

TEST(ShellTurnPictures, ThePagesOfTheNextTurnAreReadyBeforeTheFingerComesDown) {
    DrawnReading r;
    r.frames(kPictureFrames * 3 + 4);
    ASSERT_EQ(r.world.shell().pathInfo->currentPageNum, 17);
    EXPECT_TRUE(r.pictureReady(17));
    // A way chosen: the page fades its other way out, then rests again.
    r.world.stage().touchDown(81, 413);
    r.frames(1);
    r.world.stage().touchUp(81, 413);
    r.frames(kPictureFrames * 2 + 40);
    const int next = r.world.shell().pathInfo->nextPageNumToGo;
    ASSERT_GE(next, 0);
    EXPECT_TRUE(r.pictureReady(next));
    EXPECT_TRUE(r.pictureReady(17));
}

// On a page with one way on, the page a touch turns to is known before any touch: its
// picture is drawn first. In the first frame that draws pictures ahead, the page's own
// gets a band only once the next one is whole.
TEST(ShellTurnPictures, OnAPageWithOneWayOnThePageTurnedToIsDrawnFirst) {
    const auto bandsDrawn = [](const orv::Page* page) {
        if (!page || !page->container || !page->container->renderCache()) return 0;
        const auto& cache = *std::static_pointer_cast<rt::render::BitmapCache>(page->container->renderCache());
        return int(std::count_if(cache.bands().begin(), cache.bands().end(), [](const auto& b) { return b != nullptr; }));
    };
    for (const std::vector<int>& path : {std::vector<int>{0, 0, 105, 0, 1}, std::vector<int>{0, 0, 105, 0, 1, 2}}) {
        ShellWorld world(W, H);
        world.beforeStartOnPath(path);
        world.beforeStart([](orv::Status& s) {
            s.setValue("userName", rt::StoreValue(std::string("Ann")));
            s.setValue("VideoShowed", rt::StoreValue(true));
        });
        world.start();
        rt::HeldScreen screen(W, H);
        ORVENG& shell = world.shell();
        SCOPED_TRACE(testing::Message() << "page " << path.back());
        orv::Page *current = nullptr, *next = nullptr;
        for (int frame = 0; frame < 100; ++frame) {
            world.frames(1);
            screen.draw(world.stage());
            current = shell.getLoadedPageReference(path.back());
            next = current ? shell.getLoadedPageReference(shell.pathInfo->nextPageFrom(*current)) : nullptr;
            const bool held = next && next->container && rt::render::pictureHolds(*next->container);
            if (held || bandsDrawn(next) > 0 || bandsDrawn(current) > 0) break;
        }
        ASSERT_EQ(shell.pathInfo->currentPageNum, path.back());
        ASSERT_NE(next, nullptr);
        const bool nextHeld = next->container && rt::render::pictureHolds(*next->container);
        EXPECT_TRUE(nextHeld || bandsDrawn(next) > 0);
        if (bandsDrawn(current) > 0) {
            EXPECT_TRUE(nextHeld);
        }
    }
}

TEST(ShellTurnPictures, TurnsDrawWhatAFullRedrawDraws) {
    DrawnReading r;
    r.frames(kPictureFrames + 2);  // part of the pictures drawn
    auto drag = [&](double toX, int moves) {
        r.world.stage().touchDown(W - 3, H / 2.0);
        for (int i = 1; i <= moves; ++i) {
            r.frames(1);
            r.world.stage().touchMove(W - 3 + (toX - (W - 3)) * i / moves, H / 2.0);
        }
        r.frames(1);
        r.world.stage().touchUp(toX, H / 2.0);
        for (int i = 0; i < 60 && r.world.shell().pager->sheetOnMovement(); ++i) r.frames(1);
        r.frames(2);
    };
    // A way chosen, and the page turned while the other way still fades out: let go
    // on the right half, the page comes back; then turned over.
    auto choose = [&] {
        r.world.stage().touchDown(81, 413);
        r.frames(1);
        r.world.stage().touchUp(81, 413);
    };
    choose();
    r.frames(3);
    drag(W * 0.7, 6);
    ASSERT_EQ(r.world.shell().pathInfo->currentPageNum, 17);
    r.frames(kPictureFrames * 2 + 4);
    choose();  // a page that comes back asks for its way again
    r.frames(kPictureFrames * 2 + 40);
    drag(W * 0.1, 8);
    EXPECT_NE(r.world.shell().pathInfo->currentPageNum, 17);
    // Straight on, before the new page's pictures are done, and back again.
    drag(W * 0.1, 5);
    r.world.stage().touchDown(3, H / 2.0);
    r.frames(1);
    r.world.stage().touchMove(W * 0.8, H / 2.0);
    r.frames(1);
    r.world.stage().touchUp(W * 0.8, H / 2.0);
    r.frames(40);
}

}  // namespace

namespace {

bool cut(ORVENG& shell, int pageNum) {
    orv::Page* page = shell.getLoadedPageReference(pageNum);
    return page && page->container && page->container->hasClipPolygon();
}

}  // namespace

TEST(ShellTurnPictures, APageTurnedToIsShownUncutOnceTheSheetIsPutAway) {
    ShellWorld world(W, H);
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106});
    world.start();
    world.settle();
    world.turnForward();
    ORVENG& shell = world.shell();
    ASSERT_EQ(shell.pathInfo->currentPageNum, 3);
    EXPECT_FALSE(shell.pager->sheetOnMovement());
    EXPECT_FALSE(cut(shell, 3));
}
