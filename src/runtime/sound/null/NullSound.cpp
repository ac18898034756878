// The null backend: no device. Each playback is a span of the backend's clock, as long as
// the file's real duration times its repeats; advance() moves the clock and ends the spans
// that are over, in the order they end, so headless runs repeat exactly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "runtime/sound/Sound.h"
#include "runtime/sound/SoundPaths.h"
#include "runtime/sound/decoder/AudioDecoder.h"

namespace rt {
namespace {

double clampVolume(double v) { return std::clamp(v, 0.0, 1.0); }

// State shared by the system, its sounds and their playbacks, so a sound or playback kept longer
// than the system still has its clock. A live playback and the core hold each other until the
// playback is taken off `live`.
struct NullCore {
    std::string bookDir;
    double clockMs = 0;
    double master = 1;
    std::map<std::string, double> durations;  // by path; negative: unreadable
    std::vector<std::shared_ptr<class NullPlayback>> live;  // started, not yet stopped or ended
    unsigned long long nextId = 0;

    // Failures are remembered too, so each path is read, and complained about, at most once.
    double durationOf(const std::string& path) {
        auto it = durations.find(path);
        if (it != durations.end()) return it->second;
        double ms = audio::readDurationMs(resolveSoundPath(bookDir, path));
        if (ms < 0) std::fprintf(stderr, "sound: cannot read %s\n", path.c_str());
        durations[path] = ms;
        return ms;
    }
};

class NullPlayback final : public Playback {
public:
    // A 1000 ms file started at 400 with 3 repeats lasts 600 + 2 × 1000 = 2600 ms. An unreadable
    // file has length 0 and so is due at the next advance().
    NullPlayback(std::shared_ptr<NullCore> core, double durationMs, double startMs, int repeats, double volume)
        : core_(std::move(core)), id_(core_->nextId++), startClock_(core_->clockMs), volume_(clampVolume(volume)) {
        duration_ = std::max(durationMs, 0.0);
        start_ = std::clamp(startMs, 0.0, duration_);
        // The first pass runs from start_ to the end, every later one the whole file.
        length_ = (duration_ - start_) + static_cast<double>(std::max(repeats, 1) - 1) * duration_;
    }

    double position() const override { return active_ ? positionAt(core_->clockMs) : frozen_; }
    double volume() const override { return volume_; }
    void setVolume(double v) override { volume_ = clampVolume(v); }
    void stop() override { end(core_->clockMs); }
    bool active() const override { return active_; }

    double endClock() const { return startClock_ + length_; }
    unsigned long long id() const { return id_; }
    // Ends at the playback's own end time, not the current clock, which may be well past it. It is
    // already inactive when the handler runs; stop() calls no handler.
    void finish() {
        end(endClock());
        notifyComplete();
    }

private:
    // Maps a clock time to a place in the file. In the 2600 ms example, 700 ms after the start is
    // 100 ms into the second pass. At the full length it gives the file's end, where the remainder
    // would give 0; a zero duration returns before the division.
    double positionAt(double clock) const {
        double played = std::min(clock - startClock_, length_);
        double firstPass = duration_ - start_;
        if (played < firstPass || duration_ <= 0) return start_ + played;
        if (played >= length_) return duration_;
        return std::fmod(played - firstPass, duration_);
    }
    void end(double clock) {
        // A second end keeps the position frozen by the first.
        if (!active_) return;
        frozen_ = positionAt(clock);
        active_ = false;
    }

    std::shared_ptr<NullCore> core_;
    unsigned long long id_;
    double startClock_;
    double duration_ = 0, start_ = 0, length_ = 0;
    double volume_;
    double frozen_ = 0;
    bool active_ = true;
};

class NullSound final : public Sound {
public:
    NullSound(std::shared_ptr<NullCore> core, std::string path) : Sound(std::move(path)), core_(std::move(core)) {}

    PlaybackPtr play(double startMs, int repeats, double volume) override {
        double duration = core_->durationOf(url());
        auto p = std::make_shared<NullPlayback>(core_, duration, startMs, repeats, volume);
        // The list's reference keeps the playback running even if the caller drops the returned
        // pointer.
        core_->live.push_back(p);
        return p;
    }

private:
    std::shared_ptr<NullCore> core_;
};

class NullSoundSystem final : public SoundSystem {
public:
    explicit NullSoundSystem(std::string bookDir) : core_(std::make_shared<NullCore>()) {
        core_->bookDir = std::move(bookDir);
    }
    // Emptying the list also breaks the hold that core and playbacks have on each other, which
    // would otherwise keep both alive.
    ~NullSoundSystem() override { stopAll(); }

    SoundPtr open(const std::string& path) override { return std::make_shared<NullSound>(core_, path); }

    void stopAll() override {
        auto live = std::move(core_->live);
        core_->live.clear();
        for (auto& p : live) p->stop();
    }

    void setMasterVolume(double v) override { core_->master = clampVolume(v); }
    double masterVolume() const override { return core_->master; }

    // The clock takes the whole step before any handler runs, so a playback started by a handler
    // begins at the new time, not at the moment the earlier one ended.
    void advance(double seconds) override {
        core_->clockMs += seconds * 1000.0;
        // A handler may start or stop playbacks; each round takes the earliest one due.
        for (;;) {
            // Handlers may have stopped playbacks since the last round; left in the list, one
            // could be picked and report completion.
            prune();
            std::shared_ptr<NullPlayback> due;
            for (auto& p : core_->live) {
                // The small tolerance lets a playback end on time when summed steps fall just
                // short through rounding.
                if (p->endClock() > core_->clockMs + 1e-6) continue;
                // Equal end times go by the lower id, the one played first, which keeps the order
                // the same on every run.
                if (!due || p->endClock() < due->endClock() ||
                    (p->endClock() == due->endClock() && p->id() < due->id()))
                    due = p;
            }
            if (!due) break;
            due->finish();
        }
    }

    int activeCount() const override {
        // Stopped playbacks stay listed until the next advance(), so the list's size would count
        // too many.
        return static_cast<int>(std::count_if(core_->live.begin(), core_->live.end(),
                                              [](auto& p) { return p->active(); }));
    }

private:
    void prune() {
        auto& live = core_->live;
        live.erase(std::remove_if(live.begin(), live.end(),
                                  [](auto& p) { return !p->active(); }),
                   live.end());
    }

    std::shared_ptr<NullCore> core_;
};

}  // namespace

std::unique_ptr<SoundSystem> makeNullSoundSystem(std::string bookDir) {
    return std::make_unique<NullSoundSystem>(std::move(bookDir));
}

}  // namespace rt
