// Every page of the class table, built and run the way the window runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "ShellWorld.h"
#include "pages/PageClasses.h"
#include "runtime/render/Render.h"

namespace {

constexpr std::array kDeathPages{15, 37, 45, 68, 87, 93};

TEST(ShellPages, ProbesMarkExactlyTheDeathPagesAndBuildNothing) {
    const auto& table = pages::pageClassTable();
    ASSERT_EQ(table.size(), 121u);
    for (std::size_t n = 0; n < table.size(); ++n) {
        SCOPED_TRACE("page " + std::to_string(n));
        EXPECT_EQ(table[n].pageNum, static_cast<int>(n));
        const auto probe = table[n].probe();
        const bool death = std::find(kDeathPages.begin(), kDeathPages.end(), static_cast<int>(n)) != kDeathPages.end();
        EXPECT_EQ(probe->isFail, death);
        EXPECT_EQ(probe->container, nullptr);
        EXPECT_EQ(probe->containerOverPage, nullptr);
    }
}

// Loads, plays, stops and unloads each page in slot 0 of a running shell; whatever a page
// leaves behind shows in the containers, and under the sanitizers as a leak at exit.
TEST(ShellPages, EveryPageLoadsPlaysStopsAndUnloadsCleanly) {
    gwtest::ShellWorld world;
    world.start();
    world.settle();
    ORVENG& shell = world.shell();
    shell.unloadAllPages(true);
    ASSERT_EQ(shell.bookContainer->numChildren(), 0);
    ASSERT_EQ(shell.bookContainerOverPager->numChildren(), 0);

    for (int n = 0; n < 121; ++n) {
        SCOPED_TRACE("page " + std::to_string(n));
        shell.loadLoadedPage(0, n);
        orv::Page* page = shell.getLoadedPageReference(n);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->pageNum, n);
        EXPECT_EQ(page->isFail, pages::isDeathPage(n));
        EXPECT_EQ(page->container->parent(), shell.bookContainer.get());
        EXPECT_EQ(page->containerOverPage->parent(), shell.bookContainerOverPager.get());
        EXPECT_FALSE(page->visible());  // loaded stopped and hidden until the shell shows it
        EXPECT_EQ(page->pagerPercentDimension.size(), 4u);

        page->setVisible(true);
        page->playPage(true, true);
        EXPECT_TRUE(page->playing);
        world.frames(3);  // the page's pictures arrive
        rt::BitmapData screen(gwtest::ShellWorld::W, gwtest::ShellWorld::H, false, 0xFF000000);
        rt::render::renderStage(world.stage(), screen);  // lays out and draws its text and pictures
        page->playPage(false, true);
        EXPECT_FALSE(page->playing);
        shell.unloadLoadedPage(0, true);

        EXPECT_EQ(shell.getLoadedPageReference(n), nullptr);
        EXPECT_EQ(shell.loadedPagesCounter, 0u);
        EXPECT_EQ(shell.bookContainer->numChildren(), 0);
        EXPECT_EQ(shell.bookContainerOverPager->numChildren(), 0);
        world.settle();
    }
}

}  // namespace
