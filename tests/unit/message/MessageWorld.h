#pragma once
// The message overlay over the bundled book on a headless 1080 x 1920 stage, with the
// sheet's strips and the tilt watcher it works on, answering its reports the way the
// shell does.
#include <memory>
#include <string>
#include <vector>

#include "orv/ApplicationDescriptor.h"
#include "orv/Content.h"
#include "orv/Device.h"
#include "orv/Message.h"
#include "orv/PageCommonAssets.h"
#include "orv/Pager.h"
#include "orv/Status.h"
#include "runtime/host/AppRunner.h"
#include "runtime/render/Render.h"
#include "runtime/sound/Sound.h"
#include "runtime/text/TextField.h"
#include "support/HeadlessOptions.h"
#include "support/TempDir.h"

namespace gwtest {

class MessageWorld {
public:
    static constexpr int W = 1080;
    static constexpr int H = 1920;

    explicit MessageWorld(const std::string& language = "en") {
        const rt::HostOptions options = headlessOptions(GW_SOURCE_DIR "/book", data_.path(), W, H);
        runner_ = std::make_unique<rt::AppRunner>([]() -> std::unique_ptr<rt::App> { return std::make_unique<Host>(); },
                                                  options, rt::makeNullSoundSystem(options.bookDir));
        runner_->start();
        orv::PageCommonAssets::init();
        status_ = std::make_unique<orv::Status>(orv::ApplicationDescriptor::load().id);
        content_ = std::make_unique<orv::Content>(*status_, W, H, scaleX);
        content_->loadLanguage(language);
        stage().addChild(book_);
        stage().addChild(pagerContainer_);
        auto back = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(8, 8, false, 0xFF806040));
        pager_ = std::make_unique<orv::Pager>(&stage(), pagerContainer_.get(), book_.get(), W, H, 20, back,
                                              [this](const std::string& e) { sheetEvents.push_back(e); });
        device_ = std::make_unique<orv::Device>(&stage(), [](const std::string&, const orv::EventData&) {});
        message_ = std::make_unique<orv::Message>(
            &stage(), W, H, content_.get(), [this](const std::string& e, const orv::EventData& d) { answer(e, d); },
            scaleX, device_.get(), pager_.get());
        pager_->enableSensorPages(true);
        sheetEvents.clear();  // the sheet's report while it was built
    }
    MessageWorld(const MessageWorld&) = delete;
    MessageWorld& operator=(const MessageWorld&) = delete;

    static constexpr double scaleX = H / double(W) / 1.775;

    orv::Message& message() { return *message_; }
    orv::Pager& pager() { return *pager_; }
    orv::Device& device() { return *device_; }
    rt::Stage& stage() { return runner_->stage(); }

    // "MESSAGE" reports in order, each with the frame it came in.
    struct Report {
        std::string text;
        std::uint64_t frame;
    };
    std::vector<Report> reports;
    std::vector<std::string> sheetEvents;
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Report& r : reports) out.push_back(r.text);
        return out;
    }
    std::uint64_t frame() const { return runner_->frameNumber(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runner_->frame(1.0 / 30);
    }
    // Frames until the message's animation is on the stage (at most `limit`).
    bool untilShown(int limit = 60) {
        for (int i = 0; i < limit && !message_->messageLoaded; ++i) frames(1);
        return message_->messageLoaded;
    }
    // Frames until the next "MESSAGE" report (at most `limit`); how many ran.
    int untilReport(int limit = 600) {
        const std::size_t before = reports.size();
        int n = 0;
        while (reports.size() == before && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    std::string text(int i) const {
        auto field = message_->anime->findAs<rt::TextField>("Anime.Anime.texto" + std::to_string(i));
        return field ? field->text() : "<missing>";
    }
    // What the reader sees of the page and the message (the sheet left out).
    rt::BitmapData screen() {
        pagerContainer_->setVisible(false);
        rt::BitmapData shot(W, H, false, 0xFF000000);
        rt::render::renderStage(stage(), shot);
        pagerContainer_->setVisible(true);
        return shot;
    }
    // A finger on the forward strip.
    void touchForwardStrip() {
        stage().touchDown(W - 10, H / 2.0);
        stage().touchUp(W - 10, H / 2.0);
    }
    void dropMessage() { message_.reset(); }
    // A stand-in for the page under the message.
    void paintPage(std::uint32_t argb) {
        auto page = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(W, H, false, argb));
        book_->addChild(page);
    }

private:
    // The shell's answer: every report ends the message mode and removes the animation;
    // "hided" also gives the strips back.
    void answer(const std::string& event, const orv::EventData& data) {
        if (event != orv::Message::EVENT) return;
        reports.push_back({data.text, frame()});
        if (data.text == orv::Message::HIDED) pager_->enableSensorPages(true);
        message_->removeAnimation();
        pager_->messageModeOn = false;
    }

    struct Host : rt::App {
        void start(rt::Stage&, const rt::HostOptions&) override {}
        void stop() override {}
    };

    TempDir data_;
    std::unique_ptr<rt::AppRunner> runner_;
    std::unique_ptr<orv::Status> status_;
    std::unique_ptr<orv::Content> content_;
    rt::SpritePtr book_ = rt::make<rt::Sprite>();
    rt::SpritePtr pagerContainer_ = rt::make<rt::Sprite>();
    std::unique_ptr<orv::Pager> pager_;
    std::unique_ptr<orv::Device> device_;
    std::unique_ptr<orv::Message> message_;  // ends before what it works on
};

}  // namespace gwtest
