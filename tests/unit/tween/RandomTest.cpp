/*
 * Checks that rt::Random repeats its sequence from a seed and spreads its unit values evenly from
 * 0 up to, but not including, 1.
 */
#include "runtime/tween/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    rt::Random a(42), b(42), c(43);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const auto va = a.nextU64();
        EXPECT_EQ(va, b.nextU64());
        differences += va != c.nextU64();
    }
    EXPECT_GT(differences, 95);
}

TEST(Random, ReseedRestartsTheSequence) {
    rt::Random r(7);
    const double first = r.next01();
    r.next01();
    r.reseed(7);
    EXPECT_EQ(r.next01(), first);
}

TEST(Random, UnitValuesStayInRangeAndSpreadEvenly) {
    rt::Random r(1);
    int buckets[10] = {};
    for (int i = 0; i < 10000; ++i) {
        const double v = r.next01();
        // These two end the test on failure, because a value of 1.0 would index bucket 10, past
        // the array.
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        ++buckets[static_cast<int>(v * 10)];
    }
    for (int n : buckets) {
        // 10000 draws over ten buckets give about 1000 each, with a standard deviation near 30.
        EXPECT_GT(n, 850);
        EXPECT_LT(n, 1150);
    }
}

}  // namespace
