/*
 * Checks the story's page graph and the path a reader leaves through it. A path grows by steps,
 * each a page number with an access mode at the same index of a second sequence, so both sequences
 * must keep equal lengths in memory and in the store. The tests go from the fixed graph to the
 * access rules, then to stepping, saving and loading. The last two cover stored paths that break
 * the rules and a writer killed between or during saves.
 */
#include "orv/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "StateFixture.h"
#include "support/KilledWriter.h"
#include "orv/Page.h"
#include "orv/Status.h"

namespace {

// The third argument is the default that lets a page already on the path be reached without an
// edge; the strict path in AccessRules leaves it out. The initial page is set by hand here, so
// each test starts from the same state.
orv::Path storyPath() {
    orv::Path p(orv::storyPaths(), orv::storyAccessibilities(), 1);
    p.INITIAL_PAGE_NUMBER = 105;
    return p;
}

TEST(StoryGraph, HasTheShapeTheBookReliesOn) {
    const auto& g = orv::storyPaths();
    // This has to stop the test on failure, because the loop below indexes the graph up to page
    // 120.
    ASSERT_EQ(g.size(), 121u);
    std::set<int> choices, deaths, reached;
    for (int p = 0; p < 121; ++p) {
        if (g[p].size() == 2) choices.insert(p);
        if (g[p].empty()) deaths.insert(p);
        EXPECT_LE(g[p].size(), 2u);
        for (int n : g[p]) reached.insert(n);
        // A page with no way on still has one accessibility entry: for a death page the expected
        // size is max(1, 0) = 1, for a fork it is 2.
        EXPECT_EQ(orv::storyAccessibilities()[p].size(), std::max<std::size_t>(1, g[p].size()));
    }
    EXPECT_EQ(choices, (std::set<int>{4, 10, 17, 27, 36, 40, 65, 66, 77, 86}));
    EXPECT_EQ(deaths, (std::set<int>{15, 37, 45, 68, 87, 93}));
    EXPECT_EQ(reached.size(), 121u);  // every page has a predecessor
    EXPECT_EQ(g[105], std::vector<int>{0});
    EXPECT_EQ(g[104], std::vector<int>{105});

    // A multiset keeps duplicates. Its size of 121 together with 121 distinct values proves that
    // no page is drawn twice on the map.
    std::multiset<int> onMap;
    for (const auto& row : orv::storyGeoMap())
        for (int cell : row)
            if (cell != orv::GEOMAP_EMPTY) onMap.insert(cell);
    EXPECT_EQ(onMap.size(), 121u);
    EXPECT_EQ(std::set<int>(onMap.begin(), onMap.end()).size(), 121u);
    EXPECT_EQ(orv::storyGeoMap()[3][0], 105);
    EXPECT_EQ(orv::storyGeoMap()[1][85], 104);
    EXPECT_EQ(orv::storyGeoMap()[6][66], 87);
}

TEST(Path, AccessRules) {
    orv::Path p = storyPath();
    EXPECT_TRUE(p.getAccesibility(4, 6));    // an edge
    EXPECT_TRUE(p.getAccesibility(20, 20));  // the same page
    EXPECT_FALSE(p.getAccesibility(4, 20));  // neither, and 20 not yet read
    p.pushStep(20, 0);
    EXPECT_TRUE(p.getAccesibility(4, 20));   // now on the path
    EXPECT_FALSE(p.getAccesibility(200, 3)); // no such page, 3 not on the path

    orv::Path strict({{1}, {}}, {{0}, {0}});  // no default: only edges
    strict.pushStep(1, 0);
    EXPECT_TRUE(strict.getAccesibility(0, 1));
    EXPECT_FALSE(strict.getAccesibility(1, 0));
    // The codes run parallel to the ways: from page 0 the way to 1 has code 1 and the way to 2 has
    // code 5. Being an edge is therefore not enough when the code is not 0.
    orv::Path coded({{1, 2}, {}, {}}, {{1, 5}, {0}, {0}});
    EXPECT_FALSE(coded.getAccesibility(0, 1));  // code 1: only when already on the path
    coded.pushStep(1, 0);
    EXPECT_TRUE(coded.getAccesibility(0, 1));
    coded.pushStep(2, 0);
    EXPECT_FALSE(coded.getAccesibility(0, 2));  // any other code: never
}

// Page 4 leads to 5 and 6. With no way chosen the first one, 5, is taken; a defaultPageNum of 6
// selects the other. Page 15 has no way on, and -1 stands for that.
TEST(Path, NextPageFollowsTheChosenWayOrTheFirst) {
    orv::Path p = storyPath();
    orv::Page page4(nullptr, nullptr, nullptr, 0, 0, 4);
    page4.pageNum = 4;
    p.updateNextPage(page4);
    EXPECT_EQ(p.nextPageNumToGo, 5);
    page4.defaultPageNum = 6;
    p.updateNextPage(page4);
    EXPECT_EQ(p.nextPageNumToGo, 6);
    orv::Page page15(nullptr, nullptr, nullptr, 0, 0, 15);
    page15.pageNum = 15;
    p.updateNextPage(page15);
    EXPECT_EQ(p.nextPageNumToGo, -1);
}

TEST(Path, StepsAndTheSharedSequences) {
    orv::Path p = storyPath();
    p.moveTo(13, 0);
    p.moveTo(15, 1);
    EXPECT_EQ(p.previousPagNum, 13);
    EXPECT_EQ(p.currentPageNum, 15);
    p.pushStep(13, 3);  // the death message closed
    EXPECT_EQ(*p.currentPath, (orv::PathPages{13, 15, 13}));
    EXPECT_EQ(*p.currentPathAccesMode, (orv::PathAccesModes{0, 1, 3}));
    // The index is the position of the last step, so three steps give 2.
    EXPECT_EQ(p.indexOnCurrentPath, 2);
    EXPECT_EQ(p.currentPageNum, 15);  // pushStep does not move the reader

    auto pages = std::make_shared<orv::PathPages>(orv::PathPages{0, 0, 105});
    auto modes = std::make_shared<orv::PathAccesModes>(orv::PathAccesModes{0, 0, 3});
    // Handing over a path also moves the reader: the last entry, 105, becomes the current page,
    // and the page that was current until now, 15, becomes the previous one.
    p.setCurrentPath(pages, modes);
    EXPECT_EQ(p.currentPageNum, 105);
    EXPECT_EQ(p.previousPagNum, 15);
    p.pushStep(0, 0);
    EXPECT_EQ(pages->size(), 4u);  // the caller's sequences grew: shared, not copied
    EXPECT_EQ(modes->back(), 0u);
}

TEST(Path, FreshAndRestoredPaths) {
    gwtest::StateFolders f;
    orv::Status status("com.test.path");
    {
        orv::Path p = storyPath();
        auto loaded = p.load(status);
        EXPECT_EQ(*loaded, (orv::PathPages{0, 0}));
        EXPECT_EQ(*p.currentPathAccesMode, (orv::PathAccesModes{0, 0}));
        EXPECT_EQ(p.currentPageNum, 0);
        // A fresh path holds two entries but its index is 0, while the restored path of six
        // entries below has its index on the last one, 5.
        EXPECT_EQ(p.indexOnCurrentPath, 0);
        // This compares the pointers, not the contents: load hands out the path's own sequence, so
        // a change through either is seen by both.
        EXPECT_EQ(loaded, p.currentPath);
    }
    status.setValue("currentPath", std::vector<int>{0, 0, 105, 0, 1, 2});
    status.setValue("currentPathAccesMode", std::vector<unsigned>{0, 0, 3, 0, 0, 0});
    // Opened while the first Status is still alive, so the values must be visible to a second one
    // on the same id.
    orv::Status reopened("com.test.path");
    orv::Path p = storyPath();
    p.load(reopened);
    EXPECT_EQ(*p.currentPath, (orv::PathPages{0, 0, 105, 0, 1, 2}));
    EXPECT_EQ(*p.currentPathAccesMode, (orv::PathAccesModes{0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(p.indexOnCurrentPath, 5);
    EXPECT_EQ(p.currentPageNum, -1);  // the shell sets it through setCurrentPath

    // 106 follows 2 in the graph. A forward step to a page off the graph would make the next load
    // set the path aside.
    p.moveTo(106, 0);
    p.save(reopened);
    orv::Path again = storyPath();
    again.load(reopened);
    EXPECT_EQ(again.currentPath->back(), 106);
    EXPECT_EQ(again.currentPath->size(), again.currentPathAccesMode->size());

    // Present but empty restores as empty.
    reopened.setValue("currentPath", std::vector<int>{});
    reopened.setValue("currentPathAccesMode", std::vector<unsigned>{});
    orv::Path empty = storyPath();
    // An absent path would have loaded as {0, 0}, so load has to tell a missing key from an empty
    // list.
    EXPECT_TRUE(empty.load(reopened)->empty());
}

TEST(Path, AStoredPathThatCannotBeFollowedIsKeptAsideAndTheReadingStartsAgain) {
    struct Case {
        const char* what;
        orv::PathPages pages;
        orv::PathAccesModes modes;
    };
    // Each entry breaks one rule. Pages run from 0 to 120, so 121 is the first one too many, and
    // mode 4 is not among the modes 0 to 3 that the good paths use. The out-of-range pages carry
    // modes that need no edge, so only the range check can catch them. Page 1 leads to 2 alone,
    // which makes 1 to 5 in mode 0 a step off the graph.
    const Case bad[] = {
        {"a page past the book", {0, 0, 105, 121}, {0, 0, 3, 3}},
        {"a negative page", {0, 0, -5}, {0, 0, 3}},
        {"the largest int", {0, 0, 2147483647}, {0, 0, 1}},
        {"an unknown mode", {0, 0, 105, 0}, {0, 0, 3, 4}},
        {"fewer modes than pages", {0, 0, 105, 0, 1}, {0, 0, 3, 0}},
        {"a forward step off the graph", {0, 0, 105, 0, 1, 5}, {0, 0, 3, 0, 0, 0}},
        {"a forward first step", {7}, {0}},
    };
    for (const Case& c : bad) {
        gwtest::StateFolders f;
        {
            orv::Status status("com.test.path");
            status.setValue("userName", std::string("Ann"));
            status.setValue("currentPath", c.pages);
            status.setValue("currentPathAccesMode", c.modes);
            // Stored to show that this key is dropped together with the path it belongs to, while
            // userName stays.
            status.setValue("traversePathAndGoto", 121);
        }
        orv::Status status("com.test.path");
        orv::Path p = storyPath();
        testing::internal::CaptureStderr();
        p.load(status);
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(*p.currentPath, (orv::PathPages{0, 0})) << c.what;
        EXPECT_EQ(*p.currentPathAccesMode, (orv::PathAccesModes{0, 0})) << c.what;
        // Asks the underlying store directly, because getValue reports a stored 0 as none and
        // could not show that the key itself is gone.
        EXPECT_FALSE(status.so.get("currentPath")) << c.what;
        EXPECT_FALSE(status.so.get("traversePathAndGoto")) << c.what;
        EXPECT_EQ(status.getValueAs<std::string>("userName"), "Ann") << c.what << ": the rest of the store stays";
        // One line names the kept copy, which still holds the path as it was.
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << c.what << ": " << warning;
        const auto start = warning.find(".damaged-");
        ASSERT_NE(start, std::string::npos) << warning;
        // Cuts the file name out of the warning: from after the last space before ".damaged-" up
        // to the next space or line end. From "as a.damaged-1 now" it takes "a.damaged-1". A space
        // inside the temp folder's path would cut the name short.
        const auto kept = warning.substr(warning.rfind(' ', start) + 1, warning.find_first_of(" \n", start) - warning.rfind(' ', start) - 1);
        rt::Store copy(kept);
        EXPECT_EQ(copy.get("currentPath"), rt::StoreValue(c.pages)) << c.what << " in " << kept;
    }

    // Paths a reading really leaves are restored as they are: the intro's re-entries,
    // deaths and jumps (mode 1), back turns, and forward turns along the graph after them.
    const Case good[] = {
        {"first start", {0, 0, 105, 105}, {0, 0, 3, 3}},
        {"a death on 15, back to the fork and the other way",
         {0, 0, 105, 0, 1, 2, 106, 3, 4, 6, 8, 10, 13, 15, 13, 10, 12, 14},
         {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 2, 0, 0}},
        {"a back turn then forward", {0, 0, 105, 0, 1, 2, 1, 2}, {0, 0, 3, 0, 0, 0, 2, 0}},
        {"a jump from the map", {0, 0, 105, 0, 1, 2, 106, 1, 2}, {0, 0, 3, 0, 0, 0, 0, 1, 0}},
        {"the end and again", {103, 104, 105, 0}, {1, 0, 0, 0}},
    };
    // Modes 1, 2 and 3 pass without an edge. In 13, 15, 13, 10, 12 the steps to 15, 13 and 10 have
    // modes 1, 3 and 2, and then 10 to 12 in mode 0 must be an edge again. The opening 0, 0 is
    // accepted in mode 0 although page 0 leads to 1, as a fresh path begins that way.
    for (const Case& c : good) EXPECT_EQ(storyPath().problemWith(c.pages, c.modes), std::nullopt) << c.what;
}

TEST(Path, AKillDuringPageChangesLeavesPathAndModesOfEqualLength) {
    gwtest::StateFolders f;
    // The writer goes round this list without end. Coming back to 1 is recorded as a jump, so the
    // wrap from 16 needs no edge and the saved path stays one that load accepts.
    const orv::PathPages walk = {1, 2, 106, 3, 4, 6, 8, 10, 12, 14, 107, 16};
    for (int round = 0; round < 12; ++round) {
        // A different moment in each round: after 5, 8, 11, ... page changes, and
        // 0 to 5.5 ms into the next one.
        auto run = gwtest::killWriterAfter(5 + 3 * round, static_cast<useconds_t>(500 * round), [&](const auto& report) {
            orv::Status status("com.test.kill");
            orv::Path p = storyPath();
            p.load(status);
            for (int i = 0;; ++i) {
                const int page = walk[static_cast<std::size_t>(i) % walk.size()];
                p.moveTo(page, page == 1 ? orv::ACCESMODE_JUMP : orv::ACCESMODE_FORWARD);
                p.save(status);
                // Reported only once save has returned, so a reported number promises that its
                // step is in the store.
                report(i);
            }
        });
        ASSERT_TRUE(run.killed);
        const int reported = run.lastReported;

        orv::Status status("com.test.kill");
        auto pages = status.getValueAs<orv::PathPages>("currentPath");
        auto modes = status.getValueAs<orv::PathAccesModes>("currentPathAccesMode");
        ASSERT_TRUE(pages && modes) << "round " << round;
        EXPECT_EQ(pages->size(), modes->size()) << "round " << round;
        // A fresh path has two entries and step i adds the entry number i + 1, so a report of 4
        // means at least 4 + 3 = 7 entries. There can be more, as a save may finish without its
        // report getting out.
        EXPECT_GE(pages->size(), static_cast<std::size_t>(reported) + 3) << "round " << round << ": a returned save was lost";
        orv::Path p = storyPath();
        p.load(status);
        // Load replaces a path it cannot follow with {0, 0}, so an unchanged length shows that the
        // interrupted path was still accepted.
        EXPECT_EQ(p.currentPath->size(), pages->size()) << "round " << round << ": restored as it was";
    }
}

}  // namespace
