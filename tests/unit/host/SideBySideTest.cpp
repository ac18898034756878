/*
 * Checks a parallel loop: each index is worked on once, by no more threads than asked for, and an
 * exception comes out only after the other items have run. The work functions record into shared
 * containers under a mutex, and the checks read these after the call has returned.
 */
#include "runtime/async/SideBySide.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(SideBySide, EveryItemIsWorkedOnOnceOnSeveralThreads) {
    std::vector<std::size_t> order = {7, 3, 0, 5, 1, 6, 2, 4, 11, 9, 8, 10};
    std::vector<int> times(order.size(), 0);
    std::mutex m;
    std::set<std::thread::id> threads;
    rt::sideBySide(order, 4, [&](std::size_t i) {
        // Keeps a worker busy long enough for others to take items. Without it one thread might
        // finish all twelve, and the check for more than one thread would fail.
        std::this_thread::sleep_for(2ms);
        std::lock_guard lock(m);
        ++times[i];
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(times, std::vector<int>(order.size(), 1));
    EXPECT_GT(threads.size(), 1u);
    EXPECT_LE(threads.size(), 4u);

    int calls = 0;
    // The empty list adds no calls and the second list adds three.
    rt::sideBySide({}, 4, [&](std::size_t) { ++calls; });
    rt::sideBySide({0, 1, 2}, 1, [&](std::size_t) { ++calls; });
    EXPECT_EQ(calls, 3);
}

TEST(SideBySide, TheLowestFailingItemIsReportedAfterAllAreDone) {
    std::vector<int> done(6, 0);
    std::mutex m;
    try {
        // 5 is taken first, 2 later: 2 is the one a loop in turn stops at.
        rt::sideBySide({5, 4, 3, 2, 1, 0}, 3, [&](std::size_t i) {
            {
                std::lock_guard lock(m);
                ++done[i];
            }
            // Thrown after the item is counted, so failing items appear in done as well.
            if (i == 5 || i == 2) throw std::runtime_error("item " + std::to_string(i));
        });
        FAIL() << "nothing was thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 2");
    }
    EXPECT_EQ(done, std::vector<int>(6, 1));
}

}  // namespace
