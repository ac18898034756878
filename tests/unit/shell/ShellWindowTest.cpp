// The window of loaded pages as the reader moves: which slots are freed and filled.
#include <gtest/gtest.h>

#include <algorithm>

#include "ShellWorld.h"

namespace {

using Window = std::vector<int>;

struct Move {
    int page;
    unsigned accesMode;
    Window window;  // the slots after the move
};

struct WindowCase {
    const char* name;
    std::vector<int> savedPath;
    Window restored;  // the slots after the start-up restore
    std::vector<Move> moves;
};

const std::vector<int> kToFour{0, 0, 105, 0, 1, 2, 106, 3, 4};

const WindowCase kCases[] = {
    // Each successor takes the first slot a page outside the new context frees; a page
    // of the other branch (6) stays while one slot suffices.
    {"restoreAtFourTurnToFiveThenSeven", kToFour, {4, 5, 6}, {{5, 0, {7, 5, 6}}, {7, 0, {7, 9, 6}}}},
    // A fork needs two free slots; a death page has no successor and frees nothing.
    {"forkThenDeath",
     {0, 0, 105, 0, 1, 2, 106, 3, 4, 6, 8},
     {8, 10, -1},
     {{10, 0, {12, 10, 13}}, {13, 0, {15, 10, 13}}, {15, 1, {15, 10, 13}}}},
};

class ShellWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ShellWindow, SlotsFollowTheFreeingRule) {
    const WindowCase& c = GetParam();
    gwtest::ShellWorld world;
    world.beforeStartOnPath(c.savedPath);
    world.start();
    ORVENG& shell = world.shell();
    EXPECT_EQ(shell.loadedPagesNum, c.restored);
    std::size_t steps = c.savedPath.size();
    for (const Move& m : c.moves) {
        SCOPED_TRACE("gotoPage(" + std::to_string(m.page) + ")");
        ASSERT_TRUE(shell.gotoPage(m.page, m.accesMode));
        EXPECT_EQ(shell.loadedPagesNum, m.window);
        EXPECT_EQ(shell.loadedPagesCounter,
                  static_cast<unsigned>(std::count_if(m.window.begin(), m.window.end(), [](int n) { return n >= 0; })));
        ASSERT_EQ(shell.pathInfo->currentPath->size(), ++steps);
        EXPECT_EQ(shell.pathInfo->currentPath->back(), m.page);
        EXPECT_EQ(shell.pathInfo->currentPathAccesMode->back(), m.accesMode);
        // Only the page reached is shown, and it is the one the sheet keeps in place.
        for (std::size_t i = 0; i < shell.loadedPages.size(); ++i) {
            if (!shell.loadedPages[i]) continue;
            EXPECT_EQ(shell.loadedPages[i]->visible(), shell.loadedPagesNum[i] == m.page) << "slot " << i;
        }
        EXPECT_EQ(shell.pathInfo->currentPage, shell.getLoadedPageReference(m.page));
        EXPECT_EQ(shell.pager->page1, shell.pathInfo->currentPage);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, ShellWindow, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellNavigation, AnInaccessiblePageChangesNothingAndTheSamePageAddsNoStep) {
    gwtest::ShellWorld world;
    world.beforeStartOnPath(kToFour);
    world.start();
    ORVENG& shell = world.shell();
    const auto path = *shell.pathInfo->currentPath;

    EXPECT_FALSE(shell.gotoPage(20, 1));  // neither a successor of 4 nor on the path
    EXPECT_EQ(*shell.pathInfo->currentPath, path);
    EXPECT_EQ(shell.loadedPagesNum, (Window{4, 5, 6}));
    EXPECT_EQ(shell.pathInfo->currentPageNum, 4);

    // A language switch empties the window and goes to the same page: rebuilt, no step.
    shell.unloadAllPages();
    EXPECT_EQ(shell.loadedPagesCounter, 0u);
    EXPECT_TRUE(shell.gotoPage(4, 3));
    EXPECT_EQ(*shell.pathInfo->currentPath, path);
    EXPECT_EQ(shell.loadedPagesNum, (Window{4, 5, 6}));
    EXPECT_NE(shell.getLoadedPageReference(4), nullptr);
    EXPECT_TRUE(shell.getLoadedPageReference(4)->visible());

    // A page already on the path is reachable from anywhere (a jump from the map).
    EXPECT_TRUE(shell.gotoPage(1, 1));
    EXPECT_EQ(shell.pathInfo->currentPath->back(), 1);
}

}  // namespace
