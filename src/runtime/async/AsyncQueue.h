#pragma once
// Work done off the main thread (decoding, HTTP) whose result is handed back on the
// main thread between frames. With a frame delay set (headless), a job started in
// frame k completes at the start of frame k + delay, waiting for its worker if need
// be, so runs repeat exactly.
#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class AsyncQueue {
public:
    using Completion = std::function<void()>;

    AsyncQueue();
    ~AsyncQueue();  // waits for running workers; their completions are dropped

    // Main thread: runs `work` on a worker thread; the completion it returns (may be
    // empty) runs on the main thread in drain(). An exception thrown by the work is
    // thrown again by drain(), after the other due completions have run.
    void run(std::function<Completion()> work);
    // Main thread: work made ready ahead of its use, which nobody waits for: run on a
    // worker once no job of run() is waiting for one, one such work at a time in the
    // order given; it completes nothing, never holds a drain and is not pending. Not
    // begun when the queue ends, it is dropped.
    void runAhead(std::function<void()> work);
    // Main thread: work whose end nobody waits for (a file written for a later start): run
    // on a worker as run()'s are, but no drain waits for it, with or without a frame delay,
    // and it is not pending. waitUnwaited() waits for it; the queue's end runs it if not
    // begun. A failure is the work's own to report.
    void runUnwaited(std::function<void()> work);
    // Main thread: returns once every work of runUnwaited() has finished (what it wrote is
    // there to read, or to clear).
    void waitUnwaited();
    // Queues a completion from any thread without a worker of ours (e.g. a library callback).
    void post(Completion done);

    // Main thread, once per frame before anything else: runs the completions that are due.
    void drain(std::uint64_t frame);
    bool pending() const;

    // 0: a completion runs at the first drain after its work is done (windowed host).
    // N > 0: deterministic, as described above.
    void setFrameDelay(int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

AsyncQueue& asyncQueue();
void setAsyncQueue(AsyncQueue* q);

}  // namespace rt
