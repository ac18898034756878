#include "pages/IntroVideoPage.h"

#include "orv/FileUtils.h"
#include "orv/Pager.h"
#include "orv/Status.h"
#include "runtime/files/Folders.h"
#include "runtime/tween/Tweener.h"

namespace pages {

IntroVideoPage::~IntroVideoPage() { stopVideo(); }

void IntroVideoPage::load() {
    isSelection = false;
    pagerPercentDimension = row().sensors;
    auto back = makeTextLayer();
    addBackgroundBookContainer(nullptr, back.get(), 0);
    auto frame = makeTextLayer();
    addFrameBookContainer(PageCommonAssets::Frame512, frame.get());
    layers = {back, frame, makeTextLayer()};
    orv::Page::load();
}

void IntroVideoPage::unload() {
    stopVideo();
    orv::Page::unload();
}

void IntroVideoPage::playPage(bool play, bool rewind) {
    if (play && status) {
        if (!status->getValue("VideoShowed")) {
            status->setValue("VideoShowed", rt::StoreValue(true));
            videoUnderWay_ = true;
            showLayers(false);
            if (pager) pager->enableSensorPages(false);
            rt::videos().requestAvailability([this](bool available) { onAvail(available); }, lifetime_.token());
        } else if (!videoUnderWay_) {
            // A second start while the intro video runs must not reveal the book early.
            sendContentEvent("INIT_APP_NOCAPTURE");
        }
    }
    orv::Page::playPage(play, rewind);
}

void IntroVideoPage::onAvail(bool available) {
    videoPlaneAvailable = available;
    initVideo();
}

void IntroVideoPage::initVideo() {
    ns = rt::videos().openStream();
    ns->setOnStatus([this](rt::StreamStatus s) {
        if (s == rt::StreamStatus::FileNotFound || s == rt::StreamStatus::Stopped) fin_video();
    });
    svid = videoPlaneAvailable ? rt::videos().firstPlane() : nullptr;
    if (!svid) {
        fin_video();
        return;
    }
    svid->setViewport({0, 0, double(pageWidth), double(pageHeight)});
    svid->attachStream(ns);
    const std::string url = "file://" + orv::FileUtils::resolve(VIDEO).string();
    rt::tweens().delayedCall(1, [this, url] { if (ns) ns->play(url); }, lifetime_.token(), this);
}

void IntroVideoPage::fin_video() {
    if (ns) ns->setOnStatus(nullptr);
    stopVideo();
    videoUnderWay_ = false;
    showLayers(true);
    sendContentEvent("INIT_APP");
}

void IntroVideoPage::stopVideo() {
    rt::videos().cancelAvailability();
    rt::tweens().killTweensOf(this);
    if (svid) svid->attachStream(nullptr);
    svid = nullptr;
    if (ns) {
        ns->setOnStatus(nullptr);
        ns->close();
    }
    ns = nullptr;
}

void IntroVideoPage::showLayers(bool show) {
    for (auto& layer : layers) {
        if (layer) layer->setVisible(show);
    }
}

void IntroVideoPage::sendContentEvent(const char* msg) {
    if (!eventsCallback) return;
    orv::EventData data;
    data.page = pageNum;
    data.msg = msg;
    eventsCallback("PAGE_CONTENT_EVENT", data);
}

}  // namespace pages
