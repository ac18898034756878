/*
 * Checks the points, clips and rotation that sheetMoveTo works out for a page corner dragged to a
 * given place. The expected numbers follow from one rule: the fold is the perpendicular bisector
 * between the corner's place and its home at (1080, 1920). Where that line crosses the page's
 * edges gives the points in rP, and the clip polygons are built from the same points.
 */
#include <gtest/gtest.h>

#include "PagerFixture.h"

namespace {

struct PagerGeometry : ::testing::Test, PagerFixture {};

void expectPoint(rt::Point p, double x, double y, double tol, const char* what) {
    EXPECT_NEAR(p.x, x, tol) << what;
    EXPECT_NEAR(p.y, y, tol) << what;
}

TEST_F(PagerGeometry, DeadPassTargetCutsATriangle) {
    ASSERT_TRUE(pager->sheetMoveTo(-180, 960));
    const auto& rP = pager->rP;
    expectPoint(rP[0], -180, 960, 1e-9, "corner");
    expectPoint(rP[1], 84.2857, 1920, 1e-3, "fold foot");
    expectPoint(rP[2], 1080, 1920, 0, "home");
    // The fold meets the right edge below the top, at 1440 - 1260 * 630 / 960 = 613.125, so the
    // last three points fall together.
    for (int i = 3; i < 6; ++i) expectPoint(rP[i], 1080, 613.125, 1e-3, "right edge");
}

TEST_F(PagerGeometry, BackTurnStartRunsUpToTheTopEdge) {
    // Here the fold would reach x = 1080 at y = -2780, above the page, so it ends on the top edge
    // and points 3 to 5 lie apart.
    ASSERT_TRUE(pager->sheetMoveTo(-540, 1632));
    const auto& rP = pager->rP;
    expectPoint(rP[1], 244.4, 1920, 1e-2, "fold foot");
    expectPoint(rP[3], 1080, 0, 1e-9, "right edge clamped to the top");
    expectPoint(rP[4], 585.73, 0, 1e-2, "fold end on the top edge");
    // That is twice the fold's tilt from the vertical: 2 * atan(288 / 1620) = 0.3519 radians.
    expectPoint(rP[5], 59.2, 0, 1e-2, "folded edge on the top line");
    // The back picture is turned by the fold angle.
    EXPECT_NEAR(pager->bmContra->rotation(), 0.3519 * 180 / 3.14159265358979, 1e-2);
}

TEST_F(PagerGeometry, ClipsAreThePolygonsOfThePoints) {
    ASSERT_TRUE(pager->sheetMoveTo(-540, 1632));
    const auto& rP = pager->rP;
    EXPECT_EQ(pager->bmContra->clipPolygon(), (std::vector<rt::Point>{rP[0], rP[1], rP[4], rP[5]}));
    EXPECT_EQ(next->container->clipPolygon(), (std::vector<rt::Point>{rP[1], rP[2], rP[3], rP[4]}));
    EXPECT_EQ(pager->line->clipPolygon(), (std::vector<rt::Point>{rP[0], rP[1], rP[2], rP[3], rP[5]}));
}

TEST_F(PagerGeometry, InvalidPositionsAreRefusedAndKeepThePreviousDrawing) {
    ASSERT_TRUE(pager->sheetMoveTo(-180, 960));
    const auto before = pager->rP;
    const auto clipBefore = next->container->clipPolygon();
    // The first place is level with home; for the other two the fold would meet the bottom edge
    // left of x = 0.
    for (rt::Point p : {rt::Point{500, 1920}, rt::Point{-1080, 1919}, rt::Point{-2000, 1900}}) {
        EXPECT_FALSE(pager->sheetMoveTo(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_EQ(pager->rP, before);
    EXPECT_EQ(next->container->clipPolygon(), clipBefore);
}

TEST_F(PagerGeometry, EdgePositionsAreAccepted) {
    EXPECT_TRUE(pager->sheetMoveTo(1080, 1000));       // fold foot infinitely far right
    EXPECT_TRUE(pager->sheetMoveTo(1079, 1919));       // the drag's first position
    EXPECT_NEAR(pager->bmContra->rotation(), 90, 1e-9);
    EXPECT_TRUE(pager->sheetMoveTo(1079.9, 1919.9));   // the return's home target
}

TEST_F(PagerGeometry, BandLiesOnTheFold) {
    ASSERT_TRUE(pager->sheetMoveTo(-540, 1632));
    // The middle of the band's left end sits on the fold foot.
    const rt::Point mid = pager->line->localToGlobal({0, pager->linewidth / 2});
    EXPECT_NEAR(mid.x, pager->rP[1].x, 1e-6);
    EXPECT_NEAR(mid.y, 1920, 1e-6);
    EXPECT_EQ(pager->line->blendMode(), rt::BlendMode::Darken);
}

}  // namespace
