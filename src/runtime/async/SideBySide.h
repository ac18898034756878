#pragma once
// Items that do not depend on each other, worked on by a few threads at once: for
// a batch of pictures to decode, where one thread would take the sum of their times.
// For work off the main thread: it starts threads of its own, so it never holds the
// helpers that rt::inParallel keeps for the work a frame waits for.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace rt {

// Calls work(i) once for every i in `order`, from up to `threads` threads (the
// caller's among them), and returns when all are done. Items are taken in the order
// given, so the longest put first finish soonest. If any work throws, every item is
// still worked on, and the exception of the lowest item that threw is thrown: the
// one a loop over the items in turn would have stopped at.
inline void sideBySide(const std::vector<std::size_t>& order, unsigned threads,
                       const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::mutex failure;
    std::size_t failedItem = 0;
    std::exception_ptr error;
    auto take = [&] {
        for (std::size_t k; (k = next++) < order.size();) {
            try {
                work(order[k]);
            } catch (...) {
                std::lock_guard lock(failure);
                if (!error || order[k] < failedItem) failedItem = order[k], error = std::current_exception();
            }
        }
    };
    const std::size_t helpers = order.empty() ? 0 : std::min<std::size_t>(std::max(threads, 1u), order.size()) - 1;
    std::vector<std::thread> pool;
    try {
        for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(take);
    } catch (const std::system_error&) {
        // No thread to be had: those started and this one take every item all the same.
    }
    take();
    for (auto& t : pool) t.join();
    if (error) std::rethrow_exception(error);
}

// The threads a batch may use: the processor's, within [1, most].
inline unsigned sideBySideThreads(unsigned most) { return std::clamp(std::thread::hardware_concurrency(), 1u, most); }

}  // namespace rt
