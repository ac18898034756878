// Thumbnails the shell captures after forward turns, as files in the data folder.
#include <gtest/gtest.h>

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
    ASSERT_FALSE(rt::fileExists(ShellWorld::thumbFile(3)));

    world.turnForward();
    ASSERT_EQ(world.shell().pathInfo->currentPageNum, 3);
    ASSERT_TRUE(rt::fileExists(ShellWorld::thumbFile(3)));
    const auto thumb = orv::decodeThumbnail(rt::readFile(ShellWorld::thumbFile(3)));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width, ShellWorld::W / 10);
    EXPECT_EQ(thumb->height, ShellWorld::H / 10);
    // The page was drawn into it, not a blank screen.
    const std::set<std::uint32_t> colours(thumb->argb.begin(), thumb->argb.end());
    EXPECT_GT(colours.size(), 16u);
    EXPECT_NE(world.shell().thumbPages[3], nullptr);
}

TEST(ShellThumbnails, ATurnOntoAPageThatHasOneKeepsIt) {
    ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106});
    world.beforeStart([](orv::Status& s) {
        s.saveThumb(3, rt::BitmapData(ShellWorld::W / 10, ShellWorld::H / 10, false, 0xFFFF0000));
    });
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
    EXPECT_TRUE(shell.lockedInDead);
    EXPECT_EQ(shell.pathInfo->currentPath->back(), 15);
    EXPECT_EQ(shell.pathInfo->currentPathAccesMode->back(), 1u);
    // The cellar waits for a touch on its scene, below and right of the half-turned sheet.
    world.stage().touchDown(ShellWorld::W - 40, ShellWorld::H - 60);
    world.stage().touchUp(ShellWorld::W - 40, ShellWorld::H - 60);
    world.settle();
    EXPECT_FALSE(shell.lockedInDead);
    const std::vector<int> tail(shell.pathInfo->currentPath->end() - 3, shell.pathInfo->currentPath->end());
    const std::vector<unsigned> modes(shell.pathInfo->currentPathAccesMode->end() - 3,
                                      shell.pathInfo->currentPathAccesMode->end());
    EXPECT_EQ(tail, (std::vector<int>{13, 15, 13}));
    EXPECT_EQ(modes, (std::vector<unsigned>{0, 1, 3}));
    EXPECT_FALSE(rt::fileExists(ShellWorld::thumbFile(15)));
    EXPECT_FALSE(rt::fileExists(ShellWorld::thumbFile(13)));  // the restore captures nothing either
}

}  // namespace
