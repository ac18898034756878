// Vector drawing: what bounds and hit tests make of the commands.
#include <gtest/gtest.h>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"

using namespace rt;

TEST(Graphics, BoundsOfFillsAndLines) {
    Graphics g;
    EXPECT_TRUE(g.bounds().isEmpty());
    g.beginFill(0);
    g.drawEllipse(10, 20, 100, 50);
    g.endFill();
    Rect b = g.bounds();
    EXPECT_NEAR(b.x, 10, 1e-6);
    EXPECT_NEAR(b.width, 100, 1e-6);  // the curve's extremes, not its control points
    EXPECT_NEAR(b.height, 50, 1e-6);
    // The line adds half its thickness, 5, on each side: the left edge moves from 0 to -5 and the
    // bottom from 100 to 105.
    g.lineStyle(10, 0);
    g.moveTo(0, 100);
    g.lineTo(200, 100);
    b = g.bounds();
    EXPECT_NEAR(b.x, -5, 1e-9);
    EXPECT_NEAR(b.bottom(), 105, 1e-9);
    g.clear();
    g.moveTo(500, 500);  // a pen move draws nothing
    EXPECT_TRUE(g.bounds().isEmpty());
}

TEST(Graphics, HitTestFollowsFillsEvenOddAndLines) {
    Graphics g;
    g.beginFill(0, 0);  // invisible fills still take hits
    g.drawRect(0, 0, 100, 100);
    g.drawRect(25, 25, 50, 50);  // a hole, by the even-odd rule
    g.endFill();
    EXPECT_TRUE(g.hitTest({10, 10}));
    // The point lies in both rectangles, and two is even, so it counts as outside.
    EXPECT_FALSE(g.hitTest({50, 50}));
    EXPECT_FALSE(g.hitTest({150, 50}));
    // A thickness of 4 around x = 200 covers 198 to 202, which takes in 201.5 but not 203.
    g.lineStyle(4, 0);
    g.moveTo(200, 0);
    g.lineTo(200, 100);
    EXPECT_TRUE(g.hitTest({201.5, 50}));
    EXPECT_FALSE(g.hitTest({203, 50}));
}

TEST(Graphics, PolygonIsClosedAndCurvesAreFollowed) {
    Graphics g;
    g.beginFill(0);
    // The first point is not repeated, so the edge from (0, 100) back to it has to be added. The
    // slanted edge is x + y = 100, which leaves (60, 60) outside.
    g.drawPolygon({{0, 0}, {100, 0}, {0, 100}});
    g.endFill();
    EXPECT_TRUE(g.hitTest({10, 10}));
    EXPECT_FALSE(g.hitTest({60, 60}));
    Graphics c;
    c.beginFill(0);
    c.moveTo(0, 0);
    // The middle of the curve is at y = 0.25 * 0 + 0.5 * 100 + 0.25 * 0 = 50, only half as deep as
    // its control point.
    c.curveTo(50, 100, 100, 0);  // bulges down to y = 50 at its middle
    c.endFill();
    EXPECT_TRUE(c.hitTest({50, 45}));
    EXPECT_FALSE(c.hitTest({50, 55}));
    EXPECT_NEAR(c.bounds().height, 50, 1e-9);
}

TEST(Graphics, LineBitmapStyleKeepsThicknessAndCaps) {
    Graphics g;
    g.lineStyle(12, 0xFF0000, 1, CapsStyle::None);
    auto tex = std::make_shared<const BitmapData>(2, 2);
    // Only the line's paint is replaced: thickness and caps carry over from lineStyle, and the
    // bitmap is the same shared object, not a copy.
    g.lineBitmapStyle(tex, Matrix::translation(1, 0), true, false);
    const auto& last = g.commands().back();
    EXPECT_EQ(last.line.thickness, 12);
    EXPECT_EQ(last.line.caps, CapsStyle::None);
    EXPECT_EQ(last.line.fill.kind, Fill::Kind::Bitmap);
    EXPECT_EQ(last.line.fill.bitmap, tex);
    EXPECT_EQ(last.line.fill.matrix.tx, 1);
}
