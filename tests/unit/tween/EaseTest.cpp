/*
 * Pins down rt::applyEase from two sides: a sweep over time checks the shape that each listed ease
 * must have, and a table checks single points against values worked out by hand.
 */
#include "runtime/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using rt::Ease;

// The sweep covers just the eases listed here, so a new one has to be added by hand.
constexpr Ease kAll[] = {Ease::Linear,    Ease::QuadIn,    Ease::QuadOut,  Ease::QuadInOut, Ease::CubicIn,
                         Ease::CubicOut,  Ease::CubicInOut, Ease::SineIn,  Ease::SineOut,   Ease::SineInOut,
                         Ease::ExpoIn,    Ease::ExpoOut,   Ease::ExpoInOut};

TEST(Ease, EveryEaseRunsFromZeroToOneAndNeverBack) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // Both ends are compared exactly, and times outside 0 to 1 must clamp to them.
        EXPECT_EQ(rt::applyEase(e, 0), 0.0);
        EXPECT_EQ(rt::applyEase(e, 1), 1.0);
        EXPECT_EQ(rt::applyEase(e, -0.5), 0.0);
        EXPECT_EQ(rt::applyEase(e, 1.5), 1.0);
        double previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = rt::applyEase(e, i / 100.0);
            EXPECT_GE(v, previous);
            EXPECT_LE(v, 1.0);
            previous = v;
        }
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease e;
        double t;
        double expected;
    };
    // QuadInOut is sampled in both halves: 2 * 0.25 * 0.25 = 0.125 at a quarter, and mirrored 1 -
    // 0.125 = 0.875 at three quarters.
    const Case cases[] = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::QuadIn, 0.5, 0.25},
        {Ease::QuadOut, 0.5, 0.75},
        {Ease::QuadInOut, 0.25, 0.125},
        {Ease::QuadInOut, 0.75, 0.875},
        {Ease::CubicIn, 0.5, 0.125},
        {Ease::CubicOut, 0.5, 0.875},
        {Ease::SineOut, 0.5, std::sin(3.14159265358979323846 / 4)},
        {Ease::SineInOut, 0.5, 0.5},
        {Ease::ExpoIn, 0.5, std::pow(2.0, -5)},
        {Ease::ExpoOut, 0.5, 1 - std::pow(2.0, -5)},
        {Ease::ExpoInOut, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.e));
        EXPECT_NEAR(rt::applyEase(c.e, c.t), c.expected, 1e-12);
    }
}

}  // namespace
