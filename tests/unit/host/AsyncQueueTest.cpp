#include "runtime/async/AsyncQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Drains frame after frame until `until` holds; bounded so a fault fails instead of hanging.
template <class Pred>
bool drainUntil(rt::AsyncQueue& q, std::uint64_t& frame, Pred until) {
    for (int i = 0; i < 2000 && !until(); ++i) {
        q.drain(++frame);
        std::this_thread::sleep_for(1ms);
    }
    return until();
}

TEST(AsyncQueue, DelayedCompletionsArriveOnTheirFrameInStartOrder) {
    rt::AsyncQueue q;
    q.setFrameDelay(2);
    std::string log;
    const auto main = std::this_thread::get_id();
    q.run([&] {
        std::this_thread::sleep_for(30ms);  // slower than the second job: order must not change
        return [&] { log += "a"; EXPECT_EQ(std::this_thread::get_id(), main); };
    });
    q.run([&] { return [&] { log += "b"; }; });
    q.drain(1);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(q.pending());
    q.run([&] { return [&] { log += "c"; }; });  // started in frame 1: due in frame 3
    q.drain(2);
    EXPECT_EQ(log, "ab");
    q.drain(3);
    EXPECT_EQ(log, "abc");
    EXPECT_FALSE(q.pending());
}

TEST(AsyncQueue, WithoutDelayACompletionRunsAtTheFirstDrainAfterItsWork) {
    rt::AsyncQueue q;
    std::promise<void> release;
    auto gate = release.get_future().share();
    int done = 0;
    q.run([&, gate] {
        gate.wait();
        return [&] { ++done; };
    });
    std::uint64_t frame = 0;
    q.drain(++frame);
    q.drain(++frame);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(q.pending());
    release.set_value();
    EXPECT_TRUE(drainUntil(q, frame, [&] { return done == 1; }));
    EXPECT_FALSE(q.pending());
}

TEST(AsyncQueue, CompletionsMayStartMoreWork) {
    rt::AsyncQueue q;
    q.setFrameDelay(1);
    std::string log;
    q.run([&] {
        return [&] {
            log += "1";
            q.run([&] { return [&] { log += "2"; }; });
        };
    });
    q.drain(1);
    EXPECT_EQ(log, "1");
    q.drain(2);
    EXPECT_EQ(log, "12");
    EXPECT_FALSE(q.pending());
}

TEST(AsyncQueue, PostedFromAnyThreadRunsAtTheNextDrain) {
    rt::AsyncQueue q;
    int done = 0;
    std::thread other([&] { q.post([&] { ++done; }); });
    other.join();
    EXPECT_TRUE(q.pending());
    q.drain(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(q.pending());
}

TEST(AsyncQueue, FailedWorkThrowsOnTheMainThreadAfterTheOthersRan) {
    rt::AsyncQueue q;
    q.setFrameDelay(1);
    int done = 0;
    q.run([]() -> rt::AsyncQueue::Completion { throw std::runtime_error("bad picture"); });
    q.run([&] { return [&] { ++done; }; });
    EXPECT_THROW(q.drain(1), std::runtime_error);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(q.pending());
}

TEST(AsyncQueue, DestroyingWaitsForRunningWorkAndDropsCompletions) {
    std::atomic<int> worked{0};
    int completed = 0;
    {
        rt::AsyncQueue q;
        for (int i = 0; i < 8; ++i)
            q.run([&] {
                std::this_thread::sleep_for(5ms);
                ++worked;
                return [&] { ++completed; };
            });
    }
    EXPECT_EQ(completed, 0);
    const int after = worked.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(worked.load(), after);  // nothing still runs once the queue is gone
}

TEST(AsyncQueue, WorkAheadHoldsNoDrainAndIsDroppedIfNotBegunAtTheEnd) {
    std::atomic<int> ran{0};
    std::promise<void> release;
    auto gate = release.get_future().share();
    {
        rt::AsyncQueue q;
        q.setFrameDelay(1);
        struct Release {
            std::promise<void>& p;
            bool done = false;
            void now() {
                if (!done) p.set_value();
                done = true;
            }
            ~Release() { now(); }
        } releaser{release};  // before the queue's end, whatever fails
        q.runAhead([&, gate] {
            gate.wait();
            ++ran;
        });
        ASSERT_FALSE(q.pending());
        int done = 0;
        q.run([&] { return [&] { ++done; }; });
        q.drain(1);  // the job due now, not the work ahead still held
        q.drain(2);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(ran.load(), 0);
        releaser.now();
        std::uint64_t frame = 2;
        EXPECT_TRUE(drainUntil(q, frame, [&] { return ran.load() == 1; }));
        // One work ahead at a time: while one is held, the others wait, and a job of run()
        // still has a worker; the queue's end drops those not begun.
        std::promise<void> hold;
        auto held = hold.get_future().share();
        std::atomic<int> holding{0};
        for (int i = 0; i < 8; ++i)
            q.runAhead([&, held] {
                ++holding;
                held.wait();
            });
        for (int i = 0; i < 200 && holding.load() < 1; ++i) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(20ms);  // room for a second one to begin, were it let
        const bool one = holding.load() == 1;
        EXPECT_TRUE(one) << holding.load() << " at once";
        if (!one) hold.set_value();  // every worker may be held: the job below would wait
        q.run([&] { return [&] { ++done; }; });
        EXPECT_TRUE(drainUntil(q, frame, [&] { return done == 2; }));
        if (one) hold.set_value();
    }
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ran.load(), 1);
}

// Work nobody waits for (a thumbnail written for a later start) holds no frame, delayed
// or not, and is not pending; waitUnwaited() waits for it, and the queue's end runs what
// has not begun rather than losing it.
TEST(AsyncQueue, UnwaitedWorkHoldsNoDrainAndIsNotLostAtTheEnd) {
    std::atomic<int> ran{0};
    {
        rt::AsyncQueue q;
        q.setFrameDelay(1);
        std::promise<void> release;
        auto gate = release.get_future().share();
        q.runUnwaited([&, gate] {
            gate.wait();
            ++ran;
        });
        EXPECT_FALSE(q.pending());
        // Let go after a while whatever happens, so a drain that waited for it shows as
        // the work done, not as a hang.
        std::thread later([&] {
            std::this_thread::sleep_for(300ms);
            release.set_value();
        });
        int done = 0;
        q.run([&] { return [&] { ++done; }; });
        q.drain(1);
        q.drain(2);  // the job due now completes though the unwaited work is held
        EXPECT_EQ(done, 1);
        EXPECT_EQ(ran.load(), 0);
        later.join();
        q.waitUnwaited();
        EXPECT_EQ(ran.load(), 1);
        // More than the workers can take at once: each is run, none dropped, by the end.
        for (int i = 0; i < 12; ++i)
            q.runUnwaited([&] {
                std::this_thread::sleep_for(2ms);
                ++ran;
            });
    }
    EXPECT_EQ(ran.load(), 13);
}

TEST(AsyncQueue, InstalledQueueIsTheAppsQueue) {
    rt::AsyncQueue mine;
    rt::setAsyncQueue(&mine);
    EXPECT_EQ(&rt::asyncQueue(), &mine);
    rt::setAsyncQueue(nullptr);
    EXPECT_NE(&rt::asyncQueue(), &mine);
}

}  // namespace
