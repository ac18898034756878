// Pixels in and out: straight ARGB at the API, premultiplied inside, no blending.
#include <gtest/gtest.h>

#include "runtime/display/BitmapData.h"
#include "runtime/display/SpareMemory.h"

using namespace rt;

TEST(BitmapData, PixelsRoundTripAndOutsideIsIgnored) {
    BitmapData b(4, 3, true, 0);
    b.setPixel32(1, 2, 0xFF336699);
    b.setPixel32(2, 2, 0x80FF0000);
    b.setPixel32(-1, 0, 0xFFFFFFFF);
    b.setPixel32(4, 0, 0xFFFFFFFF);
    EXPECT_EQ(b.getPixel32(1, 2), 0xFF336699u);
    EXPECT_EQ(b.getPixel32(2, 2), 0x80FF0000u);
    EXPECT_EQ(b.data()[2 * 4 + 2], 0x80800000u);  // stored premultiplied
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    EXPECT_EQ(b.getPixel32(9, 9), 0u);
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    const BitmapData tiny(0, -3);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
}

TEST(BitmapData, OpaquePicturesIgnoreAlpha) {
    BitmapData b(2, 2, false, 0x00123456);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF123456u);
    b.setPixel32(1, 1, 0x10ABCDEF);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFABCDEFu);
    b.data()[0] = 0x00010203;  // as a renderer may leave it
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF010203u);
}

TEST(BitmapData, FillRectReplacesAndIsClipped) {
    BitmapData b(5, 5, true, 0xFFFFFFFF);
    b.fillRect({3, 3, 10, 10}, 0x40000000);
    EXPECT_EQ(b.getPixel32(4, 4), 0x40000000u);  // replaced, not blended over white
    EXPECT_EQ(b.getPixel32(2, 4), 0xFFFFFFFFu);
    const auto v = b.version();
    b.fillRect({-10, -10, 5, 5}, 0);  // wholly outside
    EXPECT_EQ(b.version(), v);
}

TEST(BitmapData, GetAndSetPixelsByRectangle) {
    BitmapData b(4, 4, true, 0);
    b.setPixels({2, 2, 5, 5}, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});  // the inside 2x2
    EXPECT_EQ(b.getPixel32(3, 2), 0xFF000002u);
    EXPECT_EQ(b.getPixel32(2, 3), 0xFF000003u);
    EXPECT_EQ(b.getPixels({3, 3, 9, 9}), std::vector<std::uint32_t>{0xFF000004});
    EXPECT_THROW(b.setPixels({0, 0, 2, 2}, {1, 2, 3}), std::invalid_argument);
}

TEST(BitmapData, CopyPixelsCopiesWithoutBlendingAndClipsBothSides) {
    BitmapData src(3, 3, true, 0x80FF0000);
    BitmapData dst(4, 4, true, 0xFF00FF00);
    dst.copyPixels(src, {-1, 0, 3, 3}, 2, 2);  // source starts outside: 2x2 copied to (3,2)
    EXPECT_EQ(dst.getPixel32(3, 2), 0x80FF0000u);
    EXPECT_EQ(dst.getPixel32(3, 3), 0x80FF0000u);
    EXPECT_EQ(dst.getPixel32(2, 2), 0xFF00FF00u);
    // Into an opaque picture the colour arrives as it is stored, fully opaque.
    BitmapData opaque(2, 2, false, 0xFFFFFFFF);
    opaque.copyPixels(src, {0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF800000u);
}

TEST(BitmapData, CopyPixelsWithinOnePictureOverlapping) {
    BitmapData b(1, 4, true, 0);
    for (int y = 0; y < 4; ++y) b.setPixel32(0, y, 0xFF000000u + y);
    b.copyPixels(b, {0, 0, 1, 3}, 0, 1);  // shift down by one
    EXPECT_EQ(b.getPixels({0, 0, 1, 4}), (std::vector<std::uint32_t>{0xFF000000, 0xFF000000, 0xFF000001, 0xFF000002}));
}

// A large picture's memory is handed to the next large picture: it must show nothing
// of the one before, and copies of a picture keep memory of their own.
TEST(BitmapData, ALargePictureInMemoryAnotherGaveBackShowsNothingOfIt) {
    const bool wasAhead = makeSpareMemoryAhead(false);  // only the red picture's memory to take
    constexpr int W = 700, H = 600;                      // large enough to be kept
    {
        BitmapData red(W, H, false, 0xFFFF0000);
    }
    const std::size_t spare = spareMemoryBytes();
    EXPECT_GT(spare, 0u);
    for (const bool transparent : {true, false}) {
        BitmapData b(W - 10, H, transparent, transparent ? 0 : 0xFF0000FF);
        if (transparent) {
            EXPECT_LT(spareMemoryBytes(), spare) << "the red picture's memory was taken";
        }
        const std::uint32_t want = transparent ? 0u : 0xFF0000FFu;
        int wrong = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) wrong += b.getPixel32(x, y) != want;
        EXPECT_EQ(wrong, 0) << (transparent ? "transparent" : "opaque");
        BitmapData copy = b;
        copy.setPixel32(3, 4, 0xFF00FF00);
        EXPECT_EQ(b.getPixel32(3, 4), want) << "a copy drew into the picture it was copied from";
        EXPECT_EQ(copy.getPixel32(3, 4), 0xFF00FF00u);
    }
    makeSpareMemoryAhead(wasAhead);
}
