#include "pages/IllustratedPage.h"

#include "orv/FileUtils.h"
#include "pages/IllustrationLoading.h"
#include "orv/PageUtils.h"
#include "orv/Status.h"
#include "orv/PageCommonAssets.h"
#include "runtime/display/Bitmap.h"
#include "runtime/render/Render.h"

namespace pages {

IllustratedPage::IllustratedPage(const PageArgs& args, const IllustrationAssets& assets)
    : CataloguePage(args), assets_(assets) {}

IllustratedPage::~IllustratedPage() {
    // The frame callbacks and listeners of a copy reach this page: nothing of it may run on.
    if (loader) loader->unload();
    if (snapshotLoader) snapshotLoader->unload();
}

void IllustratedPage::report(const std::string& line) { reportAssetProblem(line); }

void IllustratedPage::declareAssets(orv::AssetNeeds& needs) const {
    CataloguePage::declareAssets(needs);
    assets_.declare(needs);
}

std::vector<std::string> IllustratedPage::picturesAtLoad(const std::string& language) const {
    if (assets_.snapshot == Snapshot::ThroughAnimation) return {};  // loaded as a clip
    const std::string path = assets_.snapshotPath(language);
    return path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path};
}

void IllustratedPage::load() {
    isSelection = row().choiceTexts;
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    // The illustration takes touches; the layers above it let them through.
    layers.push_back(rt::make<rt::Sprite>());
    for (int i = 1; i < layerCount; ++i) layers.push_back(makeTextLayer());
    for (int index : row().backgrounds) {
        addBackgroundBookContainer(nullptr, layers[0].get(), static_cast<unsigned>(index));
    }
    addContent(*layers[static_cast<std::size_t>(textLayer)]);
    fetchSnapshot();
    decodeAnimationAhead();
    addFrameBookContainer(orv::PageCommonAssets::Frame512, layers[static_cast<std::size_t>(frameLayer)].get());
    orv::Page::load();
}

void IllustratedPage::unload() {
    muteLocalSound();
    releaseAnimation();
    if (snapshotLoader) snapshotLoader->unload();
    snapshotLoader = nullptr;
    if (snapshot) snapshot->removeFromParent();
    snapshot = nullptr;
    animationAhead = nullptr;
    orv::Page::unload();
}

void IllustratedPage::playPage(bool play, bool rewind) {
    if (play) {
        ++starts;
        if (restoreOnSnapshot || !restoreRule || !consumeRestore()) {
            showSnapshot(true);
            muteLocalSound();
            releaseAnimation();
            // The fresh copy starts by itself; the base start leaves its clips alone.
            hasMovieclipLoaded = !restoreOnSnapshot;
            fetchAnimation();
        }
    } else {
        // Stops every clip and sound inside; the halted copy stays drawn until the next
        // start replaces it, and a copy still on its way is never delivered.
        orv::PageUtils::removeAnimation(loader, nullptr);
        muteLocalSound();
    }
    orv::Page::playPage(play, rewind);
}

void IllustratedPage::fetchSnapshot() {
    const std::string path = assets_.snapshotPath(language);
    if (path.empty()) return;
    auto arrived = [this](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
        snapshot_loaded(content, handle);
    };
    try {
        snapshotLoader = assets_.snapshot == Snapshot::ThroughAnimation ? orv::FileUtils::getAnimation(path, arrived)
                                                                        : orv::FileUtils::getImage(path, arrived);
    } catch (const std::exception& e) {
        report(e.what());
    }
}

// Decoding the animation when the page is shown would hold up the frames of its
// arrival; a page is loaded a turn or more before it is shown.
void IllustratedPage::decodeAnimationAhead() {
    try {
        animationAhead = orv::FileUtils::decodeAnimationAhead(assets_.animationPath());
    } catch (const std::exception&) {
        // Reported by the start's own fetch, as ever.
    }
}

void IllustratedPage::fetchAnimation() {
    ++fetches;
    loader = fetchPageAnimation(
        assets_.animationPath(),
        [this](const rt::MovieClipPtr& clip, const orv::LoaderPtr& handle) { animation_loaded(clip, handle); },
        [this] { animationUnavailable(); });
}

void IllustratedPage::place(rt::DisplayObject& object, const Placement& p, double w0, double h0) const {
    placeIllustration(object, p, w0, h0);
}

void IllustratedPage::snapshot_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    snapshot = content;
    snapshotLoader = handle;
    double w0 = 0, h0 = 0;
    naturalSize(*snapshot, w0, h0);
    Placement p = illustrationFit(w0, h0, kSnapshotWidth, kSnapshotHeight, pageWidth, pageHeight, appContainerScaleX);
    if (fit == Fit::Raised) p.y = -0.075 * p.height;
    place(*snapshot, p, w0, h0);
    snapshotX = p.x;
    snapshotY = p.y;
    // It stands in for an animation still on its way, and only then.
    if (playing && anime) snapshot->setVisible(false);
    if (rt::Sprite* layer = illustrationLayer()) {
        // Under an animation that came first, so the animation still covers it.
        const int under = anime ? layer->getChildIndex(anime.get()) : -1;
        if (under >= 0) {
            layer->addChildAt(snapshot, under);
        } else {
            layer->addChild(snapshot);
        }
    }
    if (restoreOnSnapshot) restartIfRestored();
}

void IllustratedPage::animation_loaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& handle) {
    loader = handle;
    anime = clip;
    ++arrivals;
    // A page started again (after a turn back, a hint) makes its copy from this library.
    try {
        animationAhead = orv::FileUtils::keepAnimation(assets_.animationPath(), *clip);
    } catch (const std::exception&) {
        animationAhead = nullptr;  // decoded again at the next start, as ever
    }
    const double w0 = clip->naturalWidth(), h0 = clip->naturalHeight();
    if (fit == Fit::Wide) {
        place(*clip, wideIllustrationFit(w0, h0, pageWidth, pageHeight, appContainerScaleX), w0, h0);
    } else {
        Placement p =
            illustrationFit(w0, h0, kAnimationWidth, kAnimationHeight, pageWidth, pageHeight, appContainerScaleX);
        if (snapshot) {
            p.x = snapshotX;
            p.y = snapshotY;
        }
        place(*clip, p, w0, h0);
    }
    clip->setDoubleClickEnabled(false);
    notifyMovieclip(*clip);
    const bool standIn = snapshot && snapshot->visible();
    if (standIn) clip->setVisible(false);
    if (animationLayer > 0 && static_cast<std::size_t>(animationLayer) < layers.size()) {
        layers[static_cast<std::size_t>(animationLayer)]->addChild(clip);
    } else if (rt::Sprite* layer = illustrationLayer()) {
        layer->addChild(clip);
    }
    if (standIn) {
        revealAnimationWhenReady();
    } else {
        reveal.reset();
        waitingToShow = false;
        showSnapshot(false);
    }
}

// The first frame to show the animation would lay out its texts and filter its new
// pictures all at once (milliseconds of one frame): the snapshot, its first state,
// stands in while they are made a little each frame. A touch finds the animation as if
// shown, and shows it at once.
void IllustratedPage::revealAnimationWhenReady() {
    constexpr int kMostFrames = 8;
    constexpr auto kFrameBudget = std::chrono::microseconds(1500);
    waitingToShow = true;
    anime->setTouchableWhileHidden(true);
    anime->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event&) { revealAnimation(); }, true);
    reveal = std::make_unique<rt::Timer>(0, kMostFrames);
    readyToShow = false;
    reveal->onTimer = [this, kFrameBudget] {
        // Not in the frame it came in: that frame builds it.
        if (reveal->currentCount() == 1) return;
        if (readyToShow || !anime) return revealAnimation();
        const auto start = std::chrono::steady_clock::now();
        if (rt::render::preparePicturesAhead(*anime, kFrameBudget) != rt::render::PictureState::Ready) return;
        // Shown in a frame of its own when the last of it took this frame's time.
        readyToShow = std::chrono::steady_clock::now() - start > kFrameBudget / 5;
        if (!readyToShow) revealAnimation();
    };
    reveal->onComplete = [this] { revealAnimation(); };
    reveal->start();
}

void IllustratedPage::revealAnimation() {
    if (!waitingToShow) return;
    waitingToShow = false;
    if (reveal) reveal->stop();
    if (anime) {
        anime->setTouchableWhileHidden(false);
        anime->setVisible(true);
    }
    showSnapshot(false);
}

void IllustratedPage::describeState(rt::Json& out) const {
    out["num"] = pageNum;
    if (!snapshot) {
        out["snapshot"] = snapshotLoader ? "loading" : "none";
    } else {
        out["snapshot"] = snapshot->visible() ? "shown" : "hidden";
    }
    if (anime) {
        out["anime"] = loader && !loader->unloaded() ? "playing" : "halted";
        out["frame"] = anime->currentFrame();
    } else {
        out["anime"] = loader && !loader->unloaded() ? "loading" : "none";
    }
    out["starts"] = starts;
    out["fetches"] = fetches;
    out["arrivals"] = arrivals;
    describeReactions(out);
}

void IllustratedPage::showSnapshot(bool show) {
    if (snapshot) snapshot->setVisible(show);
}

void IllustratedPage::releaseAnimation() {
    reveal.reset();
    waitingToShow = false;
    orv::PageUtils::removeAnimation(loader, anime);
    loader = nullptr;
    anime = nullptr;
}

rt::DisplayObjectPtr IllustratedPage::object(const std::string& path) const {
    rt::DisplayObjectPtr found = anime ? anime->find(path) : nullptr;
    if (!found) report(assets_.animationPath() + ": no child \"" + path + "\"");
    return found;
}

int IllustratedPage::frameOf(const std::string& path) const {
    const auto clip = anime ? anime->clip(path) : nullptr;
    return clip ? clip->currentFrame() : 0;
}

rt::MovieClipPtr IllustratedPage::child(const std::string& path) const {
    auto found = std::dynamic_pointer_cast<rt::MovieClip>(object(path));
    if (!found && anime && anime->find(path)) report(assets_.animationPath() + ": \"" + path + "\" is not a clip");
    return found;
}

void IllustratedPage::stopsAt(rt::MovieClip& clip, int frame) {
    clip.setFrameCallback(frame, [](rt::MovieClip& c) { c.stop(); });
}

rt::ListenerId IllustratedPage::on(rt::DisplayObject& target, const char* type, std::function<void()> fn) {
    return target.addEventListener(type, [fn = std::move(fn)](rt::Event&) { fn(); });
}

}  // namespace pages
