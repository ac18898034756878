#pragma once
// A sound system for the tests: the null backend underneath, with a record of every
// playback started, so a test can see which sounds the clips played and how loud.
#include <memory>
#include <string>
#include <vector>

#include "runtime/sound/Sound.h"

namespace cliptest {

class RecordingSounds : public rt::SoundSystem {
public:
    struct Played {
        std::string path;
        rt::PlaybackPtr playback;
    };

    explicit RecordingSounds(std::string bookDir) : inner_(rt::makeNullSoundSystem(std::move(bookDir))) {
        rt::setSounds(this);
    }
    ~RecordingSounds() override { rt::setSounds(nullptr); }

    rt::SoundPtr open(const std::string& path) override {
        return std::make_shared<Recorded>(path, inner_->open(path), played);
    }
    void stopAll() override { inner_->stopAll(); }
    void setMasterVolume(double v) override { inner_->setMasterVolume(v); }
    double masterVolume() const override { return inner_->masterVolume(); }
    void advance(double seconds) override { inner_->advance(seconds); }
    int activeCount() const override { return inner_->activeCount(); }

    // Playbacks of one path, oldest first.
    std::vector<rt::PlaybackPtr> of(const std::string& path) const {
        std::vector<rt::PlaybackPtr> out;
        for (const auto& p : played)
            if (p.path == path) out.push_back(p.playback);
        return out;
    }

    std::vector<Played> played;

private:
    class Recorded : public rt::Sound {
    public:
        Recorded(const std::string& path, rt::SoundPtr inner, std::vector<Played>& log)
            : Sound(path), inner_(std::move(inner)), log_(log) {}
        rt::PlaybackPtr play(double startMs, int repeats, double volume) override {
            auto p = inner_->play(startMs, repeats, volume);
            log_.push_back({url(), p});
            return p;
        }

    private:
        rt::SoundPtr inner_;
        std::vector<Played>& log_;
    };

    std::unique_ptr<rt::SoundSystem> inner_;
};

}  // namespace cliptest
