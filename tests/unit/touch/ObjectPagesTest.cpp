// The reel's run-on and the lanterns' swing, by their rules and in a running book.
#include <gtest/gtest.h>

#include <cmath>

#include "pages/objects/ObjectPages.h"
#include "pages/objects/ReelInertia.h"
#include "unit/choice/ForkWorld.h"

namespace {

// Each call to step() updates r in place and returns whether the swing goes on. The cap of 10000
// frames keeps the loop finite if step() never returns false.
TEST(Pendulum, LetGoAt60ItSwingsThroughZeroLosingAmplitudeUntilItsStepIsTiny) {
    pages::Pendulum p;
    p.letGo();
    double r = 60, previous = 60, lastStep = 0;
    int frames = 0, crossings = 0;
    std::vector<double> peaks;
    double peak = 0;
    bool on = true;
    while (on && frames < 10000) {
        on = p.step(r);
        ++frames;
        // A change of sign closes one swing and stores the largest angle reached in it. The swing
        // still under way when the loop ends is not stored, so the comparison of peaks sees
        // complete swings only.
        if ((previous > 0) != (r > 0)) {
            ++crossings;
            peaks.push_back(peak);
            peak = 0;
        }
        peak = std::max(peak, std::abs(r));
        lastStep = r - previous;
        previous = r;
    }
    EXPECT_FALSE(on);
    EXPECT_GE(crossings, 2);
    for (std::size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
    EXPECT_LT(std::abs(p.currentForce * p.lambda), pages::Pendulum::REST_STEP);
    EXPECT_LT(std::abs(lastStep), 0.01);
    EXPECT_LT(frames, 1000);
}

TEST(Reel, RunOnTimeGrowsWithTheLastStepAndVanishesForSlowOrNoSteps) {
    EXPECT_EQ(pages::reelInertiaTime(0), 0);
    EXPECT_NEAR(pages::reelInertiaTime(1), std::cos(1.0), 1e-12);
    EXPECT_NEAR(pages::reelInertiaTime(-1), std::cos(1.0), 1e-12);
    EXPECT_GT(pages::reelInertiaTime(40), pages::reelInertiaTime(2));
    EXPECT_GT(pages::reelInertiaTime(40), 0.999);
    // A last step of 1 gives cos(1), about 0.54, while 0.5 gives about -0.42, so a slow step must
    // come out at zero or below.
    EXPECT_LE(pages::reelInertiaTime(0.5), 0);  // cos(2): none
}

TEST(ObjectPages, AFlickRunsTheFilmOnLongerThanASlowDragAndAStillOneNotAtAll) {
    gwtest::ForkWorld w;
    auto& page = dynamic_cast<pages::Page060&>(w.loadInFirstSlot(60));
    w.seconds(1.2);
    ASSERT_NE(page.cartucho, nullptr);
    // The count is read straight after the finger lifts, before any time passes, so it is the full
    // run-on that this drag earned.
    auto drag = [&](double step, int moves) {
        w.stage().touchDown(540, 900);
        for (int i = 1; i <= moves; ++i) w.stage().touchMove(540, 900 - step * i);
        w.stage().touchUp(540, 900 - step * moves);
        return page.runOnFrames;
    };
    const int frameBefore = page.cartucho->currentFrame();
    const int flick = drag(40, 3);
    EXPECT_NE(page.cartucho->currentFrame(), frameBefore);  // each move stepped it
    // Two seconds let the run-on end, so the next drag starts with the film at rest.
    w.seconds(2);
    const int slow = drag(1.5, 3);
    w.seconds(2);
    EXPECT_GT(flick, slow);
    EXPECT_GT(slow, 0);
    const int still = drag(0, 3);
    EXPECT_EQ(still, 0);
    // The run-on steps the film a frame a display frame, then ends.
    drag(40, 2);
    // Read after the release, so a later change of frame can only come from the run-on, not from
    // the moves.
    const int at = page.cartucho->currentFrame();
    w.seconds(0.1);
    EXPECT_NE(page.cartucho->currentFrame(), at);
    w.seconds(1.5);
    EXPECT_EQ(page.runOnFrames, 0);
    EXPECT_FALSE(w.shell().pager->sheetOnMovement());
}

}  // namespace
