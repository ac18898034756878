/*
 * Shows the intro picture and holds back the opening of the book until a video has run once.
 * load() fetches the snapshot, whose arrival places it and requests the animation that replaces
 * it. playPage() decides by the VideoShowed status: the first start hides the layers and goes
 * through onAvail() and initVideo() to fin_video(), which shows them again and sends INIT_APP,
 * while a later start sends INIT_APP_NOCAPTURE at once. Unloading and destruction both cancel the
 * video through stopVideo().
 */
#include "pages/IntroVideoPage.h"

#include <iostream>

#include "orv/FileUtils.h"
#include "orv/Pager.h"
#include "orv/Status.h"
#include "pages/IllustrationFit.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets IntroVideoPage::kAssets{"Anime_Page105", Snapshot::Picture, {{"en", 0}, {"es", 0}}};

IntroVideoPage::~IntroVideoPage() { stopVideo(); }

void IntroVideoPage::load() {
    isSelection = false;
    pagerPercentDimension = row().sensors;
    auto back = rt::make<rt::Sprite>();
    addBackgroundBookContainer(nullptr, back.get(), 0);
    layers = {back, makeTextLayer(), makeTextLayer()};
    std::weak_ptr<void> alive = lifetime_.token();
    try {
        // The first link of a chain: the animation is requested from snapshot_loaded(), so it can
        // reuse the snapshot's position and is not fetched without it.
        snapshotLoader_ = orv::FileUtils::getImage(
            kAssets.snapshotPath(language), [this, alive](const rt::DisplayObjectPtr& c, const orv::LoaderPtr& h) {
                if (!alive.expired()) snapshot_loaded(c, h);
            });
    } catch (const std::exception& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
    }
    addFrameBookContainer(PageCommonAssets::Frame512, layers[1].get());
    orv::Page::load();
}

void IntroVideoPage::snapshot_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    snapshot = content;
    snapshotLoader_ = handle;
    const auto* bitmap = dynamic_cast<const rt::Bitmap*>(content.get());
    // Content without bitmap data is taken to have the size snapshots are drawn for, 512 x 909.
    const double w0 = bitmap && bitmap->bitmapData() ? bitmap->bitmapData()->width() : kSnapshotWidth;
    const double h0 = bitmap && bitmap->bitmapData() ? bitmap->bitmapData()->height() : kSnapshotHeight;
    const Placement p = illustrationFit(w0, h0, kSnapshotWidth, kSnapshotHeight, pageWidth, pageHeight,
                                        appContainerScaleX);
    // On a page 1024 wide and 1800 high with appContainerScaleX 1, a snapshot 512 wide is given
    // width 1024, so its scale is 2.
    snapshot->setScaleX(p.width / w0);
    snapshot->setScaleY(p.height / h0);
    snapshot->setPosition(p.x, p.y);
    snapshotX_ = p.x;
    snapshotY_ = p.y;
    // Before the first start VideoShowed is unset and the picture stays hidden. If it arrives
    // after playPage() has set the value, the hidden layer keeps it out of sight while the video
    // runs.
    snapshot->setVisible(status && status->getValue("VideoShowed"));
    layers[0]->addChild(snapshot);
    std::weak_ptr<void> alive = lifetime_.token();
    try {
        loader_ = orv::FileUtils::getAnimation(
            kAssets.animationPath(), [this, alive](const rt::DisplayObjectPtr& c, const orv::LoaderPtr& h) {
                if (!alive.expired()) animation_loaded(c, h);
            });
    } catch (const std::exception& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
    }
}

void IntroVideoPage::animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(content);
    if (!clip) return;
    anime = clip;
    loader_ = handle;
    const Placement p = illustrationFit(clip->naturalWidth(), clip->naturalHeight(), kAnimationWidth,
                                        kAnimationHeight, pageWidth, pageHeight, appContainerScaleX);
    if (clip->naturalWidth() > 0) clip->setScaleX(p.width / clip->naturalWidth());
    if (clip->naturalHeight() > 0) clip->setScaleY(p.height / clip->naturalHeight());
    // Uses the snapshot's position, not the one just computed, so the clip starts where the
    // picture it replaces stood.
    clip->setPosition(snapshotX_, snapshotY_);
    // The es part is shown in every language and en joins it only for English, which
    // describeState() reports as es+en.
    if (auto es = clip->find("es")) es->setVisible(true);
    if (auto en = clip->find("en")) en->setVisible(language == "en");
    layers[0]->addChild(clip);
    if (snapshot) snapshot->setVisible(false);
}

void IntroVideoPage::unload() {
    stopVideo();
    removeAnimation(loader_, anime);
    anime = nullptr;
    loader_ = nullptr;
    if (snapshotLoader_) snapshotLoader_->unload();
    snapshotLoader_ = nullptr;
    if (snapshot) snapshot->removeFromParent();
    snapshot = nullptr;
    orv::Page::unload();
}

void IntroVideoPage::playPage(bool play, bool rewind) {
    // Without a status neither event is sent and the video does not start.
    if (play && status) {
        if (!status->getValue("VideoShowed")) {
            // Set before the video opens, so one that fails or is cut short is not tried again at
            // the next start.
            status->setValue("VideoShowed", rt::StoreValue(true));
            videoUnderWay_ = true;
            showLayers(false);
            if (pager) pager->enableSensorPages(false);
            video.arm([this] { onAvail(); }, lifetime_.token());
        } else if (!videoUnderWay_) {
            // A second start while the intro video runs must not reveal the book early.
            sendContentEvent("INIT_APP_NOCAPTURE");
        }
    }
    orv::Page::playPage(play, rewind);
}

void IntroVideoPage::onAvail() { initVideo(); }

void IntroVideoPage::initVideo() {
    // When the video cannot open it counts as finished, so the book is revealed and does not stay
    // hidden.
    if (!video.open({0, 0, double(pageWidth), double(pageHeight)}, [this] { fin_video(); })) {
        fin_video();
        return;
    }
    // Registered under this object, so stopVideo() can cancel a start that is still waiting out
    // its second.
    rt::tweens().delayedCall(1, [this] { video.play(VIDEO); }, lifetime_.token(), this);
}

void IntroVideoPage::fin_video() {
    stopVideo();
    // Cleared before INIT_APP goes out, so a start made by its receiver is treated as a later one.
    videoUnderWay_ = false;
    showLayers(true);
    sendContentEvent("INIT_APP");
}

void IntroVideoPage::stopVideo() {
    rt::tweens().killTweensOf(this);
    video.stop();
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

void IntroVideoPage::describeState(rt::Json& out) const {
    out["snapshot"] = !snapshot ? "none" : snapshot->visible() ? "shown" : "hidden";
    out["anime"] = anime ? "playing" : loader_ ? "loading" : "none";
    out["video"] = video.playing() ? "playing" : "none";
    if (anime) {
        auto en = anime->find("en");
        auto es = anime->find("es");
        out["languageParts"] = std::string(es && es->visible() ? "es" : "") + (en && en->visible() ? "+en" : "");
    }
}

}  // namespace pages
