#pragma once
// The part of a host that both backends share: it owns the stage, the tweener and the
// async queue, installs them as the app's own, runs the app and steps its frames.
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/async/AsyncQueue.h"
#include "runtime/display/Stage.h"
#include "runtime/host/App.h"
#include "runtime/sound/Sound.h"
#include "runtime/tween/Tweener.h"
#include "runtime/video/Video.h"

namespace rt {

// Makes the host's video backend for the stage (anew for every app it runs).
using VideoFactory = std::function<std::unique_ptr<VideoSystem>(Stage&)>;

class AppRunner {
public:
    // `options` must carry the resolved screen size; `sound` is the host's backend, and
    // `videos` makes its video one (none: a platform without a video plane).
    AppRunner(AppFactory factory, HostOptions options, std::unique_ptr<SoundSystem> sound,
              VideoFactory videos = {});
    ~AppRunner();  // stops the app and uninstalls everything it installed
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    void start();
    // Ends the app and starts a new one on an empty stage, with nothing left scheduled.
    void relaunch();

    // One display frame that lasted `seconds`: hands back finished async work, lets the
    // host deliver its input, then runs the modules' frame steps in their fixed order
    // (runtime/common/FrameSteps.h) with the enter-frame listeners after the clips.
    void frame(double seconds, const std::function<void()>& deliverInput = {});
    std::uint64_t frameNumber() const { return frame_; }  // frames run so far

    // Anything still to come that a robot's `settle` waits for.
    bool busy() const;

    Stage& stage() { return *stage_; }
    App& app() { return *app_; }
    const HostOptions& options() const { return options_; }
    AsyncQueue& queue() { return *queue_; }

private:
    void install();
    void newVideos();
    void stopApp();

    AppFactory factory_;
    HostOptions options_;
    std::unique_ptr<SoundSystem> sound_;
    VideoFactory makeVideos_;
    std::unique_ptr<VideoSystem> videos_;
    StagePtr stage_;
    Tweener tweener_;
    std::unique_ptr<AsyncQueue> queue_;
    std::unique_ptr<App> app_;
    bool running_ = false;
    std::uint64_t frame_ = 0;
};

}  // namespace rt
