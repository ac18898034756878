/*
 * Shows a still picture and, on the first start after loading, fetches an animation that plays
 * once over it and stays on its last frame. Picture and animation load separately, and the
 * animation takes its position from the picture. A flag in the status store records that the
 * animation was attached; together with `loader` it keeps later starts from fetching again.
 * Loading and unloading the page both clear the flag, so a page loaded anew plays again.
 */
#include "pages/special/SpecialPages.h"

#include "orv/Content.h"
#include "orv/PageCommonAssets.h"
#include "orv/PageUtils.h"
#include "orv/Pager.h"
#include "orv/Status.h"
#include "pages/IllustrationFit.h"
#include "pages/IllustrationLoading.h"
#include "runtime/text/TextField.h"

namespace pages {

const IllustrationAssets Page091::kAssets{
    "Anime_Page091", Snapshot::Picture, {{"Anime", 281}, {"Anime.t1.t1", 0}}};

Page091::~Page091() {
    if (loader) loader->unload();
    if (snapshotLoader) snapshotLoader->unload();
}

// Without a status store, or with no value under the key, this is false; `loader` alone then
// prevents a second fetch.
bool Page091::played() const { return status && status->getValueAs<bool>(PLAYED_KEY).value_or(false); }

void Page091::setPlayed(bool value) {
    if (status) status->setValue(PLAYED_KEY, rt::StoreValue(value));
}

void Page091::load() {
    // A true value left in the store would keep playPage() from fetching the animation.
    setPlayed(false);
    isSelection = false;
    layers.push_back(rt::make<rt::Sprite>());
    layers.push_back(makeTextLayer());
    layers.push_back(makeTextLayer());
    for (int index : row().backgrounds) {
        addBackgroundBookContainer(nullptr, layers[0].get(), static_cast<unsigned>(index));
    }
    addTextBoxes(layers[1].get());
    snapshotLoader = fetchPagePicture(kAssets.snapshotPath(language),
                                      [this](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
                                          snapshot_loaded(content, handle);
                                      });
    addFrameBookContainer(orv::PageCommonAssets::Frame512, layers[2].get());
    orv::Page::load();
}

void Page091::snapshot_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    snapshot = content;
    snapshotLoader = handle;
    double w0 = 0, h0 = 0;
    naturalSize(*snapshot, w0, h0);
    const Placement p =
        illustrationFit(w0, h0, kSnapshotWidth, kSnapshotHeight, pageWidth, pageHeight, appContainerScaleX);
    placeIllustration(*snapshot, p, w0, h0);
    // Kept for animation_loaded(), which puts the animation at the same point.
    snapshotX = p.x;
    snapshotY = p.y;
    const auto key = status ? status->getValueAs<int>("traversePathAndGoto") : std::nullopt;
    // The stored page number is used up by writing -1, so the restore is handled once and a later
    // load of this page takes the normal path.
    if (key && *key == pageNum) {
        // A restore: the sound starts over and the animation, if here, takes the
        // snapshot's place over it.
        status->setValue("traversePathAndGoto", rt::StoreValue(-1));
        killSounds(nullptr);
        snapshot->setVisible(false);
        if (anime) anime->setPosition(snapshotX, snapshotY);
    }
    // With the animation already attached, the picture is inserted at the animation's index and so
    // lies beneath it; otherwise it simply goes on top of the layer.
    const int under = anime ? layers[0]->getChildIndex(anime.get()) : -1;
    if (under >= 0) {
        layers[0]->addChildAt(snapshot, under);
    } else {
        layers[0]->addChild(snapshot);
    }
}

void Page091::playPage(bool play, bool /*rewind*/) {
    // Neither starting nor stopping touches the clips: the animation plays through
    // once and stays where it stopped for as long as the page is loaded.
    if (play && !loader && !played()) {
        if (snapshot) snapshot->setVisible(true);
        ++fetches;
        loader = fetchPageAnimation(kAssets.animationPath(), [this](const rt::MovieClipPtr& clip,
                                                                     const orv::LoaderPtr& handle) {
            animation_loaded(clip, handle);
        });
    }
    // The base playPage() is not called here, so the sensor size and `playing` are set directly.
    if (play && pager) pager->updateSensorSize(pagerPercentDimension);
    playing = play;
}

void Page091::animation_loaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& handle) {
    loader = handle;
    anime = clip;
    const double w0 = clip->naturalWidth(), h0 = clip->naturalHeight();
    Placement p = illustrationFit(w0, h0, kAnimationWidth, kAnimationHeight, pageWidth, pageHeight, appContainerScaleX);
    // Only the size comes from the animation's own fit; its position is replaced by the picture's.
    p.x = snapshotX;
    p.y = snapshotY;
    placeIllustration(*clip, p, w0, h0);
    if (auto words = clip->findAs<rt::TextField>("Anime.t1.t1"); words && bookContent) {
        words->setText(bookContent->getParagraph("91", "1"));
    }
    // Stopping at frame 281 leaves the last image standing, since playPage() does not touch the
    // clip again.
    if (auto child = clip->clip("Anime")) child->setFrameCallback(281, [](rt::MovieClip& c) { c.stop(); });
    // Over the snapshot, which stays under it.
    layers[0]->addChild(clip);
    // Set when the animation is attached, not when it ends: leaving halfway and coming back does
    // not start it over.
    setPlayed(true);
}

void Page091::unload() {
    setPlayed(false);
    orv::PageUtils::removeAnimation(loader, anime);
    loader = nullptr;
    anime = nullptr;
    if (snapshotLoader) snapshotLoader->unload();
    snapshotLoader = nullptr;
    // The picture was added to layer 0 by hand, so it is taken out by hand before the reference is
    // dropped.
    if (snapshot) snapshot->removeFromParent();
    snapshot = nullptr;
    orv::Page::unload();
}

void Page091::describeState(rt::Json& out) const {
    out["num"] = pageNum;
    out["snapshot"] = !snapshot ? (snapshotLoader ? "loading" : "none") : snapshot->visible() ? "shown" : "hidden";
    out["anime"] = anime ? "attached" : loader ? "loading" : "none";
    // Stays 0 until the nested clip is there, then gives its current frame.
    out["Anime"] = 0;
    if (anime) {
        if (auto child = anime->clip("Anime")) out["Anime"] = child->currentFrame();
    }
    out["fetches"] = fetches;
    out["played"] = played();
}

}  // namespace pages
