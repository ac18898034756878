/*
 * Stands in where no video can be played: availability is reported as false, there is no plane,
 * and streams ignore play and close. The accessors for the current video system and the
 * registration of its frame step live here too.
 */
#include <cstdint>

#include "runtime/common/FrameSteps.h"
#include "runtime/tween/Tweener.h"
#include "runtime/video/Video.h"
#include "runtime/common/Installed.h"

namespace rt {
namespace {

class NoStream : public VideoStream {
public:
    void play(const std::string&) override {}
    void close() override {}
};

class NoVideoSystem : public VideoSystem {
public:
    void requestAvailability(std::function<void(bool)> fn, std::weak_ptr<void> alive) override {
        // One request is pending at a time; a new one replaces the last, whose callback is
        // dropped.
        cancelAvailability();
        // The report comes at the next frame, as a platform's would.
        pending_ = tweens().delayedCall(0, [fn = std::move(fn)] { fn(false); }, std::move(alive), this);
    }
    void cancelAvailability() override {
        if (pending_) tweens().kill(pending_);
        pending_ = 0;
    }
    VideoPlanePtr firstPlane() override { return nullptr; }
    VideoStreamPtr openStream() override { return std::make_shared<NoStream>(); }

private:
    TweenId pending_ = 0;
};

}  // namespace

std::unique_ptr<VideoSystem> makeNoVideoSystem() { return std::make_unique<NoVideoSystem>(); }

VideoSystem& videos() { return Installed<VideoSystem, NoVideoSystem>::get(); }
void setVideos(VideoSystem* system) { Installed<VideoSystem, NoVideoSystem>::set(system); }

namespace {
// Initialised for its side effect, the registration. The lambda calls videos() each time, so a
// system set later is the one asked.
[[maybe_unused]] const bool kStepRegistered =
    registerFrameStep(FrameStep::Videos, {&advanceVideos, [] { return videos().busy(); }});
}  // namespace

}  // namespace rt
