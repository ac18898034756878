#include "pages/DeathPage.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "orv/FileUtils.h"
#include "orv/Message.h"
#include "orv/PageUtils.h"
#include "orv/Pager.h"
#include "orv/SoundControl.h"
#include "orv/PageCommonAssets.h"
#include "runtime/files/FileError.h"
#include "runtime/tween/Tweener.h"

namespace pages {

namespace {

constexpr double kSnapshotWidth = 512, kSnapshotHeight = 909;
constexpr double kAnimationWidth = 1239, kAnimationHeight = 2200;

const std::vector<DeathScene>& deathTable() {
    using S = DeathStart;
    static const std::vector<DeathScene> table = {
        // The Drowned in the cellar: they turn at the touch, the sheet falls back over
        // them and something red is smeared across the glass.
        {.pageNum = 15, .start = S::Touch, .hasSnapshot = true, .stops = {47, 117}, .waitsStopped = false,
         .playFromAtDeath = 48, .armDelay = 1.5, .fadesSound = true, .returnAt = 2, .returnTime = 0.5,
         .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 2.4, .messageFade = 1,
         .messageDisplay = 3, .messageLoadDelay = 3, .releaseAtMessage = false, .stopKeepsAnimation = false,
         .overlay = DeathOverlay{"assets/movieclips/Anime_Page015over", "sangre", 0, 26, -0.12, 4, false}},
        // The child in the walls waits for the touch; the sheet only comes back once the
        // message has gone, and the child is put back where it waited.
        {.pageNum = 37, .start = S::Touch, .hasSnapshot = true, .stops = {1, 90}, .waitsStopped = true,
         .playFromAtDeath = 2, .armDelay = 0, .fadesSound = false, .returnAt = -1, .returnTime = 1,
         .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 0, .messageFade = 1,
         .messageDisplay = 3, .messageLoadDelay = 3, .releaseAtMessage = false, .stopKeepsAnimation = false,
         .overlay = std::nullopt},
        // The reed-thing rises as soon as the page is there.
        {.pageNum = 45, .start = S::PageStart, .hasSnapshot = true, .stops = {125}, .waitsStopped = false,
         .playFromAtDeath = 0, .armDelay = 0, .fadesSound = false, .returnAt = 2, .returnTime = 1,
         .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 0, .messageFade = 1,
         .messageDisplay = 3, .messageLoadDelay = 3, .releaseAtMessage = false, .stopKeepsAnimation = false,
         .overlay = std::nullopt},
        // The mere: the touch is the step onto water; black water closes over the screen.
        {.pageNum = 68, .start = S::Touch, .hasSnapshot = true, .stops = {}, .waitsStopped = false,
         .playFromAtDeath = 0, .armDelay = 0, .fadesSound = true, .returnAt = 3, .returnTime = 0.5,
         .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 0, .messageFade = 1,
         .messageDisplay = 3, .messageLoadDelay = 4, .releaseAtMessage = false, .stopKeepsAnimation = true,
         .overlay = DeathOverlay{"assets/movieclips/Anime_Page068over", "Anime", 2, 39, 0, 2, true}},
        // The causeway goes under; no turning for a while as the water settles.
        {.pageNum = 87, .start = S::PageStart, .hasSnapshot = true, .stops = {300}, .waitsStopped = false,
         .playFromAtDeath = 0, .armDelay = 0, .fadesSound = false, .returnAt = 3, .returnTime = 1,
         .sensorsOffAtReturn = true, .sensorsBackAfter = 2, .messageAt = 0, .messageFade = 1,
         .messageDisplay = 3, .messageLoadDelay = 2.5, .releaseAtMessage = false, .stopKeepsAnimation = false,
         .overlay = std::nullopt},
        // Under the water with the child: no still picture, the scene is the animation.
        {.pageNum = 93, .start = S::Arrival, .hasSnapshot = false, .stops = {77}, .waitsStopped = false,
         .playFromAtDeath = 0, .armDelay = 0, .fadesSound = false, .returnAt = 2, .returnTime = 1,
         .sensorsOffAtReturn = true, .sensorsBackAfter = 0, .messageAt = 3, .messageFade = 1,
         .messageDisplay = 3, .messageLoadDelay = 1, .releaseAtMessage = true, .stopKeepsAnimation = false,
         .overlay = std::nullopt},
    };
    return table;
}

std::string assetName(int pageNum) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Anime_Page%03d", pageNum);
    return buffer;
}

void stopsAt(const rt::MovieClipPtr& clip, int frame) {
    if (clip && frame > 0) clip->setFrameCallback(frame, [](rt::MovieClip& c) { c.stop(); });
}

}  // namespace

const DeathScene& deathScene(int pageNum) {
    const auto& table = deathTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const DeathScene& s) { return s.pageNum == pageNum; });
    if (it == table.end()) throw std::out_of_range("page " + std::to_string(pageNum) + " is not a death page");
    return *it;
}

DeathPage::DeathPage(const PageArgs& args) : CataloguePage(args) {
    if (args.pageNum >= 0) scene_ = &deathScene(args.pageNum);
}

DeathPage::~DeathPage() {
    releaseOverlay();
    releaseAnimation();
}

void DeathPage::declareAssets(orv::AssetNeeds& needs) const {
    CataloguePage::declareAssets(needs);
    const DeathScene& s = scene();
    const std::string clip = "assets/movieclips/" + assetName(pageNum);
    int lastStop = 0;
    for (int stop : s.stops) lastStop = std::max(lastStop, stop);
    needs.clips.push_back({clip, {{"Anime", lastStop}}});
    if (s.hasSnapshot) needs.pictures.insert(clip + "_Snapshot.png");
    if (s.overlay) needs.clips.push_back({s.overlay->path, {{s.overlay->child, s.overlay->stopAt}}});
}

void DeathPage::load() {
    isSelection = false;
    const std::size_t layerCount = scene().pageNum == 93 ? 2 : 3;
    layers.push_back(rt::make<rt::Sprite>());  // takes the touches that start a death
    for (std::size_t i = 1; i < layerCount; ++i) layers.push_back(makeTextLayer());
    addBackgroundBookContainer(nullptr, layers[0].get(), static_cast<unsigned>(row().backgrounds.front()));
    addFrameBookContainer(PageCommonAssets::Frame512, layers.back().get());
    // Over the sheet, the frame still closes the half-turned page.
    layersContainer.assign(layers.size(), bookContainer);
    if (scene().overlay) layersContainer.back() = bookContainerOverPager;
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    if (scene().hasSnapshot) fetchSnapshot();
    orv::Page::load();
}

void DeathPage::unload() {
    run_.renew();
    disarmTouch();
    releaseOverlay();
    releaseAnimation();
    if (snapshotLoader_) snapshotLoader_->unload();
    snapshotLoader_.reset();
    snapshot_.reset();
    orv::Page::unload();
}

void DeathPage::playPage(bool play, bool rewind) {
    if (play) {
        // Each visit is a death of its own: nothing of an earlier one goes on.
        run_.renew();
        deathStarted_ = false;
        disarmTouch();
        releaseOverlay();
        releaseAnimation();
        if (snapshot_) snapshot_->setVisible(true);
        hasMovieclipLoaded = true;
        orv::Page::playPage(true, rewind);
        sensorsTaken_ = true;
        fetchAnimation();
        if (scene().start == DeathStart::PageStart) startDeath();
        return;
    }
    disarmTouch();
    releaseOverlay();
    if (scene().stopKeepsAnimation) {
        if (loader_) loader_->unload();
    } else {
        releaseAnimation();
    }
    if (scene().sensorsOffAtReturn && sensorsTaken_ && pager) pager->enableSensorPages(true);
    sensorsTaken_ = false;
    orv::Page::playPage(false, rewind);
}

void DeathPage::fetchSnapshot() {
    const std::string path = "assets/movieclips/" + assetName(pageNum) + "_Snapshot.png";
    std::weak_ptr<void> alive = page_.token();
    try {
        snapshotLoader_ = orv::FileUtils::getImage(path, [this, alive](const rt::DisplayObjectPtr&, const orv::LoaderPtr& from) {
            if (!alive.expired()) snapshotLoaded(from);
        });
    } catch (const rt::FileError& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
    }
}

void DeathPage::snapshotLoaded(const orv::LoaderPtr& from) {
    if (!from || !from->bitmapData || layers.empty() || !layers[0]) return;
    snapshot_ = std::make_shared<rt::Bitmap>(from->bitmapData, true);
    snapshot_->setName("snapshot");
    fitIllustration(*snapshot_, kSnapshotWidth, kSnapshotHeight, false);
    snapshotX_ = snapshot_->x();
    snapshotY_ = snapshot_->y();
    // Under an animation that came first, above the background.
    layers[0]->addChildAt(snapshot_, std::min<std::size_t>(1, layers[0]->numChildren()));
}

void DeathPage::fetchAnimation() {
    const std::string path = "assets/movieclips/" + assetName(pageNum);
    std::weak_ptr<void> alive = run_.token();
    try {
        loader_ = orv::FileUtils::getAnimation(
            path,
            [this, alive](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& from) {
                if (!alive.expired()) animationLoaded(content, from);
            },
            [this, alive] {
                if (!alive.expired()) animationMissing();
            });
    } catch (const rt::FileError& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
        loader_.reset();
        animationMissing();
    }
}

void DeathPage::animationMissing() {
    // The death goes on without its scene, timed from the page's start.
    if (scene().start != DeathStart::PageStart) startDeath();
}

void DeathPage::animationLoaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& from) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(content);
    if (!clip || layers.empty() || !layers[0]) return;
    loader_ = from;
    anime_ = clip;
    fitIllustration(*anime_, kAnimationWidth, kAnimationHeight, scene().hasSnapshot && snapshot_);
    anime_->setDoubleClickEnabled(false);
    if (auto inner = anime_->clip("Anime")) {
        for (int frame : scene().stops) stopsAt(inner, frame);
        if (scene().waitsStopped) inner->stop();
    }
    layers[0]->addChild(anime_);
    if (deathStarted_) return;  // the page went on without it
    switch (scene().start) {
        case DeathStart::Touch:
            if (scene().armDelay > 0) {
                after(scene().armDelay, [this] { armTouch(); });
            } else {
                armTouch();
            }
            break;
        case DeathStart::Arrival:
            startDeath();
            break;
        case DeathStart::PageStart:
            break;
    }
}

void DeathPage::armTouch() {
    if (!anime_ || touchListener_) return;
    touchListener_ = anime_->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event&) {
        disarmTouch();
        startDeath();
    });
}

void DeathPage::disarmTouch() {
    if (anime_ && touchListener_) anime_->removeEventListener(touchListener_);
    touchListener_ = 0;
}

void DeathPage::startDeath() {
    if (deathStarted_) return;
    deathStarted_ = true;
    const DeathScene& s = scene();
    if (s.fadesSound && soundControl) {
        soundControl->fadeSound(orv::SoundControl::CHANNEL_EFFECTSSOUNDS0, 1, 0, true);
        soundControl->fadeSound(orv::SoundControl::CHANNEL_SOUNDTRACK0, 1, 0, true);
    }
    if (s.playFromAtDeath > 0 && anime_) {
        if (auto inner = anime_->clip("Anime")) inner->gotoAndPlay(s.playFromAtDeath);
    }
    if (s.returnAt >= 0) after(s.returnAt, [this] { rollBack(); });
    if (s.messageAt > 0) {
        after(s.messageAt, [this] { showMessage(); });
    } else {
        showMessage();
    }
}

void DeathPage::rollBack() {
    if (!pager) return;
    const DeathScene& s = scene();
    std::function<void()> done;
    if (s.waitsStopped) {
        std::weak_ptr<void> alive = page_.token();
        done = [this, alive] {
            if (alive.expired() || !anime_) return;
            if (auto inner = anime_->clip("Anime")) inner->gotoAndStop(1);
        };
    }
    pager->sheetReturn(s.returnTime, true, std::move(done));
    if (s.sensorsOffAtReturn) pager->enableSensorPages(false);
    if (s.sensorsBackAfter > 0) {
        after(s.sensorsBackAfter, [this] {
            pager->enableSensorPages(true);
            releaseAnimation();
        });
    }
}

void DeathPage::showMessage() {
    const DeathScene& s = scene();
    if (s.overlay) fetchOverlay();
    if (s.releaseAtMessage) releaseAnimation();
    if (!message) {
        // Without the overlay the death still ends: nothing would report it slid away.
        if (s.returnAt < 0) rollBack();
        return;
    }
    std::function<void()> slidAway;
    if (s.returnAt < 0) {
        std::weak_ptr<void> alive = run_.token();
        slidAway = [this, alive] {
            if (!alive.expired()) rollBack();
        };
    }
    message->show(orv::Message::INFO_DEATH, s.messageFade, s.messageDisplay, s.messageLoadDelay, std::move(slidAway));
}

void DeathPage::fetchOverlay() {
    std::weak_ptr<void> alive = run_.token();
    try {
        auto loaded = orv::FileUtils::getFile(
            scene().overlay->path, orv::FileUtils::ANIMATION,
            [this, alive](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& from) {
                if (!alive.expired()) overlayLoaded(content, from);
            });
        // Kept at once: dropping the handle would cancel the load.
        if (auto* handle = std::get_if<orv::LoaderPtr>(&loaded)) overlayLoader_ = *handle;
    } catch (const rt::FileError& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
    }
}

void DeathPage::overlayLoaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& from) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(content);
    if (!clip || !stage || layers.empty() || !layers[0]) return;
    const DeathOverlay& o = *scene().overlay;
    overlayLoader_ = from;
    overlay_ = clip;
    // Fitted as the page's own picture, then carried onto the stage over everything.
    fitIllustration(*overlay_, kAnimationWidth, kAnimationHeight, snapshot_ != nullptr);
    overlay_->setX(overlay_->x() + o.shiftX * overlay_->naturalWidth() * overlay_->scaleX());
    const rt::Matrix toStage = layers[0]->concatenatedMatrix();
    const rt::Point at = toStage.apply({overlay_->x(), overlay_->y()});
    overlay_->setPosition(at.x, at.y);
    overlay_->setScaleX(overlay_->scaleX() * toStage.a);
    overlay_->setScaleY(overlay_->scaleY() * toStage.d);
    if (auto child = overlay_->clip(o.child)) {
        stopsAt(child, o.stopAt);
        if (o.playFrom > 0) child->gotoAndPlay(o.playFrom);
        if (o.replayOnTouch) {
            overlayTouchListener_ = overlay_->addEventListener(rt::EventType::TOUCH_DOWN, [child, o](rt::Event&) {
                child->gotoAndPlay(o.playFrom > 0 ? o.playFrom : 1);
            });
        }
    }
    stage->addChild(overlay_);
    std::weak_ptr<void> alive = run_.token();
    rt::TweenOptions fade;
    fade.delay = o.fadeAfter;
    fade.onComplete = [this, alive] {
        if (alive.expired()) return;
        releaseOverlay();
        releaseAnimation();
    };
    rt::tweens().to(overlay_.get(), run_.token(), FADE_OUT, {rt::prop::alpha(overlay_, 0)}, std::move(fade));
}

void DeathPage::releaseAnimation() {
    disarmTouch();
    orv::PageUtils::removeAnimation(loader_, anime_);
    anime_.reset();
    loader_.reset();
}

void DeathPage::releaseOverlay() {
    if (overlay_) rt::tweens().killTweensOf(overlay_.get());
    orv::PageUtils::removeAnimation(overlayLoader_, overlay_);
    overlay_.reset();
    overlayLoader_.reset();
    overlayTouchListener_ = 0;
}

void DeathPage::fitIllustration(rt::DisplayObject& picture, double referenceWidth, double referenceHeight,
                                bool atSnapshot) const {
    double w0 = referenceWidth, h0 = referenceHeight;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(&picture)) {
        w0 = clip->naturalWidth();
        h0 = clip->naturalHeight();
    } else if (auto* bitmap = dynamic_cast<rt::Bitmap*>(&picture); bitmap && bitmap->bitmapData()) {
        w0 = bitmap->bitmapData()->width();
        h0 = bitmap->bitmapData()->height();
    }
    if (w0 <= 0 || h0 <= 0) return;
    const double s = appContainerScaleX;
    const double width = pageWidth * w0 / referenceWidth * (2 - s) * (1 + (1 - s) * 0.2);
    const double height = pageHeight * h0 / referenceHeight;
    picture.setScaleX(width / w0);
    picture.setScaleY(height / h0);
    if (atSnapshot) {
        picture.setPosition(snapshotX_, snapshotY_);
    } else {
        picture.setPosition(-(1 - s) * 0.5 * width, 0);
    }
}

void DeathPage::after(double seconds, std::function<void()> fn) {
    std::weak_ptr<void> alive = run_.token();
    rt::tweens().delayedCall(seconds, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    }, run_.token(), this);
}

}  // namespace pages
