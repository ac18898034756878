#pragma once
// Full-screen video: a video plane that draws under the whole display tree, and
// streams that play a local file onto it with status reports. A platform without a
// plane says so through the availability report, and pages skip their videos.
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"

namespace rt {

enum class StreamStatus {
    Started,
    FileNotFound,
    Stopped,  // played to its end or stopped
};

class VideoStream {
public:
    virtual ~VideoStream() = default;
    // Reports arrive on the main thread between frames, never inside a call.
    void setOnStatus(std::function<void(StreamStatus)> fn) { onStatus_ = std::move(fn); }
    virtual void play(const std::string& fileUrl) = 0;
    virtual void close() = 0;  // no report after it

protected:
    void report(StreamStatus s) {
        if (onStatus_) {
            auto fn = onStatus_;
            fn(s);
        }
    }

private:
    std::function<void(StreamStatus)> onStatus_;
};
using VideoStreamPtr = std::shared_ptr<VideoStream>;

class VideoPlane {
public:
    virtual ~VideoPlane() = default;
    virtual void setViewport(const Rect& screenRect) = 0;
    virtual void attachStream(VideoStreamPtr stream) = 0;  // nullptr detaches
};
using VideoPlanePtr = std::shared_ptr<VideoPlane>;

class VideoSystem {
public:
    virtual ~VideoSystem() = default;
    // Arms the availability report: fn(available) runs once at a later frame unless
    // `alive` has expired or the report was disarmed.
    virtual void requestAvailability(std::function<void(bool available)> fn, std::weak_ptr<void> alive) = 0;
    virtual void cancelAvailability() = 0;
    virtual VideoPlanePtr firstPlane() = 0;  // nullptr without a plane
    virtual VideoStreamPtr openStream() = 0;

    // One display frame of `seconds`, called by the host after the sounds have moved:
    // shows the frames due by then and delivers the status reports.
    virtual void advance(double /*seconds*/) {}
    // A stream is playing (a robot's `settle` waits for it).
    virtual bool busy() const { return false; }
};

// No plane at all: every availability report says unavailable.
std::unique_ptr<VideoSystem> makeNoVideoSystem();

class Stage;
enum class VideoClock {
    Real,     // frames shown as they are decoded by their time; the main thread never waits
    Virtual,  // each display frame waits until the frames due by then are decoded, so runs repeat
};
// One plane drawn as the stage's underlay; streams decoded by FFmpeg on worker threads,
// their sound played through the installed sound backend (so under its master volume).
// `stage` must outlive the system.
std::unique_ptr<VideoSystem> makeFfmpegVideoSystem(Stage& stage, VideoClock clock);

// The app's backend (a built-in no-video one until a host installs another).
VideoSystem& videos();
void setVideos(VideoSystem* system);
inline void advanceVideos(double seconds) { videos().advance(seconds); }

}  // namespace rt
