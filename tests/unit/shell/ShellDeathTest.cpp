// The six deaths, each reached from the page before it: when the sheet rolls back, when
// the death message loads and when it has slid away, counted from what starts the death.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ShellWorld.h"
#include "pages/DeathPage.h"

namespace {

using gwtest::ShellWorld;

// Timings in seconds from what starts the death (the touch, the page's start, the
// animation's arrival); -1 where the death page has nothing of its own to time.
struct DeathCase {
    int page;
    std::vector<int> pathToBefore;
    bool touch;            // the death waits for a touch on its scene
    double armedAfter;     // seconds after the arrival before a touch counts
    double rollBack;       // "SHEETRETURN_INIT"
    double messageLoads;   // "MESSAGE" "InfoDeath"
    double messageGone;    // "MESSAGE" "hided"
};

const std::vector<int> kTo13 = {0, 0, 105, 0, 1, 2, 106, 3, 4, 6, 8, 10, 13};
const std::vector<int> kTo35 = {0, 0, 105, 0, 1, 2, 106, 3, 4, 5, 7, 9, 11, 14, 107, 16, 17, 19, 21, 23, 25, 27,
                                30, 33, 35};
const std::vector<int> kTo42 = {0, 0, 105, 0, 1, 2, 106, 3, 4, 5, 7, 9, 11, 14, 107, 16, 17, 18, 20, 22, 24, 26,
                                28, 31, 34, 36, 38, 40, 42};
const std::vector<int> kTo64 = {0, 0, 105, 0, 1, 2, 106, 3, 4, 5, 7, 9, 11, 14, 107, 16, 17, 19, 21, 23, 25, 27,
                                29, 32, 41, 44, 47, 108, 49, 51, 109, 52, 110, 111, 53, 54, 112, 113, 55, 56, 57,
                                58, 59, 60, 61, 62, 63, 64, 114, 65};
std::vector<int> with(std::vector<int> path, std::initializer_list<int> more) {
    path.insert(path.end(), more);
    return path;
}

// The message loads after its delay, arrives one frame later, stays and slides away.
const std::vector<DeathCase> kCases = {
    {15, kTo13, true, 1.5, 2, 2.4 + 3, 2.4 + 3 + 3 + 1},
    {37, kTo35, true, 0, 3 + 3 + 1, 3, 3 + 3 + 1},
    {45, kTo42, false, 0, 2, 3, 3 + 3 + 1},
    {68, with(kTo64, {66}), true, 0, 3, 4, 4 + 3 + 1},
    {87, with(kTo64, {67, 70, 71, 72, 73, 74, 115, 75, 76, 77, 79, 81, 83, 85}), false, 0, 3, 2.5, 2.5 + 3 + 1},
    {93, with(kTo64, {67, 70, 71, 72, 73, 74, 115, 75, 76, 77, 78, 80, 116, 82, 84, 86, 89, 91}), false, 0, 2, 3 + 1,
     3 + 1 + 3 + 1},
};

class Death : public ::testing::TestWithParam<DeathCase> {
protected:
    ShellWorld world;
    int frame = 0;
    std::map<std::string, int> firstSeen;  // event -> frame it first came

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.frames(1);
            ++frame;
            for (const std::string& e : world.shell().takeEvents()) firstSeen.emplace(e, frame);
        }
    }
    int seen(const std::string& event) const {
        const auto it = firstSeen.find(event);
        return it == firstSeen.end() ? -1 : it->second;
    }
    void touchScene() {
        world.stage().touchDown(ShellWorld::W - 40, ShellWorld::H - 60);
        world.stage().touchUp(ShellWorld::W - 40, ShellWorld::H - 60);
    }
    pages::DeathPage* deathPage() const {
        return dynamic_cast<pages::DeathPage*>(world.shell().getLoadedPageReference(GetParam().page));
    }
};

TEST_P(Death, RollsBackShowsTheMessageAndTheReadingGoesOnFromThePageBefore) {
    const DeathCase& c = GetParam();
    world.beforeStartOnPath(c.pathToBefore);
    world.start();
    world.settle();
    ORVENG& shell = world.shell();
    const int before = c.pathToBefore.back();
    ASSERT_EQ(shell.pathInfo->currentPageNum, before);
    if (shell.pathInfo->currentPage->isSelection) shell.pathInfo->currentPage->defaultPageNum = c.page;
    shell.takeEvents();

    world.stage().touchDown(ShellWorld::W - 10, ShellWorld::H / 2.0);
    world.stage().touchUp(100, ShellWorld::H / 2.0);
    for (int i = 0; i < 60 && seen("eventsPagerCallback:SHEETPASS_DEAD_COMPLETE") < 0; ++i) step();
    const int deadPass = seen("eventsPagerCallback:SHEETPASS_DEAD_COMPLETE");
    ASSERT_GT(deadPass, 0);
    ASSERT_TRUE(shell.lockedInDead);
    pages::DeathPage* page = deathPage();
    ASSERT_NE(page, nullptr);

    int origin = deadPass;
    if (c.touch || c.page == 93) {
        for (int i = 0; i < 30 && page->arrivals == 0; ++i) step();
        ASSERT_EQ(page->arrivals, 1);
        origin = frame;
        if (c.touch) {
            if (c.armedAfter > 0) {
                // Too early: the scene takes no notice.
                step(static_cast<int>(c.armedAfter * 30) - 5);
                touchScene();
                step(2);
                EXPECT_FALSE(page->deathStarted());
                step(4);
            }
            touchScene();
            origin = frame;
            EXPECT_TRUE(page->deathStarted());
        }
    }
    step(30 * 12);

    // Within two frames of the times the page gives (a load or a tween's first step).
    auto expectAt = [&](const char* event, double seconds) {
        const int at = seen(event);
        ASSERT_GT(at, 0) << event << " never came";
        EXPECT_NEAR(at - origin, seconds * 30, 2.5) << event;
    };
    expectAt("eventsPagerCallback:SHEETRETURN_INIT", c.rollBack);
    expectAt("eventsORV:MESSAGE:InfoDeath", c.messageLoads);
    expectAt("eventsORV:MESSAGE:hided", c.messageGone);
    EXPECT_GT(seen("eventsPagerCallback:SHEETRETURN_COMPLETE"), seen("eventsPagerCallback:SHEETRETURN_INIT"));

    EXPECT_FALSE(shell.lockedInDead);
    EXPECT_EQ(shell.pathInfo->currentPageNum, before);
    const auto& path = *shell.pathInfo->currentPath;
    const auto& modes = *shell.pathInfo->currentPathAccesMode;
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(std::vector<int>(path.end() - 3, path.end()), (std::vector<int>{before, c.page, before}));
    EXPECT_EQ(std::vector<unsigned>(modes.end() - 2, modes.end()), (std::vector<unsigned>{1, 3}));
    EXPECT_TRUE(shell.pager->enabledSensorPages);
    EXPECT_FALSE(shell.pager->messageModeOn);
    EXPECT_FALSE(shell.device->locked());
    EXPECT_FALSE(shell.pager->sheetOnMovement());
    // Nothing of the death is left over the book.
    EXPECT_EQ(page->overlay(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pages, Death, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Page" + std::to_string(info.param.page); });

}  // namespace

namespace {

// The mere's overlay plays its closing water from frame 2 to 39 over everything, and a
// touch on it plays it again from 2; then it fades out and is gone with the scene.
TEST(DeathOverlay, TheMeresWaterClosesAgainAtATouchThenFadesAway) {
    ShellWorld world;
    world.beforeStartOnPath(with(kTo64, {66}));
    world.start();
    world.settle();
    ORVENG& shell = world.shell();
    shell.pathInfo->currentPage->defaultPageNum = 68;
    world.stage().touchDown(ShellWorld::W - 10, ShellWorld::H / 2.0);
    world.stage().touchUp(100, ShellWorld::H / 2.0);
    auto* page = dynamic_cast<pages::DeathPage*>(shell.getLoadedPageReference(68));
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 60 && page->arrivals == 0; ++i) world.frames(1);
    ASSERT_EQ(page->arrivals, 1);
    world.stage().touchDown(ShellWorld::W - 40, ShellWorld::H - 60);
    world.stage().touchUp(ShellWorld::W - 40, ShellWorld::H - 60);
    world.frames(2);
    ASSERT_NE(page->overlay(), nullptr);
    EXPECT_EQ(page->overlay()->parent(), &world.stage());
    EXPECT_EQ(world.stage().getChildIndex(page->overlay().get()), world.stage().numChildren() - 1);
    const auto water = page->overlay()->clip("Anime");
    ASSERT_NE(water, nullptr);
    EXPECT_GE(water->currentFrame(), 2);
    world.frames(45);
    EXPECT_EQ(water->currentFrame(), 39);
    EXPECT_FALSE(water->isPlaying());

    world.stage().touchDown(ShellWorld::W / 2.0, ShellWorld::H / 2.0);
    world.stage().touchUp(ShellWorld::W / 2.0, ShellWorld::H / 2.0);
    EXPECT_EQ(water->currentFrame(), 2);
    EXPECT_TRUE(water->isPlaying());

    // 2 s on the screen, 1 s fading: then it and the scene are released.
    world.frames(30);
    EXPECT_LT(page->overlay()->alpha(), 1.0);
    world.frames(20);
    EXPECT_EQ(page->overlay(), nullptr);
    EXPECT_EQ(page->anime, nullptr);
}

}  // namespace
