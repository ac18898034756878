/*
 * Shows one still picture with the page's text and frame over it, for three pages that differ only
 * in their assets. load() sets up the layers and asks for the picture, whose arrival fills the
 * lower layer; unload() and the destructor give the loader up.
 */
#include "pages/special/SpecialPages.h"

#include "orv/PageCommonAssets.h"
#include "pages/IllustrationFit.h"
#include "pages/IllustrationLoading.h"

namespace pages {

const IllustrationAssets Page090::kAssets{"Anime_Page090", Snapshot::Picture, {}, false};
const IllustrationAssets Page092::kAssets{"Anime_Page092", Snapshot::Picture, {}, false};
const IllustrationAssets Page094::kAssets{"Anime_Page094", Snapshot::Picture, {}, false};

StillPage::~StillPage() {
    if (pictureLoader_) pictureLoader_->unload();
}

void StillPage::load() {
    isSelection = false;
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    // Added empty and before the text, so that the picture has its place below layers[1] whenever
    // it arrives.
    layers.push_back(rt::make<rt::Sprite>());
    layers.push_back(makeTextLayer());
    pictureLoader_ = fetchPagePicture(assets_.snapshotPath(language), [this](const rt::DisplayObjectPtr& content,
                                                                             const orv::LoaderPtr&) {
        picture_ = content;
        double w0 = 0, h0 = 0;
        naturalSize(*picture_, w0, h0);
        placeIllustration(*picture_,
                          illustrationFit(w0, h0, kSnapshotWidth, kSnapshotHeight, pageWidth, pageHeight,
                                          appContainerScaleX),
                          w0, h0);
        layers[0]->addChild(picture_);
    });
    addFrameBookContainer(orv::PageCommonAssets::Frame512, layers[1].get());
    orv::Page::load();
}

void StillPage::unload() {
    if (pictureLoader_) pictureLoader_->unload();
    pictureLoader_ = nullptr;
    if (picture_) picture_->removeFromParent();
    picture_ = nullptr;
    orv::Page::unload();
}

void StillPage::describeState(rt::Json& out) const {
    out["num"] = pageNum;
    // The picture is tested first because the loader is kept after it has arrived; only a loader
    // without a picture means loading.
    out["snapshot"] = picture_ ? "shown" : pictureLoader_ ? "loading" : "none";
}

}  // namespace pages
