/*
 * Runs one app at a time on a stage that outlives it. The modules reach the tweener, queue, sounds
 * and videos through process-wide pointers, so install must run again whenever the queue or the
 * video system is replaced, and the destructor clears those pointers. Stopping an app swaps in a
 * fresh queue and video system.
 */
#include "runtime/host/AppRunner.h"

#include "runtime/common/FrameSteps.h"
#include "runtime/files/Folders.h"

namespace rt {

AppRunner::AppRunner(AppFactory factory, HostOptions options, std::unique_ptr<SoundSystem> sound,
                     VideoFactory videos)
    : factory_(factory), options_(std::move(options)), sound_(std::move(sound)), makeVideos_(std::move(videos)) {
    setFolders(desktopFolders(options_.bookDir, options_.dataDir));
    // The stage comes before newVideos, which passes it to the factory, and the queue before
    // install, which configures it.
    stage_ = make<Stage>(options_.width, options_.height);
    stage_->setFrameRate(30);
    queue_ = std::make_unique<AsyncQueue>();
    newVideos();
    install();
}

AppRunner::~AppRunner() {
    stopApp();
    queue_.reset();  // waits for workers; their completions would find nothing to call
    setVideos(nullptr);
    videos_.reset();
    setTweens(nullptr);
    setAsyncQueue(nullptr);
    setSounds(nullptr);
}

void AppRunner::install() {
    queue_->setFrameDelay(options_.headless ? options_.loadFrames : 0);
    setTweens(&tweener_);
    setAsyncQueue(queue_.get());
    setDevicePlatform(options_.platform);
    setSounds(sound_.get());
    setVideos(videos_.get());
}

void AppRunner::newVideos() {
    // Uninstalled first, so that the global pointer never refers to a destroyed video system.
    setVideos(nullptr);
    videos_.reset();
    if (makeVideos_) videos_ = makeVideos_(*stage_);
}

void AppRunner::start() {
    app_ = factory_();
    app_->start(*stage_, options_);
    running_ = true;
}

void AppRunner::stopApp() {
    // Makes stopping harmless before start and when repeated, as when the destructor runs.
    if (!running_) return;
    running_ = false;
    app_->stop();
    stage_->removeChildren();
    stage_->removeAllEventListeners();
    stage_->graphics().clear();
    app_.reset();
    if (sound_) sound_->stopAll();
    // What the old app scheduled must not reach the new one (or nothing at all).
    tweener_.clear();
    queue_ = std::make_unique<AsyncQueue>();
    newVideos();
    install();
}

void AppRunner::relaunch() {
    stopApp();
    start();
}

void AppRunner::frame(double seconds, const std::function<void()>& deliverInput) {
    ++frame_;
    // Completed loads arrive before input and listeners, so both see their results in this frame.
    queue_->drain(frame_);
    if (deliverInput) deliverInput();
    runFrameSteps(FrameStep::Clips, FrameStep::Clips, seconds);
    stage_->enterFrame();
    runFrameSteps(FrameStep::Sounds, FrameStep::Sensors, seconds);
}

bool AppRunner::busy() const {
    // There is no app before start or after stopApp, hence the null check.
    return queue_->pending() || frameStepsPending() || (app_ && app_->busy());
}

}  // namespace rt
