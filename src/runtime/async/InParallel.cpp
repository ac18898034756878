/*
 * Shares the parts of one run between the calling thread and a few lasting helper threads.
 * inParallel() either runs the parts in turn or publishes them as a round in Helpers. Caller and
 * helpers then draw the next index under one lock until none is left, and the caller waits for the
 * parts still running.
 */
#include "runtime/async/InParallel.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace rt {

namespace {

thread_local bool inPart = false;

class Helpers {
public:
    explicit Helpers(int count) {
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { serve(); });
    }
    int count() const { return int(threads_.size()); }

    // The caller takes parts too; returns once all have run.
    void run(int parts, const std::function<void(int)>& part) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            part_ = &part;
            parts_ = parts;
            next_ = 0;
            unfinished_ = parts;
            failure_ = nullptr;
            ++round_;
        }
        wake_.notify_all();
        take();
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [this] { return unfinished_ == 0; });
        part_ = nullptr;
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    void serve() {
        inPart = true;
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(lock_);
                // Compares round numbers instead of a flag, so a helper that slept through rounds
                // joins just the latest: with seen 3 and round_ 5 it goes on once, with seen 5.
                wake_.wait(hold, [&] { return round_ != seen; });
                seen = round_;
            }
            take();
        }
    }

    // Runs parts until none is left to start.
    void take() {
        const bool was = inPart;
        inPart = true;
        for (;;) {
            int index;
            const std::function<void(int)>* part;
            {
                std::lock_guard<std::mutex> hold(lock_);
                // A helper may wake after its round has ended; part_ is null by then, so it does
                // not touch the caller's function, which may be gone.
                if (!part_ || next_ >= parts_) break;
                index = next_++;
                part = part_;
            }
            std::exception_ptr failed;
            try {
                (*part)(index);
            } catch (...) {
                failed = std::current_exception();
            }
            std::lock_guard<std::mutex> hold(lock_);
            if (failed && !failure_) failure_ = failed;
            // Counts parts ended, not started, and failed ones too, or run() would wait forever.
            if (--unfinished_ == 0) done_.notify_all();
        }
        inPart = was;
    }

    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* part_ = nullptr;
    int parts_ = 0, next_ = 0, unfinished_ = 0;
    std::uint64_t round_ = 0;
    std::exception_ptr failure_;
};

// Made at the first run and never destroyed: its threads wait to the end of the process.
Helpers& helpers() {
    // 8 hardware threads give 7, cut to 3 helpers; 1, or 0 for unknown, gives none, and
    // inParallel() then runs everything on the caller.
    static Helpers* h = new Helpers(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3));
    return *h;
}

std::mutex& oneRunAtATime() {
    static std::mutex m;
    return m;
}

void oneByOne(int parts, const std::function<void(int)>& part) {
    for (int i = 0; i < parts; ++i) part(i);
}

}  // namespace

void inParallel(int parts, const std::function<void(int)>& part) {
    if (parts <= 0) return;
    // inPart must be tested before the try_lock below: a nested call on the caller's thread would
    // try a mutex that thread already holds, which std::mutex does not allow.
    if (inPart || parts == 1 || helpers().count() == 0) return oneByOne(parts, part);
    std::unique_lock<std::mutex> run(oneRunAtATime(), std::try_to_lock);
    if (!run.owns_lock()) return oneByOne(parts, part);
    helpers().run(parts, part);
}

int parallelThreads() { return helpers().count() + 1; }

}  // namespace rt
