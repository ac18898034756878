#pragma once
// The reader's main object over the bundled book on a headless stage of a chosen size,
// restored onto a fork, with the sounds it starts counted by path.
#include <map>
#include <memory>
#include <string>

#include "ORVENG.h"
#include "orv/ApplicationDescriptor.h"
#include "orv/Page.h"
#include "orv/SelectionBinary.h"
#include "orv/Status.h"
#include "runtime/host/AppRunner.h"
#include "runtime/render/Render.h"
#include "runtime/sound/Sound.h"
#include "support/HeadlessOptions.h"
#include "support/TempDir.h"

namespace gwtest {

// The null backend, counting every playback started of each path.
class CountingSounds : public rt::SoundSystem {
public:
    explicit CountingSounds(std::map<std::string, int>& plays)
        : inner_(rt::makeNullSoundSystem(GW_SOURCE_DIR "/book")), plays_(plays) {}
    rt::SoundPtr open(const std::string& path) override {
        return std::make_shared<Counted>(inner_->open(path), plays_[path]);
    }
    void stopAll() override { inner_->stopAll(); }
    void setMasterVolume(double v) override { inner_->setMasterVolume(v); }
    double masterVolume() const override { return inner_->masterVolume(); }
    void advance(double seconds) override { inner_->advance(seconds); }
    int activeCount() const override { return inner_->activeCount(); }

private:
    class Counted : public rt::Sound {
    public:
        Counted(rt::SoundPtr inner, int& count) : rt::Sound(inner->url()), inner_(std::move(inner)), count_(count) {}
        rt::PlaybackPtr play(double startMs, int repeats, double volume) override {
            ++count_;
            return inner_->play(startMs, repeats, volume);
        }

    private:
        rt::SoundPtr inner_;
        int& count_;
    };
    std::unique_ptr<rt::SoundSystem> inner_;
    std::map<std::string, int>& plays_;
};

class ForkWorld {
public:
    // Restored onto page 4 after the intro, with the intro video already seen.
    ForkWorld(int width = 1080, int height = 1920) : width_(width), height_(height) {
        const rt::HostOptions options = headlessOptions(GW_SOURCE_DIR "/book", data_.path(), width, height);
        runner_ = std::make_unique<rt::AppRunner>([]() -> std::unique_ptr<rt::App> { return std::make_unique<Host>(); }, options,
                                                  std::make_unique<CountingSounds>(plays_));
        runner_->start();
        orv::Status status(orv::ApplicationDescriptor::load().id);
        status.setValue("versionNumber", rt::StoreValue(status.getVersionNumberRunning()));
        status.setValue("currentPath", rt::StoreValue(std::vector<int>{0, 0, 105, 0, 1, 2, 106, 3, 4}));
        status.setValue("currentPathAccesMode", rt::StoreValue(std::vector<unsigned>{0, 0, 3, 0, 0, 0, 0, 0, 0}));
        status.setValue("VideoShowed", rt::StoreValue(true));
        shell_ = std::make_unique<ORVENG>(runner_->stage());
        settle();
    }
    ForkWorld(const ForkWorld&) = delete;
    ForkWorld& operator=(const ForkWorld&) = delete;

    ORVENG& shell() const { return *shell_; }
    rt::Stage& stage() { return runner_->stage(); }
    int width() const { return width_; }
    int height() const { return height_; }

    orv::Page& page(int pageNum) const { return *shell().getLoadedPageReference(pageNum); }
    orv::SelectionBinary& widget(int pageNum) const { return *page(pageNum).selection; }

    // Puts a page in the window's first slot in place of the fork there, shown and
    // started as the shell starts its current page.
    orv::Page& loadInFirstSlot(int pageNum) {
        shell().unloadLoadedPage(0);
        shell().loadLoadedPage(0, pageNum);
        orv::Page& p = page(pageNum);
        p.playPage(true, true);
        p.setVisible(true);
        settle();
        return p;
    }

    // A finger down and up at once on a screen point.
    void tap(double x, double y) {
        stage().touchDown(x, y);
        stage().touchUp(x, y);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i) runner_->frame(1.0 / 30);
    }
    void settle(int limit = 900) {
        for (int n = 0; runner_->busy() && n < limit; ++n) runner_->frame(1.0 / 30);
    }
    int plays(const std::string& path) const {
        const auto it = plays_.find(path);
        return it == plays_.end() ? 0 : it->second;
    }
    rt::BitmapData screen() {
        rt::BitmapData shot(width_, height_, false, 0xFF000000);
        rt::render::renderStage(stage(), shot);
        return shot;
    }

private:
    // The runner's app only lends the book's object its stage.
    struct Host : rt::App {
        void start(rt::Stage&, const rt::HostOptions&) override {}
        void stop() override {}
    };

    int width_, height_;
    std::map<std::string, int> plays_;
    TempDir data_;
    std::unique_ptr<rt::AppRunner> runner_;
    std::unique_ptr<ORVENG> shell_;  // ends before the runner takes its services away
};

}  // namespace gwtest
