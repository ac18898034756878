// Erasing stroke segments from a scratch mask, against the coverage worked out for
// every pixel of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pages/ScratchMask.h"

namespace {

// The alpha a whole pixel keeps after one stroke from a to b, `width` wide.
int expectedAlpha(int px, int py, double ax, double ay, double bx, double by, double width) {
    // Distances are measured from the pixel's centre, hence the half added to each coordinate.
    const double cx = px + 0.5, cy = py + 0.5, dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // Clamping t to the segment gives the stroke round ends. A segment without length takes t = 0,
    // which avoids dividing by zero and makes a dot a disc.
    const double t = len2 > 0 ? std::clamp(((cx - ax) * dx + (cy - ay) * dy) / len2, 0.0, 1.0) : 0;
    // Coverage falls from 1 to 0 over one pixel at the edge. For a width of 12, a centre 5.5 away
    // is fully covered, one 6 away is half covered and one 6.5 away is untouched.
    const double cover = std::clamp(width / 2 + 0.5 - std::hypot(cx - (ax + t * dx), cy - (ay + t * dy)), 0.0, 1.0);
    return static_cast<int>(std::lround(255 * (1 - cover)));
}

struct Segment {
    const char* what;
    double ax, ay, bx, by, width;
};

TEST(ScratchMask, EachSegmentErasesExactlyWhatItCoversAndReportsWhereItWorked) {
    constexpr int W = 90, H = 70;
    const Segment segments[] = {
        {"across", 10, 30, 80, 30, 12},     {"down", 45, 5, 45, 65, 9},        {"slanted", 8, 60, 70, 12.5, 15},
        {"a dot", 40.3, 35.7, 40.3, 35.7, 20}, {"over the edge", -10, 50, 30, 80, 14}, {"thin", 20, 10, 60, 14, 1.5},
        {"outside", -50, -50, -20, -40, 10},
    };
    for (const Segment& s : segments) {
        SCOPED_TRACE(s.what);
        // A new mask for each segment, because erasing adds up and the expected alpha is for one
        // stroke alone.
        pages::ScratchMask mask(W, H, s.width);
        mask.moveTo(s.ax, s.ay);
        const rt::IntRect box = mask.lineTo(s.bx, s.by);
        int worst = 0;
        bool outsideBoxTouched = false;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const int alpha = static_cast<int>(mask.erasableData->getPixel32(x, y) >> 24);
                worst = std::max(worst, std::abs(alpha - expectedAlpha(x, y, s.ax, s.ay, s.bx, s.by, s.width)));
                // The box is half open: its right and bottom edges lie outside it.
                const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                if (!inBox && alpha != 255) outsideBoxTouched = true;
            }
        }
        // Two alpha levels out of 255 are allowed for rounding.
        EXPECT_LE(worst, 2);
        EXPECT_FALSE(outsideBoxTouched);
        // The box is the stroke's, not the picture's.
        EXPECT_LE(box.width, std::abs(s.bx - s.ax) + s.width + 4);
        // The "across" stroke may report at most 86 by 16 pixels, so a box of the whole 90 by 70
        // picture would fail.
        EXPECT_LE(box.height, std::abs(s.by - s.ay) + s.width + 4);
    }
}

TEST(ScratchMask, StrokesAccumulateFromThePenUntilReset) {
    pages::ScratchMask mask(100, 100, 10);
    mask.moveTo(10, 10);
    EXPECT_EQ(mask.erasableData->getPixel32(10, 10), 0xFFFFFFFFu);  // moving the pen erases nothing
    mask.lineTo(50, 10);
    // No moveTo comes between, so this stroke must start where the last one ended, at (50, 10).
    mask.lineTo(50, 90);
    EXPECT_EQ(mask.erasableData->getPixel32(30, 10) >> 24, 0u);
    EXPECT_EQ(mask.erasableData->getPixel32(50, 60) >> 24, 0u);
    EXPECT_EQ(mask.erasableData->getPixel32(30, 60), 0xFFFFFFFFu);
    const double scratched = mask.scratchedFraction();
    // The legs are 40 and 80 long and 10 wide, so about 1200 of 10000 pixels, or 0.12. The
    // tolerance takes in the round ends and the overlap at the corner.
    EXPECT_NEAR(scratched, (40.0 * 10 + 80 * 10) / 10000, 0.02);
    mask.reset();
    EXPECT_EQ(mask.scratchedFraction(), 0);
    EXPECT_EQ(mask.erasableData->getPixel32(30, 10), 0xFFFFFFFFu);
}

}  // namespace

namespace {
// Consecutive strokes overlap at the turns, so this checks that a later stroke never brings back
// what an earlier one erased.
TEST(ScratchMask, AZigzagLeavesNothingStandingInsideItsStrokes) {
    const double pts[][2] = {{20, 60}, {100, 40}, {200, 60}, {280, 40}, {300, 100}, {200, 120}, {80, 140},
                             {30, 200}, {120, 220}, {230, 200}, {300, 240}, {230, 290}};
    const double width = 77;
    pages::ScratchMask mask(340, 340, width);
    mask.moveTo(pts[0][0], pts[0][1]);
    for (std::size_t i = 1; i < std::size(pts); ++i) mask.lineTo(pts[i][0], pts[i][1]);
    int standing = 0;
    for (int y = 0; y < 340; ++y) {
        for (int x = 0; x < 340; ++x) {
            bool inside = false;
            for (std::size_t i = 1; i < std::size(pts) && !inside; ++i)
                inside = expectedAlpha(x, y, pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1], width - 2) == 0;
            if (inside && (mask.erasableData->getPixel32(x, y) >> 24) != 0) ++standing;
        }
    }
    EXPECT_EQ(standing, 0);
}
}  // namespace
