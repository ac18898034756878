/*
 * Brings a page's video up in steps: arm() learns whether a plane is available, open() attaches a
 * new stream to the first plane, and play() gives that stream its file URL. stop() undoes as much
 * as was reached and clears the pointers, so it can run again from the destructor.
 */
#include "pages/PageVideo.h"

#include "pages/VideoUrl.h"

namespace pages {

void PageVideo::arm(std::function<void()> arrived, std::weak_ptr<void> alive) {
    armed_ = true;
    rt::videos().requestAvailability(
        [this, arrived = std::move(arrived)](bool available) {
            armed_ = false;
            videoPlaneAvailable = available;
            arrived();
        },
        std::move(alive));
}

bool PageVideo::open(const rt::Rect& viewport, std::function<void()> ended) {
    ns = rt::videos().openStream();
    ns->setOnStatus([this, ended = std::move(ended)](rt::StreamStatus s) {
        if (s != rt::StreamStatus::FileNotFound && s != rt::StreamStatus::Stopped) return;
        if (ns) ns->setOnStatus(nullptr);
        ended();
    });
    // Without an availability report this is null: open() returns false, yet the stream exists and
    // playing() is true until stop().
    svid = videoPlaneAvailable ? rt::videos().firstPlane() : nullptr;
    if (!svid) return false;
    svid->setViewport(viewport);
    svid->attachStream(ns);
    return true;
}

void PageVideo::play(const std::string& assetPath) {
    if (ns) ns->play(videoUrl(assetPath));
}

void PageVideo::stop() {
    if (armed_) rt::videos().cancelAvailability();
    armed_ = false;
    if (svid) svid->attachStream(nullptr);
    svid = nullptr;
    if (ns) {
        ns->setOnStatus(nullptr);
        ns->close();
    }
    ns = nullptr;
}

}  // namespace pages
