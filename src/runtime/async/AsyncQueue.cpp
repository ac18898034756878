#include "runtime/async/AsyncQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/common/Installed.h"

namespace rt {

struct AsyncQueue::Impl {
    struct Job {
        std::function<Completion()> work;
        Completion done;
        std::exception_ptr error;
        std::uint64_t dueFrame = 0;
        bool finished = false;
    };

    mutable std::mutex mutex;
    std::condition_variable wake;      // workers: a job is queued or we are stopping
    std::condition_variable finished;  // main thread: a job has finished
    std::deque<std::shared_ptr<Job>> queued;    // not yet picked up by a worker
    std::deque<std::function<void()>> unwaited;  // runUnwaited's, taken after those
    int unwaitedRunning = 0;
    std::deque<std::function<void()>> ahead;    // the same for runAhead, taken after those
    bool aheadRunning = false;  // one at a time: it is wanted later, the frames' drawing now
    std::vector<std::shared_ptr<Job>> inFlight;  // every job not yet drained, in the order started
    std::vector<Completion> posted;
    std::vector<std::thread> workers;
    std::uint64_t frame = 0;  // of the latest drain
    int frameDelay = 0;
    bool stopping = false;

    // The first work of `from`, run with the lock let go; what it throws is dropped.
    static void runWithoutLock(std::unique_lock<std::mutex>& lock, std::deque<std::function<void()>>& from) {
        auto work = std::move(from.front());
        from.pop_front();
        lock.unlock();
        try {
            work();
        } catch (...) {
        }
        work = nullptr;
        lock.lock();
    }

    void workerLoop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] {
                return stopping || !queued.empty() || !unwaited.empty() || (!ahead.empty() && !aheadRunning);
            });
            if (stopping) return;
            if (queued.empty() && !unwaited.empty()) {
                ++unwaitedRunning;
                runWithoutLock(lock, unwaited);  // its failure is its own to report: nobody hears it
                --unwaitedRunning;
                finished.notify_all();
                continue;
            }
            if (queued.empty()) {
                aheadRunning = true;
                runWithoutLock(lock, ahead);  // made ahead for nobody yet: its use does it again and reports
                aheadRunning = false;
                if (!ahead.empty()) wake.notify_one();
                continue;
            }
            auto job = queued.front();
            queued.pop_front();
            lock.unlock();
            Completion done;
            std::exception_ptr error;
            try {
                done = job->work();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            job->done = std::move(done);
            job->error = error;
            job->work = nullptr;
            job->finished = true;
            finished.notify_all();
        }
    }

    void startWorkers() {
        if (!workers.empty()) return;
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        for (unsigned i = 0; i < n; ++i) workers.emplace_back([this] { workerLoop(); });
    }
};

AsyncQueue::AsyncQueue() : impl_(std::make_unique<Impl>()) {}

AsyncQueue::~AsyncQueue() {
    waitUnwaited();  // written for a later start: not lost with the queue
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->queued.clear();
        impl_->ahead.clear();
    }
    impl_->wake.notify_all();
    for (auto& t : impl_->workers) t.join();
}

void AsyncQueue::run(std::function<Completion()> work) {
    auto job = std::make_shared<Impl::Job>();
    job->work = std::move(work);
    {
        std::lock_guard lock(impl_->mutex);
        job->dueFrame = impl_->frame + static_cast<std::uint64_t>(impl_->frameDelay);
        impl_->queued.push_back(job);
        impl_->inFlight.push_back(job);
        impl_->startWorkers();
    }
    impl_->wake.notify_one();
}

void AsyncQueue::runAhead(std::function<void()> work) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->ahead.push_back(std::move(work));
        impl_->startWorkers();
    }
    impl_->wake.notify_one();
}

void AsyncQueue::runUnwaited(std::function<void()> work) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->unwaited.push_back(std::move(work));
        impl_->startWorkers();
    }
    impl_->wake.notify_one();
}

void AsyncQueue::waitUnwaited() {
    std::unique_lock lock(impl_->mutex);
    impl_->finished.wait(lock, [this] { return impl_->unwaited.empty() && impl_->unwaitedRunning == 0; });
}

void AsyncQueue::post(Completion done) {
    std::lock_guard lock(impl_->mutex);
    impl_->posted.push_back(std::move(done));
}

void AsyncQueue::drain(std::uint64_t frame) {
    std::vector<std::shared_ptr<Impl::Job>> due;
    std::vector<Completion> posted;
    {
        std::unique_lock lock(impl_->mutex);
        impl_->frame = frame;
        auto& jobs = impl_->inFlight;
        if (impl_->frameDelay > 0) {
            // Due jobs complete now, in the order they were started, however long their work takes.
            for (auto& job : jobs)
                if (job->dueFrame <= frame) {
                    impl_->finished.wait(lock, [&] { return job->finished; });
                    due.push_back(job);
                }
        } else {
            for (auto& job : jobs)
                if (job->finished) due.push_back(job);
        }
        std::erase_if(jobs, [&](const auto& j) { return std::find(due.begin(), due.end(), j) != due.end(); });
        posted.swap(impl_->posted);
    }
    // Completions may start more work: the lock is free while they run. A failed work
    // item fails here, on the main thread, after the others have had their turn.
    std::exception_ptr firstError;
    auto runOne = [&](Completion& c, const std::exception_ptr& error) {
        try {
            if (error) std::rethrow_exception(error);
            if (c) c();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    };
    for (auto& job : due) runOne(job->done, job->error);
    for (auto& c : posted) runOne(c, nullptr);
    if (firstError) std::rethrow_exception(firstError);
}

bool AsyncQueue::pending() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->inFlight.empty() || !impl_->posted.empty();
}

void AsyncQueue::setFrameDelay(int frames) {
    std::lock_guard lock(impl_->mutex);
    impl_->frameDelay = std::max(0, frames);
}

AsyncQueue& asyncQueue() { return Installed<AsyncQueue>::get(); }
void setAsyncQueue(AsyncQueue* q) { Installed<AsyncQueue>::set(q); }

}  // namespace rt
