#pragma once
// What both video pages do with the platform's video: the availability report, a stream
// on the first plane over a viewport with its status reports, and stopping it all (the
// stream's pending reports are dropped with it).
#include <functional>
#include <memory>
#include <string>

#include "runtime/video/Video.h"

namespace pages {

class PageVideo {
public:
    ~PageVideo() { stop(); }

    bool videoPlaneAvailable = false;
    rt::VideoPlanePtr svid;
    rt::VideoStreamPtr ns;

    // Arms the platform's availability report; `arrived` runs when it comes, with
    // videoPlaneAvailable set, unless `alive` has expired or stop() came first.
    void arm(std::function<void()> arrived, std::weak_ptr<void> alive);
    // A stream whose not-found and stopped reports run `ended` (once); on a platform
    // with a plane, the first plane shows it over `viewport`. False without a plane.
    bool open(const rt::Rect& viewport, std::function<void()> ended);
    void play(const std::string& assetPath);
    // Disarms the report (only when this page armed it: it is the platform's one),
    // detaches the stream from the plane and closes it.
    void stop();
    bool playing() const { return ns != nullptr; }

private:
    bool armed_ = false;
};

}  // namespace pages
