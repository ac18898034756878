/*
 * Shows two pictures on top of each other and lets the finger erase the upper one through a
 * ScratchMask. Loading is a chain: load() fetches the picture underneath, its arrival fetches the
 * front one, and that arrival builds the mask. playPage() listens for a touch down, which adds the
 * move and up listeners for the length of one stroke. Everything is placed in layers[0], so
 * touches are converted to that layer before they reach the mask.
 */
#include "pages/ScratchPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "orv/FileUtils.h"
#include "orv/SoundControl.h"
#include "pages/IllustrationFit.h"

namespace pages {

const ScratchPictures& scratchPictures(int pageNum) {
    // Page 116 shows the pictures made for page 80 and keeps its sound when left.
    static const std::vector<ScratchPictures> table = {
        {44, "assets/movieclips/Anime_Page044_Background.png", "assets/movieclips/Anime_Page044_Front.png", true},
        {116, "assets/movieclips/Anime_Page080_Background.png", "assets/movieclips/Anime_Page080_Front.png", false},
    };
    // A linear search of the static table, so the returned reference stays valid: 116 gives the
    // second row, 45 throws.
    const auto it = std::find_if(table.begin(), table.end(), [&](const ScratchPictures& p) { return p.pageNum == pageNum; });
    if (it == table.end()) throw std::out_of_range("page " + std::to_string(pageNum) + " is not a scratch page");
    return *it;
}

ScratchPage::~ScratchPage() { disarm(); }

void ScratchPage::load() {
    isSelection = false;
    auto picture = rt::make<rt::Sprite>();  // takes the touches that scratch
    picture->setName("scratch");
    picture->setMouseChildren(false);
    for (int index : row().backgrounds) addBackgroundBookContainer(nullptr, picture.get(), static_cast<unsigned>(index));
    auto text = makeTextLayer();
    addTextBoxes(text.get());
    addFrameBookContainer(PageCommonAssets::Frame512, text.get());
    layers = {picture, text};
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    fetch(scratchPictures(pageNum).underneath, &ScratchPage::snapshot_loaded);
    orv::Page::load();
}

// `arrived` is both the handler to run and the key that picks the loader slot. Any handler but
// snapshot_loaded lands in frontLoader_, so a third picture would need a slot of its own for
// unload() to release it.
void ScratchPage::fetch(const char* path, void (ScratchPage::*arrived)(const rt::DisplayObjectPtr&)) {
    try {
        orv::LoaderPtr handle = orv::FileUtils::getImage(
            path, [this, arrived](const rt::DisplayObjectPtr& content, const orv::LoaderPtr&) { (this->*arrived)(content); });
        (arrived == &ScratchPage::snapshot_loaded ? snapshotLoader_ : frontLoader_) = handle;
    } catch (const std::exception& e) {
        // The page stays readable without its pictures: text, background, nothing to scratch.
        std::fprintf(stderr, "page %d: %s\n", pageNum, e.what());
    }
}

// The front picture is requested only from here, so if this one fails or is no bitmap there is no
// mask either. Being added first also keeps it below the front picture.
void ScratchPage::snapshot_loaded(const rt::DisplayObjectPtr& content) {
    snapshot = std::dynamic_pointer_cast<rt::Bitmap>(content);
    if (!snapshot || !snapshot->bitmapData() || layers.empty()) return;
    const auto& data = *snapshot->bitmapData();
    const Placement p = illustrationFit(data.width(), data.height(), kSnapshotWidth, kSnapshotHeight, pageWidth,
                                        pageHeight, appContainerScaleX);
    snapshot->setSmoothing(true);
    snapshot->setWidth(p.width);
    snapshot->setHeight(p.height);
    snapshot->setPosition(p.x, p.y);
    layers[0]->addChild(snapshot);
    fetch(scratchPictures(pageNum).front, &ScratchPage::snapshot_loaded_front);
}

void ScratchPage::snapshot_loaded_front(const rt::DisplayObjectPtr& content) {
    snapshotfront = std::dynamic_pointer_cast<rt::Bitmap>(content);
    if (!snapshotfront || !snapshot || layers.empty()) return;
    snapshotfront->setSmoothing(true);
    // The size and place come from the picture underneath, whatever this file's own pixel size, so
    // that the two line up.
    snapshotfront->setWidth(snapshot->width());
    snapshotfront->setHeight(snapshot->height());
    snapshotfront->setPosition(snapshot->x(), snapshot->y());
    layers[0]->addChild(snapshotfront);
    // A page 700 wide gives strokes 100 wide. The mask has one pixel per layer unit, so the same
    // number serves there unscaled.
    lineSize = pageWidth / 7.0;

    // One mask pixel per unit of the layer, lying exactly over the front picture.
    mask = std::make_unique<ScratchMask>(static_cast<int>(std::ceil(snapshotfront->width())),
                                         static_cast<int>(std::ceil(snapshotfront->height())), lineSize);
    mask->erasableBitmap->setPosition(snapshotfront->x(), snapshotfront->y());
    layers[0]->addChild(mask->erasableBitmap);
    snapshotfront->setMask(mask->erasableBitmap);
    // playPage() may have run before the mask existed, when its own initEraser() call did nothing.
    initEraser();

    restartIfRestored();
}

// Needs layers[0] and the mask, which callers check first. A layer point (130, 90) with the mask
// at (30, 40) gives (100, 50).
rt::Point ScratchPage::inMask(double stageX, double stageY) const {
    const rt::Point p = layers[0]->globalToLocal({stageX, stageY});
    return {p.x - mask->erasableBitmap->x(), p.y - mask->erasableBitmap->y()};
}

void ScratchPage::initEraser() {
    if (!mask || !stage || layers.empty() || !layers[0]) return;
    const rt::Point p = inMask(stage->lastTouch().x, stage->lastTouch().y);
    mask->moveTo(p.x, p.y);
}

void ScratchPage::playPage(bool play, bool rewind) {
    if (!layers.empty() && layers[0]) {
        if (play) {
            initEraser();
            // The id is 0 while nothing is registered, so a repeated playPage(true) adds no second
            // listener.
            if (!downListener_) {
                downListener_ = layers[0]->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event& e) {
                    startDrawing(static_cast<rt::TouchEvent&>(e));
                });
            }
        } else {
            // A finger still down as the page leaves draws no more.
            if (doDraw) stopDrawing();
            if (downListener_) layers[0]->removeEventListener(downListener_);
            downListener_ = 0;
            // A finger still down has already been silenced by stopDrawing() on either page;
            // otherwise page 116 leaves the channel alone.
            if (scratchPictures(pageNum).stopsSoundWhenStopping && soundControl) soundControl->stop(RASCAR_CHANNEL);
        }
    }
    orv::Page::playPage(play, rewind);
}

void ScratchPage::startDrawing(const rt::TouchEvent& e) {
    if (!stage) return;
    // Listening on the stage ends the stroke even when the finger lifts outside the picture's
    // layer.
    if (!upListener_) upListener_ = stage->addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event&) { stopDrawing(); });
    if (!moveListener_) {
        moveListener_ = layers[0]->addEventListener(rt::EventType::TOUCH_MOVE, [this](rt::Event& ev) {
            maskMove(static_cast<rt::TouchEvent&>(ev));
        });
    }
    // Without this move the first lineTo() would erase a line from where the pen was left to the
    // new touch.
    if (mask) {
        const rt::Point p = inMask(e.stageX, e.stageY);
        mask->moveTo(p.x, p.y);
    }
    if (soundControl) {
        // Held by reference, so the sound loaded below is stored in PageCommonAssets and the next
        // touch reuses it.
        auto& shared = PageCommonAssets::rascarSound;
        if (shared) {
            soundControl->loadSoundAndPlay(shared, RASCAR_CHANNEL, true, true);
        } else {
            shared = soundControl->loadSoundAndPlay(RASCAR_SOUND, RASCAR_CHANNEL, true, true);
        }
    }
    // Set even without a mask: the touch then sounds but erases nothing until the front picture
    // arrives.
    doDraw = true;
}

void ScratchPage::maskMove(const rt::TouchEvent& e) {
    if (doDraw) {
        if (mask) {
            // lineTo() leaves the pen at its end point, so successive moves join: down at (10,
            // 10), then (20, 10) and (20, 30), erases two connected segments.
            const rt::Point p = inMask(e.stageX, e.stageY);
            mask->lineTo(p.x, p.y);
        }
    } else if (soundControl && soundControl->isPlaying(RASCAR_CHANNEL)) {
        soundControl->stop(RASCAR_CHANNEL);
    }
}

// The down listener stays, so the next touch can start a new stroke.
void ScratchPage::stopDrawing() {
    if (moveListener_ && !layers.empty() && layers[0]) layers[0]->removeEventListener(moveListener_);
    if (upListener_ && stage) stage->removeEventListener(upListener_);
    moveListener_ = upListener_ = 0;
    if (soundControl) soundControl->stop(RASCAR_CHANNEL);
    doDraw = false;
}

void ScratchPage::reset() {
    if (!mask) return;
    mask->reset();
    initEraser();
}

// The listeners capture this page, so the destructor must remove them too. Unlike stopDrawing(),
// it also drops the down listener and leaves the sound and doDraw as they are.
void ScratchPage::disarm() {
    if (!layers.empty() && layers[0]) {
        if (downListener_) layers[0]->removeEventListener(downListener_);
        if (moveListener_) layers[0]->removeEventListener(moveListener_);
    }
    if (upListener_ && stage) stage->removeEventListener(upListener_);
    downListener_ = moveListener_ = upListener_ = 0;
}

void ScratchPage::unload() {
    if (mask) {
        // Comes before the mask is dropped below, since reset() does nothing without one.
        reset();
        disarm();
    }
    for (auto* handle : {&snapshotLoader_, &frontLoader_}) {
        if (*handle) (*handle)->unload();
        *handle = nullptr;
    }
    if (snapshotfront) snapshotfront->setMask(nullptr);
    mask = nullptr;
    snapshot = snapshotfront = nullptr;
    doDraw = false;
    orv::Page::unload();
}

void ScratchPage::describeState(rt::Json& out) const {
    out["playing"] = playing;
    out["front"] = mask != nullptr;
    out["doDraw"] = doDraw;
    // Rounded to three decimals, so 0.12345 is reported as 0.123; the key is absent while there is
    // no mask.
    if (mask) out["scratched"] = std::round(mask->scratchedFraction() * 1000) / 1000;
}

}  // namespace pages
