#pragma once
// Pixel probes: ARGB values compared channel by channel within a tolerance, and whole
// pictures of one size compared pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Render.h"

inline ::testing::AssertionResult argbNear(const char* actualExpr, const char*, const char*, std::uint32_t actual,
                                           std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 255), e = int((expected >> shift) & 255);
        if (std::abs(a - e) > tolerance) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s is 0x%08X, expected 0x%08X (within %d a channel)", actualExpr,
                          unsigned(actual), unsigned(expected), tolerance);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

#define EXPECT_ARGB_NEAR(actual, expected, tol) EXPECT_PRED_FORMAT3(argbNear, actual, expected, tol)

// The pixels where two pictures of one size differ.
inline int differingPixels(const rt::BitmapData& a, const rt::BitmapData& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.getPixel32(x, y) != b.getPixel32(x, y);
    return n;
}

// The largest difference of any channel of any pixel between two pictures of one size.
inline int worstChannelDifference(const rt::BitmapData& a, const rt::BitmapData& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
        }
    return worst;
}

// The mean difference of the colour channels over all pixels of two pictures of one size.
inline double meanChannelDifference(const rt::BitmapData& a, const rt::BitmapData& b) {
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8) sum += std::abs(int((p >> shift) & 255) - int((q >> shift) & 255));
        }
    return a.width() * a.height() == 0 ? 0 : double(sum) / (3.0 * a.width() * a.height());
}

// Two empty frames: the renderer lets go of the copies and placements earlier frames
// left (the tests of one process would otherwise see each other's).
inline void forgetEarlierFrames() {
    for (int i = 0; i < 2; ++i) {
        rt::Stage empty(8, 8);
        rt::BitmapData blank(8, 8, false);
        rt::render::renderStage(empty, blank);
    }
}
