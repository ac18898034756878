#include "orv/Page.h"

#include <algorithm>

#include "orv/Device.h"
#include "orv/PageCommonAssets.h"
#include "orv/PageUtils.h"
#include "orv/Pager.h"
#include "orv/SelectionBinary.h"
#include "orv/SoundPlanning.h"
#include "runtime/sound/Sound.h"

namespace orv {

bool Page::debug = false;

Page::Page(rt::Sprite* appContainer, rt::Sprite* bookContainer, rt::Sprite* bookContainerOverPager,
           unsigned pageWidth, unsigned pageHeight, int pageNum, std::vector<rt::Sprite*> layersContainer) {
    this->pageNum = pageNum;
    if (pageWidth == 0) return;  // a probe
    this->appContainer = appContainer;
    this->bookContainer = bookContainer;
    this->bookContainerOverPager = bookContainerOverPager;
    this->pageWidth = pageWidth;
    this->pageHeight = pageHeight;
    this->layersContainer = std::move(layersContainer);
    container = std::make_shared<rt::Sprite>();
    // Its picture, drawn ahead of a turn, outlives the turn while the page stays as it is.
    container->setKeepsCachedPicture(true);
    containerOverPage = std::make_shared<rt::Sprite>();
    pagerPercentDimension = {-1, -1, -1, -1};
    if (appContainer) appContainerScaleX = appContainer->scaleX();
}

Page::~Page() = default;

void Page::setVisible(bool v) {
    _visible = v;
    if (container) container->setVisible(v);
    if (containerOverPage) containerOverPage->setVisible(v);
}

void Page::load() {
    if (layersContainer.size() != layers.size()) layersContainer.assign(layers.size(), bookContainer);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i]) continue;
        if (layersContainer[i] == bookContainer) {
            container->addChild(layers[i]);
        } else {
            containerOverPage->addChild(layers[i]);
        }
    }
    if (bookContainer) bookContainer->addChild(container);
    container->setVisible(true);
    if (bookContainerOverPager) bookContainerOverPager->addChild(containerOverPage);
    containerOverPage->setVisible(true);
    playPage(false, true);
}

void Page::unload() {
    for (auto& layer : layers) {
        if (layer) layer->removeChildren();
        layer = nullptr;
    }
    if (container) {
        container->removeChildren();
        container->removeFromParent();
        container = nullptr;
    }
    if (containerOverPage) {
        containerOverPage->removeChildren();
        containerOverPage->removeFromParent();
        containerOverPage = nullptr;
    }
}

void Page::playPage(bool play, bool rewind) {
    // A page that fetches its animation when it starts lets it start by itself.
    if (!(hasMovieclipLoaded && play)) PageUtils::playAllMovieClips(*this, play, rewind);
    if (play) {
        if (isFail && pager) {
            // A death page takes turning and tilting away until its message is over.
            pager->messageModeOn = true;
            pager->enableSensorPages(false);
            if (device) device->setLocked(true);
        }
        if (selection) selection->unselectAll();  // no way is chosen when a fork starts
        if (pager) pager->updateSensorSize(pagerPercentDimension);
    }
    playing = play;
}

void Page::killSounds(const LoaderPtr& loader, bool resume) {
    if (loader) loader->unload();
    // Every channel and every sound of an animation, without going through the channel
    // table: the channels still count as playing and the plan can resume them.
    rt::stopAllSounds();
    if (!soundPlannig) return;
    if (resume) {
        soundPlannig->resume(true);
    } else {
        soundPlannig->pause();
    }
}

void Page::removeAnimation(const LoaderPtr& loader, const rt::DisplayObjectPtr& anime) {
    PageUtils::removeAnimation(loader, anime);
}

rt::BitmapPtr Page::pageWideBitmap(const rt::BitmapDataPtr& data, const char* name) const {
    auto bitmap = std::make_shared<rt::Bitmap>(data, true);
    const double wide = pageWidth / appContainerScaleX;
    if (data) {
        bitmap->setWidth(wide);
        bitmap->setHeight(pageHeight);
    }
    bitmap->setPosition(-(wide - pageWidth) / 2, 0);
    bitmap->setName(name);
    return bitmap;
}

void Page::addBackgroundBookContainer(const rt::BitmapDataPtr& /*bmd*/, rt::Sprite* into, unsigned indexOfBack) {
    const rt::BitmapDataPtr* backs[] = {&PageCommonAssets::BackA512, &PageCommonAssets::BackB512,
                                        &PageCommonAssets::BackC512, &PageCommonAssets::BackD512};
    if (!into || indexOfBack > 3) return;
    into->addChild(pageWideBitmap(*backs[indexOfBack], "BackBook"));
}

void Page::addFrameBookContainer(const rt::BitmapDataPtr& bmd, rt::Sprite* into) {
    if (!into) return;
    into->addChild(pageWideBitmap(bmd, "FrameBook"));
}

rt::Rect Page::frameClearArea() const {
    const double wide = pageWidth / appContainerScaleX;
    const FrameClearArea& clear = kFrameClearArea;
    return {-(wide - pageWidth) / 2 + clear.left * wide, clear.top * pageHeight, (clear.right - clear.left) * wide,
            (clear.bottom - clear.top) * pageHeight};
}

void Page::keepClearOfFrame(rt::TextField& field, const rt::DisplayObject* pageSpace) const {
    rt::Matrix toPage = field.localMatrix();
    if (pageSpace) {
        for (const rt::DisplayObject* p = field.parent(); p && p != pageSpace; p = p->parent())
            toPage = p->localMatrix().after(toPage);
    }
    const rt::Rect box = toPage.applyToRect({0, 0, field.boxWidth(), field.boxHeight()});
    const rt::Rect clear = frameClearArea();
    if (!(toPage.a > 0) || !(toPage.d > 0)) return;  // turned or flipped boxes are not padded
    field.setPadding({std::max(0.0, clear.x - box.x) / toPage.a, std::max(0.0, clear.y - box.y) / toPage.d,
                      std::max(0.0, box.right() - clear.right()) / toPage.a});
}

void Page::freezeBookContainerOverPager(bool freeze, bool showContainerOverPageVisibleWhenUnfreeze) {
    if (!bookContainerOverPager || !containerOverPage) return;
    if (freeze) {
        // Each freeze takes a fresh snapshot; only the latest stays in the page.
        if (bmFreeze) bmFreeze->removeFromParent();
        bmFreeze = nullptr;
        // A snapshot of nothing would change no pixel, yet it would change the page's
        // content and so the picture drawn for the turn ahead of time.
        if (!containerOverPage->getBounds(nullptr).isEmpty())
            bmFreeze = PageUtils::cloneDpObj(containerOverPage.get(), pageWidth, pageHeight, appContainer);
        if (bmFreeze && container) container->addChild(bmFreeze);
        containerOverPage->setVisible(false);
        // The page is one picture while the sheet moves over it, not redrawn each frame.
        if (container) container->setCacheAsBitmap(true);
    } else {
        if (container) container->setCacheAsBitmap(false);
        if (bmFreeze) bmFreeze->removeFromParent();
        bmFreeze = nullptr;
        containerOverPage->setVisible(showContainerOverPageVisibleWhenUnfreeze);
    }
}

}  // namespace orv
