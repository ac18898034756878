#pragma once
// Pixel probes: ARGB values compared channel by channel within a tolerance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
