// Parts of one piece of work run at once: each exactly once, all done when the call
// returns, a failure thrown again after the others ended, a call from inside a part
// done on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/async/InParallel.h"

TEST(InParallel, EveryPartRunsOnceAndIsDoneOnReturn) {
    for (const int parts : {0, 1, 2, 7, 64}) {
        std::vector<std::atomic<int>> runs(std::size_t(parts + 1));
        rt::inParallel(parts, [&](int i) { ++runs[std::size_t(i)]; });
        for (int i = 0; i < parts; ++i) EXPECT_EQ(runs[std::size_t(i)].load(), 1) << parts << " parts, part " << i;
        EXPECT_EQ(runs[std::size_t(parts)].load(), 0);
    }
}

TEST(InParallel, PartsRunOnSeveralThreadsWhenThereAreSome) {
    if (rt::parallelThreads() < 2) GTEST_SKIP() << "one thread here";
    std::atomic<int> inside{0}, most{0};
    rt::inParallel(16, [&](int) {
        const int now = ++inside;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --inside;
    });
    EXPECT_GT(most.load(), 1);
}

TEST(InParallel, AFailureIsThrownAfterTheOtherPartsEnded) {
    std::atomic<int> ran{0};
    EXPECT_THROW(rt::inParallel(12,
                                [&](int i) {
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                    ++ran;
                                    if (i == 3) throw std::runtime_error("item 3");
                                }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 12);
    std::atomic<int> after{0};
    rt::inParallel(4, [&](int) { ++after; });  // still usable; one thread may run them all
    EXPECT_EQ(after.load(), 4);
}

TEST(InParallel, ACallFromInsideAPartRunsItsPartsOnThatThread) {
    std::atomic<int> inner{0};
    rt::inParallel(4, [&](int) {
        const auto self = std::this_thread::get_id();
        rt::inParallel(3, [&](int) {
            EXPECT_EQ(std::this_thread::get_id(), self);
            ++inner;
        });
    });
    EXPECT_EQ(inner.load(), 12);
}
