/*
 * Runs a decoder on a worker thread and hands its timed frames to the caller. run() fills frames_
 * until it is full, then sleeps; takeDue() drains it by clock and wakes the worker. Pictures
 * return through spare_ to be filled again. mutex_ guards what both threads share, and changed_
 * carries the wake-ups in both directions.
 */
#include "runtime/video/ffmpeg/FrameQueue.h"

namespace rt::video {
namespace {

// Decoded ahead: enough to ride out a slow frame, few enough to keep memory low
// (a 1080x1920 picture is 8 MB).
constexpr std::size_t kAhead = 3;
constexpr std::size_t kMostSpare = 2;

}  // namespace

FrameQueue::FrameQueue(std::string file, int coverW, int coverH) : coverW_(coverW), coverH_(coverH) {
    // Started in the body, once the members are built, because run() locks mutex_ straight away.
    worker_ = std::thread([this, f = std::move(file)]() mutable { run(std::move(f)); });
}

FrameQueue::~FrameQueue() {
    {
        // Set under the lock, so the worker cannot test stop_ and then sleep through the notify.
        // The lock must be released before join(), as the worker needs it to leave.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void FrameQueue::setCover(int w, int h) {
    std::lock_guard lock(mutex_);
    coverW_ = w;
    coverH_ = h;
}

void FrameQueue::run(std::string file) {
    std::string error;
    auto decoder = VideoDecoder::open(file, error);
    if (!decoder) {
        std::lock_guard lock(mutex_);
        opened_ = true;
        done_ = true;
        error_ = error.empty() ? "cannot open" : error;
        changed_.notify_all();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        opened_ = true;
        hasSound_ = decoder->hasSound();
    }
    for (;;) {
        int w = 0, h = 0;
        BitmapDataPtr reuse;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || frames_.size() < kAhead; });
            if (stop_) return;
            w = coverW_;
            h = coverH_;
            if (!spare_.empty()) {
                reuse = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        DecodedFrame frame;
        // Decoded without the lock, so takeDue() can go on taking frames meanwhile.
        const auto result = decoder->next(w, h, frame, std::move(reuse));
        std::lock_guard lock(mutex_);
        if (result == VideoDecoder::Result::Frame) {
            frames_.push_back(std::move(frame));
        } else {
            done_ = true;
            if (result == VideoDecoder::Result::Broken) error_ = decoder->error().empty() ? "damaged" : decoder->error();
        }
        changed_.notify_all();
        if (result != VideoDecoder::Result::Frame) return;
    }
}

FrameQueue::Taken FrameQueue::takeDue(double clock, bool wait) {
    Taken taken;
    std::unique_lock lock(mutex_);
    for (;;) {
        // With frames at 0.00, 0.04 and 0.08 and a clock of 0.05, the first goes to spare_, the
        // second is returned and the third stays.
        while (!frames_.empty() && frames_.front().time <= clock) {
            if (taken.any && spare_.size() < kMostSpare) spare_.push_back(std::move(taken.last.pixels));
            taken.last = std::move(frames_.front());
            taken.any = true;
            frames_.pop_front();
        }
        // Must come before the wait below: the worker may be asleep on a queue that was full until
        // now.
        changed_.notify_all();
        if (!frames_.empty() || done_ || !wait) break;
        changed_.wait(lock);
    }
    taken.opened = opened_;
    taken.hasSound = hasSound_;
    taken.finished = done_ && frames_.empty();
    if (taken.finished) taken.error = error_;
    return taken;
}

void FrameQueue::giveBack(BitmapDataPtr pixels) {
    std::lock_guard lock(mutex_);
    if (spare_.size() < kMostSpare) spare_.push_back(std::move(pixels));
}

}  // namespace rt::video
