// Thumbnails the shell captures after forward turns, as files in the data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "ShellWorld.h"
#include "orv/ThumbnailFile.h"
#include "runtime/files/Files.h"

namespace {

using gwtest::ShellWorld;

TEST(ShellThumbnails, AForwardTurnWritesTheThumbnailOfThePageReached) {
    ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106});
    world.start();
    world.settle();
    // Rules out a file left from the start, so the one found later must come from the turn.
    ASSERT_FALSE(rt::fileExists(ShellWorld::thumbFile(3)));

    world.turnForward();
    ASSERT_EQ(world.shell().pathInfo->currentPageNum, 3);
    // Nothing settles in between, so this relies on turnForward() returning only after the file is
    // written.
    ASSERT_TRUE(rt::fileExists(ShellWorld::thumbFile(3)));
    const auto thumb = orv::decodeThumbnail(rt::readFile(ShellWorld::thumbFile(3)));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width, ShellWorld::W / 10);
    EXPECT_EQ(thumb->height, ShellWorld::H / 10);
    // The page was drawn into it, not a blank screen.
    const std::set<std::uint32_t> colours(thumb->argb.begin(), thumb->argb.end());
    // A blank picture would hold one colour; a drawn page has many.
    EXPECT_GT(colours.size(), 16u);
    EXPECT_NE(world.shell().thumbPages[3], nullptr);
}

TEST(ShellThumbnails, ATurnOntoAPageThatHasOneKeepsIt) {
    ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106});
    world.beforeStart([](orv::Status& s) {
        // Solid red, which no capture of the real page would reproduce, so a rewrite would show in
        // the bytes.
        s.saveThumb(3, rt::BitmapData(ShellWorld::W / 10, ShellWorld::H / 10, false, 0xFFFF0000));
    });
    // Read before the start, so that neither loading the thumbnail nor the turn may alter the
    // file.
    const auto saved = rt::readFile(ShellWorld::thumbFile(3));
    world.start();
    world.settle();
    ASSERT_NE(world.shell().thumbPages[3], nullptr);

    world.turnForward();
    ASSERT_EQ(world.shell().pathInfo->currentPageNum, 3);
    EXPECT_EQ(rt::readFile(ShellWorld::thumbFile(3)), saved);
}

TEST(ShellThumbnails, ATurnOntoADeathPageCapturesNone) {
    ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3, 4, 6, 8, 10, 13});
    world.start();
    world.settle();

    world.turnForward();
    ORVENG& shell = world.shell();
    // The death page joins the path with mode 1 as soon as the turn ends, while the shell is still
    // locked.
    EXPECT_TRUE(shell.lockedInDead);
    EXPECT_EQ(shell.pathInfo->currentPath->back(), 15);
    EXPECT_EQ(shell.pathInfo->currentPathAccesMode->back(), 1u);
    // The cellar waits for a touch on its scene, below and right of the half-turned sheet.
    world.stage().touchDown(ShellWorld::W - 40, ShellWorld::H - 60);
    world.stage().touchUp(ShellWorld::W - 40, ShellWorld::H - 60);
    // Settling runs the whole death, including the return to page 13, which is added to the path
    // again with mode 3.
    world.settle();
    EXPECT_FALSE(shell.lockedInDead);
    // Only the last three entries are compared: page 13 as first reached, the death page, and 13
    // once more.
    const std::vector<int> tail(shell.pathInfo->currentPath->end() - 3, shell.pathInfo->currentPath->end());
    const std::vector<unsigned> modes(shell.pathInfo->currentPathAccesMode->end() - 3,
                                      shell.pathInfo->currentPathAccesMode->end());
    EXPECT_EQ(tail, (std::vector<int>{13, 15, 13}));
    EXPECT_EQ(modes, (std::vector<unsigned>{0, 1, 3}));
    EXPECT_FALSE(rt::fileExists(ShellWorld::thumbFile(15)));
    EXPECT_FALSE(rt::fileExists(ShellWorld::thumbFile(13)));  // the restore captures nothing either
}

// On a small screen the fork's marker is scaled down: the page stays visible around it.
TEST(ShellThumbnails, AForkThumbnailOnASmallScreenShowsThePageAroundTheMarker) {
    // The thumbnail is a tenth of this, 54 by 96. The marker begins at row 24 and, taken as
    // square, is 44 high (43.2 rounded up); one spare row makes 69 the first row below it.
    const int w = 540, h = 960;
    ShellWorld world(w, h);
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3});
    world.start();
    world.settle();
    world.turnForward();
    ASSERT_EQ(world.shell().pathInfo->currentPageNum, 4);
    const auto thumb = orv::decodeThumbnail(rt::readFile(ShellWorld::thumbFile(4)));
    ASSERT_TRUE(thumb);
    const int tw = w / 10, th = h / 10;
    ASSERT_EQ(thumb->width, tw);
    ASSERT_EQ(thumb->height, th);
    // Pixels are stored row by row, so the index is y times the width plus x.
    const auto at = [&](int x, int y) { return thumb->argb[static_cast<std::size_t>(y * tw + x)]; };
    // The marker spans 80% of the width from a quarter of the height down.
    const int markerBottom = th / 4 + static_cast<int>(std::ceil(tw * 0.8)) + 1;
    // Counts opaque black over rows 69 to 95, which is 27 rows of 54, or 1458 pixels.
    int black = 0, total = 0;
    std::set<std::uint32_t> colours;
    for (int y = markerBottom; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            black += at(x, y) == 0xFF000000u;
            colours.insert(at(x, y));
            ++total;
        }
    }
    // With 1458 pixels the limit is 145 black ones, leaving room for dark details of the page but
    // not for a black backing.
    EXPECT_LT(black, total / 10);
    EXPECT_GT(colours.size(), 16u);
    // The bottom right corner is the pixel furthest below and right of the marker, so black there
    // would mean that the page was covered right to its edge.
    EXPECT_NE(at(tw - 1, th - 1), 0xFF000000u);
}

}  // namespace
