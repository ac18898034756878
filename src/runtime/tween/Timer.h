#pragma once
// A repeating timer on the host's clock: fires every `delay` seconds while running,
// `repeatCount` times (0: without end). Destroying it stops it, also from inside
// its own callbacks.
#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class Timer {
public:
    explicit Timer(double delaySeconds, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> onTimer;     // each tick
    std::function<void()> onComplete;  // after the last tick of a counted timer

    void start();  // resumes counting from where it stopped
    void stop();
    void reset();  // stops and forgets the ticks and the time counted
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    int repeatCount() const { return repeatCount_; }
    double delay() const { return delay_; }
    void setDelay(double s) { delay_ = s; }

    // Called by the clock; several ticks may fall in one long frame. A delay of zero
    // or less ticks once per call.
    void advance(double seconds);

private:
    double delay_;
    int repeatCount_;
    int count_ = 0;
    double accumulated_ = 0;
    bool running_ = false;
    std::shared_ptr<bool> alive_;  // false once destroyed, for the clock and callbacks
};

// Advances every running timer (the host calls it once per frame).
void advanceTimers(double seconds);
// Whether a running timer will still come to an end: a counted one. A timer without
// end (a flicker, a poll) never settles, so it does not count.
bool timersPending();

}  // namespace rt
