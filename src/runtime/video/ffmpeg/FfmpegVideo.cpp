/*
 * Plays local video files as the stage's underlay. Each frame the system moves its live streams,
 * lets the plane pick up the attached stream's picture, and only then delivers status reports, so
 * handlers see the new picture in place. A stream takes frames from its queue by a clock that
 * follows the sound while that is active and the frame time otherwise. The system holds streams
 * weakly, so a stream lasts only while its opener, the plane or another owner keeps it.
 */
#include <cmath>
#include <filesystem>
#include <iostream>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/sound/Sound.h"
#include "runtime/tween/Tweener.h"
#include "runtime/video/Video.h"
#include "runtime/video/ffmpeg/FrameQueue.h"

namespace rt {
namespace {

using video::FrameQueue;

// "file:///a%20b.mp4" -> "/a b.mp4"; anything but a local file URL gives "".
std::string localPath(const std::string& url) {
    static const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0) return {};
    std::string path;
    for (std::size_t i = scheme.size(); i < url.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        // A % without two hex digits after it is copied as it stands.
        if (url[i] == '%' && i + 2 < url.size() && hex(url[i + 1]) >= 0 && hex(url[i + 2]) >= 0) {
            path += char(hex(url[i + 1]) * 16 + hex(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

// One stream that can play several files in turn. The last picture outlives its playback: it stays
// in shown_ until a newer frame replaces it or close() drops it.
class FfmpegStream : public VideoStream {
public:
    FfmpegStream(VideoClock clock, int coverW, int coverH) : clock_(clock), coverW_(coverW), coverH_(coverH) {}
    ~FfmpegStream() override { close(); }

    // Replaces what was playing and drops its undelivered reports. The outcome is only queued
    // here, so a handler never runs inside this call.
    void play(const std::string& fileUrl) override {
        end();
        pending_.clear();
        ++generation_;
        path_ = localPath(fileUrl);
        // With an error code, a failing file check counts as not found instead of throwing.
        std::error_code ec;
        if (path_.empty() || !std::filesystem::is_regular_file(path_, ec)) {
            std::cerr << "video: " << fileUrl << ": not found\n";
            pending_.push_back(StreamStatus::FileNotFound);
            return;
        }
        const std::string& path = path_;
        queue_ = std::make_unique<FrameQueue>(path, coverW_, coverH_);
        soundDecided_ = false;
        time_ = 0;
        endTime_ = 0;
        playing_ = true;
        pending_.push_back(StreamStatus::Started);
    }

    void close() override {
        end();
        pending_.clear();
        ++generation_;
        // Without a shown frame the plane hides itself at its next show().
        shown_ = nullptr;
    }

    void setCover(int w, int h) {
        coverW_ = w;
        coverH_ = h;
        if (queue_) queue_->setCover(w, h);
    }

    // Moves the stream's clock and takes the frame due; the reports it gathered are
    // delivered by deliverReports(), after every plane has its frame.
    void advance(double seconds) {
        if (!playing_) return;
        time_ += seconds;
        // The sound leads while it plays, so picture and sound stay together.
        if (audio_ && audio_->active()) time_ = audio_->position() / 1000;
        auto taken = queue_->takeDue(time_, clock_ == VideoClock::Virtual);
        // Whether there is sound is known only once the file has opened, so this is settled once,
        // at the first take that says so. If the picture is at 0.12 s by then, the sound starts at
        // 120 ms.
        if (!soundDecided_ && taken.opened) {
            soundDecided_ = true;
            // The file's own sound, through the app's output and its master volume, from
            // where the picture is.
            if (taken.hasSound) audio_ = sounds().open(path_)->play(time_ * 1000);
        }
        if (taken.any) {
            // The renderer may still hold the old picture, so it waits in retired_ instead of
            // going straight back to the queue.
            if (shown_) retired_.push_back(std::move(shown_));
            shown_ = std::move(taken.last.pixels);
            endTime_ = taken.last.time + taken.last.duration;
        }
        for (auto it = retired_.begin(); it != retired_.end();) {
            // A count of one means that only retired_ still holds the bitmap, so the queue may
            // have it back.
            if (it->use_count() == 1) {
                queue_->giveBack(std::move(*it));
                it = retired_.erase(it);
            } else {
                ++it;
            }
        }
        // Ends only when the queue has finished, the last frame has had its full duration and the
        // sound is over. A last frame at 9.96 s lasting 0.04 s holds the end back until 10 s. If
        // no frame was ever taken, endTime_ is still 0 and does not delay it. A decoding error
        // ends the same way, with a line on stderr.
        if (taken.finished && time_ + 1e-9 >= endTime_ && !(audio_ && audio_->active())) {
            if (!taken.error.empty()) std::cerr << "video: " << path_ << ": " << taken.error << "\n";
            end();
            pending_.push_back(StreamStatus::Stopped);
        }
    }

    void deliverReports() {
        // Moved out first, so a handler that calls play() can queue new reports without disturbing
        // this loop; those go out at the next delivery.
        auto reports = std::move(pending_);
        pending_.clear();
        const auto generation = generation_;
        for (StreamStatus s : reports) {
            report(s);
            if (generation_ != generation) return;  // a handler closed or replayed the stream
        }
    }

    // Playing, or a report still to come.
    bool busy() const { return playing_ || !pending_.empty(); }
    const BitmapDataPtr& shown() const { return shown_; }

private:
    // Stops decoding and sound but leaves shown_ and pending_ alone, as a natural end keeps its
    // last picture and still has Stopped to report.
    void end() {
        playing_ = false;
        queue_.reset();
        retired_.clear();
        if (audio_) audio_->stop();
        audio_ = nullptr;
    }

    VideoClock clock_;
    int coverW_, coverH_;
    std::unique_ptr<FrameQueue> queue_;
    PlaybackPtr audio_;
    BitmapDataPtr shown_;
    // Emptied together with the queue, as its bitmaps are kept only to be given back.
    std::vector<BitmapDataPtr> retired_;  // shown before, maybe still held by the renderer
    std::vector<StreamStatus> pending_;
    double time_ = 0, endTime_ = 0;
    // While true, queue_ is set; advance() relies on this.
    bool playing_ = false;
    bool soundDecided_ = false;
    // Raised by play() and close(), so deliverReports() can tell that a handler made the remaining
    // reports stale.
    std::uint64_t generation_ = 0;
    std::string path_;
};

// Shows the attached stream's current frame through one bitmap, which it installs as the stage's
// underlay when there is a frame and takes away when there is none.
class FfmpegPlane : public VideoPlane {
public:
    explicit FfmpegPlane(Stage& stage)
        : stage_(stage), viewport_{0, 0, double(stage.stageWidth()), double(stage.stageHeight())} {
        picture_->setName("videoPlane");
    }
    // Still uses the stage, so the last owner must let go of the plane before the stage is
    // destroyed.
    ~FfmpegPlane() override { hide(); }

    void setViewport(const Rect& r) override {
        viewport_ = r;
        if (stream_) stream_->setCover(coverW(), coverH());
        place();
    }
    void attachStream(VideoStreamPtr s) override {
        // A null pointer or a stream of another kind leaves stream_ empty, and show() then hides
        // the picture.
        stream_ = std::dynamic_pointer_cast<FfmpegStream>(std::move(s));
        if (stream_) stream_->setCover(coverW(), coverH());
        show();
    }

    // After the streams have moved: the attached stream's frame, under the whole tree.
    void show() {
        const BitmapDataPtr frame = stream_ ? stream_->shown() : nullptr;
        if (!frame) {
            hide();
            return;
        }
        // Compares pointers: the same bitmap means no new frame, so the stage is not told of a
        // change.
        if (frame != picture_->bitmapData()) {
            picture_->setBitmapData(frame);
            place();
            if (stage_.underlay() != picture_) stage_.setUnderlay(picture_);
            stage_.underlayChanged();
        }
    }

    // At least 1, so an empty viewport still asks for a usable size.
    int coverW() const { return std::max(1, int(std::lround(viewport_.width))); }
    int coverH() const { return std::max(1, int(std::lround(viewport_.height))); }

private:
    void hide() {
        // Removes only its own picture; an underlay set by someone else stays.
        if (stage_.underlay() == picture_) stage_.setUnderlay(nullptr);
        // Lets go of the frame, and makes whichever frame comes next count as new.
        picture_->setBitmapData(nullptr);
    }
    // The picture covers the viewport, its overflow cut evenly on both sides, at whole
    // pixels so it is copied, not resampled.
    void place() {
        const auto& b = picture_->bitmapData();
        if (!b) return;
        // A frame 1706 wide in a viewport 1280 wide at x 0 lands at (1280 - 1706) / 2 = -213,
        // losing 213 pixels on each side.
        picture_->setPosition(std::round(viewport_.x + (viewport_.width - b->width()) / 2),
                              std::round(viewport_.y + (viewport_.height - b->height()) / 2));
        const double l = viewport_.x, t = viewport_.y, r = l + viewport_.width, btm = t + viewport_.height;
        picture_->setClipPolygon({{l, t}, {r, t}, {r, btm}, {l, btm}});
        // Needed when only the viewport moved. On the first frame the picture is not the underlay
        // yet, and show() reports the change itself.
        if (stage_.underlay() == picture_) stage_.underlayChanged();
    }

    Stage& stage_;
    Rect viewport_;
    std::shared_ptr<FfmpegStream> stream_;
    BitmapPtr picture_ = std::make_shared<Bitmap>();
};

class FfmpegVideoSystem : public VideoSystem {
public:
    FfmpegVideoSystem(Stage& stage, VideoClock clock) : stage_(stage), clock_(clock) {}
    ~FfmpegVideoSystem() override { cancelAvailability(); }

    void requestAvailability(std::function<void(bool)> fn, std::weak_ptr<void> alive) override {
        // A new request replaces one still waiting, so at most one report is armed.
        cancelAvailability();
        // The report comes at the next frame, as a platform's would.
        pending_ = tweens().delayedCall(0, [fn = std::move(fn)] { fn(true); }, std::move(alive), this);
    }
    void cancelAvailability() override {
        // Tween ids start at 1, so 0 can mean none. Killing a call that has already run finds
        // nothing and does no harm.
        if (pending_) tweens().kill(pending_);
        pending_ = 0;
    }
    VideoPlanePtr firstPlane() override {
        if (!plane_) plane_ = std::make_shared<FfmpegPlane>(stage_);
        return plane_;
    }
    VideoStreamPtr openStream() override {
        // Before there is a plane, the stage size stands in; attachStream() later sets the plane's
        // own size.
        const int w = plane_ ? plane_->coverW() : stage_.stageWidth();
        const int h = plane_ ? plane_->coverH() : stage_.stageHeight();
        auto s = std::make_shared<FfmpegStream>(clock_, w, h);
        streams_.push_back(s);
        return s;
    }

    void advance(double seconds) override {
        // Holds the streams for the whole call, so a handler that drops its last pointer does not
        // destroy one in the middle of a report. Streams opened by a handler join at the next
        // frame.
        std::vector<std::shared_ptr<FfmpegStream>> live;
        for (auto it = streams_.begin(); it != streams_.end();) {
            if (auto s = it->lock()) {
                live.push_back(std::move(s));
                ++it;
            } else {
                it = streams_.erase(it);
            }
        }
        for (auto& s : live) s->advance(seconds);
        if (plane_) plane_->show();
        for (auto& s : live) s->deliverReports();
    }

    bool busy() const override {
        for (const auto& w : streams_)
            if (auto s = w.lock(); s && s->busy()) return true;
        return false;
    }

private:
    Stage& stage_;
    VideoClock clock_;
    // Id of the armed availability call, kept so that it can be cancelled.
    TweenId pending_ = 0;
    std::shared_ptr<FfmpegPlane> plane_;
    // Expired entries are removed by advance(); busy() merely skips them.
    std::vector<std::weak_ptr<FfmpegStream>> streams_;
};

}  // namespace

std::unique_ptr<VideoSystem> makeFfmpegVideoSystem(Stage& stage, VideoClock clock) {
    return std::make_unique<FfmpegVideoSystem>(stage, clock);
}

}  // namespace rt
