/*
 * Drives the pager through time and checks how long its moves last, where the sheet ends and which
 * events come in which order. A test usually places the sheet with sheetMoveTo, marks it as moving
 * with setSheetOnMovement, starts a pass, return or hint, and steps the tweener at 1/30 s a frame.
 * The last tests cover the touch strips, which report touches through the same event list.
 */
#include <gtest/gtest.h>

#include "PagerFixture.h"

namespace {

struct PagerMovement : ::testing::Test, PagerFixture {};

using Events = std::vector<std::string>;

TEST_F(PagerMovement, PassFromTheHomeCornerTakesFifteenFrames) {
    pager->sheetMoveTo(W - 1, H - 1);
    pager->setSheetOnMovement(true);
    // Marking the sheet as moving has itself reported SHEETMOVING_INIT, which is not part of the
    // pass.
    events.clear();
    pager->sheetPass();
    EXPECT_TRUE(pager->onPaging);
    EXPECT_EQ(runFrames(), 15);
    EXPECT_EQ(events, (Events{"SHEETPASS_INIT", "SHEETMOVING_COMPLETE", "SHEETPASS_COMPLETE"}));
    EXPECT_FALSE(pager->onPaging);
    EXPECT_FALSE(pager->sheetOnMovement());
    EXPECT_NEAR(pager->rP[0].x, -W + 0.1, 1e-6);
}

TEST_F(PagerMovement, DeadPassRestsUntilAForcedReturn) {
    // With a failed next page the pass ends in SHEETPASS_DEAD_COMPLETE: there is no
    // SHEETMOVING_COMPLETE, and both onPaging and the movement flag stay set until a forced
    // return.
    next->isFail = true;
    pager->sheetMoveTo(W - 1, H - 1);
    pager->setSheetOnMovement(true);
    events.clear();
    pager->sheetPass();
    runFrames();
    EXPECT_EQ(events, (Events{"SHEETPASS_INIT", "SHEETPASS_DEAD_COMPLETE"}));
    EXPECT_TRUE(pager->onPaging);
    EXPECT_TRUE(pager->sheetOnMovement());

    events.clear();
    pager->sheetPass();
    pager->sheetReturn();
    EXPECT_TRUE(events.empty()) << "a resting dead pass ignores pass and unforced return";

    bool actionRan = false;
    // The arguments are a time of 0, the force flag that gets past the resting state, and the
    // action to run at the end.
    pager->sheetReturn(0, true, [&] { actionRan = true; });
    // A zero-time return finishes inside the call, action before the final events.
    EXPECT_TRUE(actionRan);
    EXPECT_EQ(events, (Events{"SHEETMOVING_INIT", "SHEETRETURN_INIT", "SHEETMOVING_COMPLETE", "SHEETRETURN_COMPLETE"}));
    EXPECT_FALSE(pager->onPaging);
}

TEST_F(PagerMovement, ReturnTimeDerivesFromDistanceAndFastEaseHalvesIt) {
    struct Case {
        bool fastEase;
        int frames;
    };
    for (Case c : {Case{false, 15}, Case{true, 8}}) {
        // 648 by 864 px from home: exactly one page width away, so 0.5 s.
        ASSERT_TRUE(pager->sheetMoveTo(W - 648, H - 864));
        pager->setSheetOnMovement(true);
        // A time of -1 has it derived from the distance: sqrt(648² + 864²) = 1080 px gives 0.5 s,
        // or 15 frames. The fast ease makes it 0.25 s, which is 7.5 frames and so ends on the
        // eighth.
        pager->sheetReturn(-1, false, nullptr, c.fastEase);
        EXPECT_EQ(runFrames(), c.frames) << "fastEase " << c.fastEase;
        EXPECT_NEAR(pager->rP[0].x, W - 0.1, 1e-6);
    }
}

TEST_F(PagerMovement, ReturnWaitsItsDelayInFrames) {
    pager->sheetMoveTo(-0.5 * W, 0.85 * H);
    pager->setSheetOnMovement(true);
    pager->sheetReturn(1, false, nullptr, false, 10);
    // The tweener counts as pending during the delay too, so 10 waiting frames add to the 30 of a
    // one-second return.
    EXPECT_EQ(runFrames(), 40);
}

TEST_F(PagerMovement, HintLiftsHoldsAndRestsWithoutATurn) {
    pager->sheetMoveTo(W - 1, H - 1);
    pager->setSheetOnMovement(true);
    events.clear();
    int done = 0;
    // The counts are frames: 12 to lift the corner, 6 to hold it and 15 to lay it back. The two
    // loops below use up the first 18, so at least 15 must remain.
    pager->sheetHint({W - 54, H - 169}, 12, 6, 15, [&] { ++done; });
    for (int i = 0; i < 12; ++i) tweener.advance(1.0 / 30);
    EXPECT_NEAR(pager->rP[0].x, W - 54, 1e-6);
    EXPECT_NEAR(pager->rP[0].y, H - 169, 1e-6);
    for (int i = 0; i < 6; ++i) tweener.advance(1.0 / 30);
    EXPECT_NEAR(pager->rP[0].x, W - 54, 1e-6) << "held at the top";
    EXPECT_GT(runFrames(), 14);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(events, (Events{"SHEETMOVING_COMPLETE"})) << "no pass or return is reported";
    EXPECT_FALSE(pager->sheetOnMovement());
    EXPECT_FALSE(next->visible());
    EXPECT_NEAR(pager->rP[0].x, W - 0.1, 1e-6);
}

TEST_F(PagerMovement, HintCutShortStaysForAFingerOrRests) {
    for (bool rest : {false, true}) {
        pager->sheetMoveTo(W - 1, H - 1);
        pager->setSheetOnMovement(true);
        events.clear();
        int done = 0;
        pager->sheetHint({W - 54, H - 169}, 12, 6, 15, [&] { ++done; });
        for (int i = 0; i < 6; ++i) tweener.advance(1.0 / 30);
        const rt::Point where = pager->rP[0];
        // Ending a hint early drops its callback either way. Without rest the sheet stays where it
        // was, still marked as moving and with nothing reported; with rest it goes home and
        // reports SHEETMOVING_COMPLETE.
        pager->sheetHintEnd(rest);
        runFrames();
        EXPECT_EQ(done, 0) << "rest " << rest;
        EXPECT_EQ(pager->sheetOnMovement(), !rest) << "rest " << rest;
        EXPECT_NEAR(pager->rP[0].x, rest ? W - 0.1 : where.x, 1e-6) << "rest " << rest;
        EXPECT_EQ(events, rest ? Events{"SHEETMOVING_COMPLETE"} : Events{}) << "rest " << rest;
    }
}

TEST_F(PagerMovement, WritingSheetOnMovementAlwaysReports) {
    pager->setSheetOnMovement(true);
    pager->setSheetOnMovement(true);
    EXPECT_EQ(events, (Events{"SHEETMOVING_INIT", "SHEETMOVING_INIT"}));
    EXPECT_TRUE(next->visible());
    pager->setSheetOnMovement(false);
    EXPECT_FALSE(next->visible());
    EXPECT_FALSE(pager->bmContra->visible());
}

TEST_F(PagerMovement, StripsFollowTheirPercentages) {
    // Height and offset from the top in percent, first for the right strip, then for the left one:
    // 70 and 30 give 1344 px starting at y = 576.
    pager->updateSensorSize({70, 30, 100, 0});
    EXPECT_NEAR(pager->sensorPager->height(), 0.7 * H, 1);
    EXPECT_NEAR(pager->sensorPager->y(), 0.3 * H, 1e-9);
    EXPECT_NEAR(pager->sensorPager->x(), W - 0.2 * W, 1e-9);
    EXPECT_NEAR(pager->sensorPagerGoBack->height(), H, 1);
    EXPECT_NEAR(pager->sensorPagerGoBack->x(), 0, 1e-9);
    auto* before = pager->sensorPager.get();
    pager->updateSensorSize({70, 30, 100, 0});
    EXPECT_EQ(pager->sensorPager.get(), before) << "same values: no rebuild";
    // 0.1 % of 1920 is 1.92 px, which comes out as 1, not 2.
    pager->updateSensorSize({0.1, 0, 100, 0});
    EXPECT_NEAR(pager->sensorPager->height(), 1, 1e-9);  // 1 px on a 1920 px screen
}

TEST_F(PagerMovement, StripTouchesReportOnceAndNotInMessageMode) {
    pager->enableSensorPages(true);
    pager->upEvents(true);  // attaching twice must not double the reports
    stage->touchDown(W - 10, H / 2);
    stage->touchUp(W - 10, H / 2);
    stage->touchDown(10, H / 2);
    stage->touchUp(10, H / 2);
    EXPECT_EQ(events, (Events{"SHEETSENSOR_TOUCH", "SHEETSENSOR_TOUCH_BACK"}));

    events.clear();
    pager->messageModeOn = true;
    pager->enableSensorPages(false);
    // The new values force a rebuild while the message mode is on. The strip is now about 19 px
    // high, so the touch at y = 5 does land on it.
    pager->updateSensorSize({1, 0, 1, 0});
    EXPECT_TRUE(pager->sensorPager->visible()) << "a rebuilt strip comes back visible";
    stage->touchDown(W - 10, 5);
    stage->touchUp(W - 10, 5);
    EXPECT_TRUE(events.empty()) << "no handler while a message is shown";
}

}  // namespace
