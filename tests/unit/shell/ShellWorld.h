#pragma once
// The reader's main object over the bundled book on a headless 1080 x 1920 stage, with
// a fresh data folder, stepped frame by frame the way the hosts step it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ORVENG.h"
#include "orv/ApplicationDescriptor.h"
#include "orv/Status.h"
#include "runtime/async/AsyncQueue.h"
#include "runtime/device/Accelerometer.h"
#include "runtime/files/Folders.h"
#include "runtime/host/AppRunner.h"
#include "runtime/sound/Sound.h"
#include "support/HeadlessOptions.h"
#include "support/TempDir.h"

namespace gwtest {

class ShellWorld {
public:
    static constexpr int W = 1080;
    static constexpr int H = 1920;

    explicit ShellWorld(int width = W, int height = H) : width_(width), height_(height) {
        const rt::HostOptions options = headlessOptions(GW_SOURCE_DIR "/book", data_.path(), width, height);
        runner_ = std::make_unique<rt::AppRunner>(&makeApp, options, rt::makeNullSoundSystem(options.bookDir));
    }
    // The accelerometer is the process's: the next test starts upright.
    ~ShellWorld() { rt::setAccelerationReading(*rt::poseReading("default")); }
    ShellWorld(const ShellWorld&) = delete;
    ShellWorld& operator=(const ShellWorld&) = delete;

    // Writes to the reader's store before the book opens (the runner has set the folders).
    void beforeStart(const std::function<void(orv::Status&)>& write) const {
        orv::Status status(orv::ApplicationDescriptor::load().id);
        write(status);
    }
    // A store that a reader of this version left on `path`, every step a forward turn but
    // the intro's re-entry.
    void beforeStartOnPath(const std::vector<int>& path) const {
        beforeStart([&](orv::Status& s) {
            std::vector<unsigned> modes;
            for (int page : path) modes.push_back(page == 105 ? 3u : 0u);
            s.setValue("versionNumber", rt::StoreValue(s.getVersionNumberRunning()));
            s.setValue("currentPath", rt::StoreValue(path));
            s.setValue("currentPathAccesMode", rt::StoreValue(modes));
        });
    }

    void start() { runner_->start(); }
    // Ends the main object and starts the app again on the same data folder.
    void relaunch() { runner_->relaunch(); }
    ORVENG& shell() const { return *current; }
    rt::Stage& stage() { return runner_->stage(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runner_->frame(1.0 / 30);
    }
    // Frames until nothing is pending; returns how many ran.
    int settle(int limit = 900) {
        int n = 0;
        while (runner_->busy() && n < limit) {
            runner_->frame(1.0 / 30);
            ++n;
        }
        rt::asyncQueue().waitUnwaited();  // the thumbnails written
        return n;
    }
    // A finger on the forward strip, lifted at once left of the middle: the turn completes.
    void turnForward() {
        stage().touchDown(width_ - 10, height_ / 2.0);
        stage().touchUp(width_ / 10.0, height_ / 2.0);
        settle();
    }

    static std::filesystem::path thumbFile(unsigned pageNum) {
        return rt::folders().documents / "thumbPages" / ("thumbPage" + std::to_string(pageNum) + ".bmd");
    }

private:
    class ShellApp : public rt::App {
    public:
        void start(rt::Stage& stage, const rt::HostOptions&) override {
            shell_ = std::make_unique<ORVENG>(stage);
            current = shell_.get();
        }
        void stop() override {
            current = nullptr;
            shell_.reset();
        }

    private:
        std::unique_ptr<ORVENG> shell_;
    };
    static std::unique_ptr<rt::App> makeApp() { return std::make_unique<ShellApp>(); }
    static inline ORVENG* current = nullptr;

    int width_, height_;
    TempDir data_;
    std::unique_ptr<rt::AppRunner> runner_;
};

}  // namespace gwtest
