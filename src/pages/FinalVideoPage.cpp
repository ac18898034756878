/*
 * Plays a video over the page and follows it with an animation and the page's text, holding the
 * pager's sensors and the device locked meanwhile. Control runs from playPage, which arms the
 * video, through onAvail and initVideo to fin_video, which fetches the animation, and on to
 * animation_loaded, which schedules the unlock. A video that cannot open or an animation that
 * cannot load joins the same path, so the unlock is still scheduled.
 */
#include "pages/FinalVideoPage.h"

#include <iostream>

#include "orv/Device.h"
#include "orv/FileUtils.h"
#include "orv/Pager.h"
#include "pages/IllustrationFit.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets FinalVideoPage::kAssets{"Anime_Page101", Snapshot::None, {{"", STOP_FRAME}}};

FinalVideoPage::~FinalVideoPage() { stopVideo(); }

void FinalVideoPage::load() {
    isSelection = false;
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    // Layer 0 is the paper that the video hides, layer 1 the text on its own background, kept
    // hidden until the video is over, and layer 2 the frame, which nothing here hides.
    layers = {makeTextLayer(), makeTextLayer(), makeTextLayer()};
    addBackgroundBookContainer(nullptr, layers[0].get(), 3);
    addBackgroundBookContainer(nullptr, layers[1].get(), 0);
    addTextBoxes(layers[1].get());
    layers[1]->setVisible(false);
    addFrameBookContainer(PageCommonAssets::Frame512, layers[2].get());
    orv::Page::load();
}

void FinalVideoPage::unload() {
    stopVideo();
    releaseAnimation();
    orv::Page::unload();
}

void FinalVideoPage::playPage(bool play, bool rewind) {
    if (play && device && device->isPortraitView) {
        if (pager) pager->enableSensorPages(false);
        device->setLocked(true);
        layers[1]->setVisible(false);
        releaseAnimation();
        video.arm([this] { onAvail(); }, lifetime_.token());
    } else if (play) {
        // Without a device in portrait view a start only clears the old animation: no video is
        // armed and nothing is locked.
        releaseAnimation();
    } else {
        releaseAnimation();
        stopVideo();
        layers[1]->setVisible(false);
    }
    orv::Page::playPage(play, rewind);
}

void FinalVideoPage::onAvail() { initVideo(); }

void FinalVideoPage::initVideo() {
    const double w = stage ? stage->stageWidth() : pageWidth, h = stage ? stage->stageHeight() : pageHeight;
    if (!video.open({0, 0, w, h}, [this] { fin_video(); })) {
        // Without a plane the page goes straight to its animation over its dark paper
        // (which stays: hiding it would leave the screen black while the animation loads).
        fin_video();
        return;
    }
    video.play(VIDEO);
    layers[0]->setVisible(false);
}

void FinalVideoPage::fin_video() {
    layers[0]->setVisible(true);
    layers[1]->setVisible(true);
    // Visible but fully transparent: the text waits for animation_loaded to raise the alpha, with
    // or without a clip.
    layers[1]->setAlpha(0);
    stopVideo();
    releaseAnimation();
    // The callbacks hold only a weak token, so one that fires after the page is gone returns
    // before touching it.
    std::weak_ptr<void> alive = lifetime_.token();
    try {
        loader_ = orv::FileUtils::getAnimation(
            kAssets.animationPath(),
            [this, alive](const rt::DisplayObjectPtr& c, const orv::LoaderPtr& h) {
                if (!alive.expired()) animation_loaded(c, h);
            },
            [this, alive] {
                // Never stuck: without its animation the page shows its text and lets go.
                if (alive.expired()) return;
                loader_ = nullptr;
                animation_loaded(nullptr, nullptr);
            });
    } catch (const std::exception& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
        animation_loaded(nullptr, nullptr);
    }
}

void FinalVideoPage::animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(content)) {
        anime = clip;
        loader_ = handle;
        const double s = appContainerScaleX, w0 = clip->naturalWidth(), h0 = clip->naturalHeight();
        // With s = 1 and a clip kAnimationWidth wide, the width is 1.25 page widths and x is -0.25
        // / 3.25, about -0.077 of a page width; at s = 0.8 they become 1.5 and about -0.128.
        const double width = 1.25 * pageWidth * w0 / kAnimationWidth * (2 - s);
        const double height = pageHeight * h0 / kAnimationHeight;
        if (w0 > 0) clip->setScaleX(width / w0);
        if (h0 > 0) clip->setScaleY(height / h0);
        clip->setPosition(-(width - pageWidth * w0 / kAnimationWidth) / (3.25 * (2 - s)), 0);
        clip->setFrameCallback(STOP_FRAME, [](rt::MovieClip& c) { c.stop(); });
        layers[1]->addChild(clip);
    }
    layers[1]->setAlpha(1);
    unlockPending_ = true;
    rt::tweens().delayedCall(
        UNLOCK_DELAY,
        [this] {
            unlockPending_ = false;
            if (pager) pager->enableSensorPages(true);
            if (device) device->setLocked(false);
        },
        lifetime_.token(), &unlockTarget_);
}

void FinalVideoPage::releaseAnimation() {
    if (loader_ || anime) removeAnimation(loader_, anime);
    loader_ = nullptr;
    anime = nullptr;
}

void FinalVideoPage::stopVideo() { video.stop(); }

void FinalVideoPage::describeState(rt::Json& out) const {
    out["video"] = video.playing() ? "playing" : "none";
    // loader_ stays set after the arrival, so anime has to be tested first.
    out["anime"] = anime ? "playing" : loader_ ? "loading" : "none";
    out["textShown"] = layers.size() > 1 && layers[1] && layers[1]->visible() && layers[1]->alpha() > 0;
    out["unlockPending"] = unlockPending_;
}

}  // namespace pages
