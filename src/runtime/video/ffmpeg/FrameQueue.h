#pragma once
// A stream's decoding worker and the frames it hands to the main thread. The worker
// decodes ahead by a few frames and then waits; the main thread takes the frames that
// are due and gives their pictures back for reuse once nothing draws them any more.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/video/ffmpeg/VideoDecoder.h"

namespace rt::video {

class FrameQueue {
public:
    // Starts decoding `file` at once, each frame covering coverW x coverH.
    FrameQueue(std::string file, int coverW, int coverH);
    ~FrameQueue();  // stops the worker and waits for it
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    void setCover(int w, int h);

    struct Taken {
        bool any = false;
        DecodedFrame last;       // the latest frame due, when any
        bool opened = false;     // the worker has read the file's header (or failed to)
        bool hasSound = false;   // the file holds a sound stream
        bool finished = false;   // the worker is done and every frame has been taken
        std::string error;       // why it ended early (a damaged file), else empty
    };
    // Every frame due by `clock` (seconds); only the latest is kept. With `wait`, blocks
    // until the worker has decoded past `clock` or is done, so the result never depends
    // on how fast it ran.
    Taken takeDue(double clock, bool wait);
    // A picture nothing else holds any more, for the worker to fill again.
    void giveBack(BitmapDataPtr pixels);

private:
    void run(std::string file);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<DecodedFrame> frames_;
    std::vector<BitmapDataPtr> spare_;
    int coverW_, coverH_;
    bool stop_ = false;
    bool opened_ = false, hasSound_ = false;
    bool done_ = false;
    std::string error_;
    std::thread worker_;
};

}  // namespace rt::video
