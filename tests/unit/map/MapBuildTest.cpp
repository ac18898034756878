// The map built over the bundled book on a 1080 x 1920 screen (a 1920 x 1080 map).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ShellWorld.h"
#include "orv/StoryGraph.h"
#include "pages/PageCatalogue.h"
#include "pages/PageMapBook.h"

namespace {

using pages::PageMapBook;

TEST(MapBuild, StripNodesAndLinesFollowTheGridAndTheGraph) {
    gwtest::ShellWorld world;
    world.start();
    const PageMapBook& map = *world.shell().mapBook;
    EXPECT_EQ(map.DX, 1920u);
    EXPECT_EQ(map.DY, 1080u);
    EXPECT_EQ(map.menuWidth, 480u);
    // End piece 810 x 540 and centre piece 1080 x 540 drawn 1080 high: 1620 and 2160 wide.
    // 648 + 972 = 1620, then seven centre pieces of 1512 reach 6 x 1920; the strip ends
    // 0.6 of an end piece after the last centre piece's step.
    EXPECT_EQ(map.mapwidth, 648u + 7 * 1512u + 972u);
    EXPECT_EQ(map.mapPathBackground->numChildren(), 9);
    EXPECT_EQ(map.mapPathBackground->getChildAt(8)->x(), 648 + 7 * 1512 - 648);

    ASSERT_EQ(map.nodes.size(), 121u);
    EXPECT_EQ(map.lines.size(), 125u);
    std::set<int> pagesSeen;
    for (const auto& node : map.nodes) pagesSeen.insert(node->pageNum);
    EXPECT_EQ(pagesSeen.size(), 121u);

    // Column step (12204 - 1248) / 85 = 128, row step (1080 - 388.8) / 6 = 115.
    const auto* start = map.getNodeByPageNum(105);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->x, 768u + 64u);
    EXPECT_EQ(start->y, 86u + 3 * 115u);
    EXPECT_EQ(start->defaultRadio(), 32u);
    const auto* last = map.getNodeByPageNum(104);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 768u + 64u + 85 * 128u);
    EXPECT_EQ(last->y, 86u + 115u);
    EXPECT_EQ(map.getNodeByPageNum(121), nullptr);

    for (const auto& node : map.nodes) {
        const std::string expected = node->pageNum == 105                 ? orv::PathNode::START
                                     : pages::isDeathPage(node->pageNum) ? orv::PathNode::IS_FAIL
                                                                          : orv::PathNode::STANDARD;
        EXPECT_EQ(node->type(), expected) << "page " << node->pageNum;
    }
    // Every line joins a page to one of its successors, in the graph's order.
    std::size_t n = 0;
    for (const auto& node : map.nodes) {
        for (int next : orv::storyPaths()[static_cast<std::size_t>(node->pageNum)]) {
            ASSERT_LT(n, map.lines.size());
            EXPECT_EQ(map.lines[n]->nodeOrigin, node.get());
            EXPECT_EQ(map.lines[n]->nodeFinal->pageNum, next);
            ++n;
        }
    }
    // The Start button sits left of the Start node, 20 % of DX wide, its middle on the row.
    ASSERT_TRUE(map.btnStart);
    EXPECT_DOUBLE_EQ(map.btnStart->x() + map.btnStart->width(), start->x);
    EXPECT_NEAR(map.btnStart->width(), 384, 1e-9);
    EXPECT_NEAR(map.btnStart->y() + map.btnStart->height() / 2, start->y, 1e-9);
}

TEST(MapBuild, ReachedPagesShowAndTheLineBackToTheIntroNever) {
    gwtest::ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2, 106, 3, 4, 5, 7, 9, 11, 14, 107});
    world.start();
    PageMapBook& map = *world.shell().mapBook;
    // A path that also holds 104: both 104 and 105 show, the line between them does not.
    world.shell().pathInfo->currentPath->push_back(104);
    world.shell().pathInfo->currentPathAccesMode->push_back(1);
    map.updateVisiblePath();
    for (const auto& line : map.lines) {
        const bool both = line->nodeOrigin->visible() && line->nodeFinal->visible();
        EXPECT_EQ(line->visible(), both && line->nodeFinal->pageNum != 105)
            << line->nodeOrigin->pageNum << " -> " << line->nodeFinal->pageNum;
    }
    EXPECT_TRUE(map.getNodeByPageNum(104)->visible());
    EXPECT_FALSE(map.getNodeByPageNum(15)->visible());
    // 14 of 121 pages: floor(11.57) = 11.
    EXPECT_EQ(map.progressInfo->text(), "11% COMPLETED");
    EXPECT_EQ(map.lastNodeSelected, map.getNodeByPageNum(107));
    // The furthest node shown is 104's, at 11712: the limit is 1440 - 11712.
    EXPECT_DOUBLE_EQ(map.MaxXNode, 1440.0 - 11712);
    // Only one node is highlighted, and a node stays shown once reached.
    world.shell().pathInfo->currentPath->pop_back();
    world.shell().pathInfo->currentPathAccesMode->pop_back();
    map.updateVisiblePath();
    EXPECT_TRUE(map.getNodeByPageNum(104)->visible());
    EXPECT_EQ(std::count_if(map.nodes.begin(), map.nodes.end(), [](const auto& n) { return n->selected; }), 1);
}

TEST(MapBuild, TheLabelIsSizedOnceForOneHundredPerCent) {
    gwtest::ShellWorld world;
    world.start();
    const PageMapBook& map = *world.shell().mapBook;
    const double width = map.progressInfo->boxWidth();
    world.shell().eventsMap("SPANISH");
    EXPECT_EQ(map.progressInfo->text(), "1% COMPLETADO");
    EXPECT_EQ(map.progressInfo->boxWidth(), width);
    // Centred in the map area right of the menu.
    EXPECT_NEAR(map.progressInfo->x() + width / 2, 480 + (1920 - 480) / 2.0, 1e-9);
}

}  // namespace

namespace {

// A forward turn hands the new thumbnail to its node; the next start finds it in the
// store and hands it over again.
TEST(MapThumbnails, ReachTheNodesAfterATurnAndAtTheNextStart) {
    gwtest::ShellWorld world;
    world.beforeStartOnPath({0, 0, 105, 0, 1, 2});
    world.start();
    world.settle();
    ORVENG& shell = world.shell();
    EXPECT_EQ(shell.mapBook->getNodeByPageNum(106)->thumb, nullptr);
    world.turnForward();
    ASSERT_EQ(shell.pathInfo->currentPageNum, 106);
    ASSERT_TRUE(shell.thumbPages[106]);
    const auto* node = shell.mapBook->getNodeByPageNum(106);
    ASSERT_TRUE(node->thumb);
    EXPECT_EQ(node->thumb->bitmapData(), shell.thumbPages[106]->bitmapData());
    EXPECT_EQ(node->container()->getChildAt(1), node->thumb.get());
    EXPECT_EQ(shell.mapBook->getNodeByPageNum(2)->thumb, nullptr);  // restored, never turned onto

    world.relaunch();
    ORVENG& again = world.shell();
    const auto* restored = again.mapBook->getNodeByPageNum(106);
    ASSERT_TRUE(restored->thumb);
    EXPECT_EQ(restored->thumb->bitmapData()->width(), 108);
    EXPECT_EQ(restored->thumb->bitmapData()->height(), 192);
}

}  // namespace
