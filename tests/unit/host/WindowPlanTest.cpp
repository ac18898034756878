/*
 * Runs a table of display, usable and requested sizes through planWindow and compares the whole
 * plan, naming the failing row by its description.
 */
#include "runtime/host/sdl/WindowPlan.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlan, APortraitScreenIsTakenWholeALandscapeDesktopGetsAWindow) {
    // A zero size means unknown or not asked for. The expected windows keep the stage's
    // proportions within nine tenths of the usable height: 1040 gives 936 high and 526 wide,
    // rounded down, while 1400 would allow 1260 and so leaves 960 alone. A requested size changes
    // the stage, not that limit.
    struct Case {
        const char* what;
        int displayW, displayH, usableW, usableH, requestedW, requestedH;
        bool fullscreen;
        int stageW, stageH, windowW, windowH;
    } cases[] = {
        {"a phone", 720, 1440, 720, 1380, 0, 0, true, 720, 1440, 720, 1440},
        {"a phone with --size", 720, 1440, 0, 0, 540, 960, true, 540, 960, 720, 1440},
        {"a desktop", 1920, 1080, 1920, 1040, 0, 0, false, 540, 960, 526, 936},
        {"a tall desktop", 2560, 1440, 2560, 1400, 0, 0, false, 540, 960, 540, 960},
        {"a small desktop", 1366, 768, 1366, 728, 0, 0, false, 540, 960, 368, 655},
        {"a desktop, --size", 1920, 1080, 1920, 1040, 1080, 1920, false, 1080, 1920, 526, 936},
        {"a square screen", 1024, 1024, 0, 0, 0, 0, false, 540, 960, 540, 960},
        {"an unknown display", 0, 0, 0, 0, 0, 0, false, 540, 960, 540, 960},
    };
    for (const Case& c : cases) {
        const auto plan = rt::planWindow(c.displayW, c.displayH, c.usableW, c.usableH, c.requestedW, c.requestedH);
        EXPECT_EQ(plan.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(plan.stageW, c.stageW) << c.what;
        EXPECT_EQ(plan.stageH, c.stageH) << c.what;
        EXPECT_EQ(plan.windowW, c.windowW) << c.what;
        EXPECT_EQ(plan.windowH, c.windowH) << c.what;
    }
}

}  // namespace
