/*
 * Builds one marker of the story map as a small stack of pictures in a container and passes its
 * taps to a callback. paint lays down the stack with an empty shape at the bottom; select swaps
 * that shape for the halo and addBitmap inserts the thumbnail just above it. Both therefore rely
 * on paint having run first.
 */
#include "orv/PathNode.h"

#include <utility>

#include "orv/PageCommonAssets.h"

namespace orv {

using Assets = orv::PageCommonAssets;

PathNode::PathNode(rt::Sprite* nodeLayer, unsigned x, unsigned y, unsigned defaultRadio, std::string type,
                   int pageNum, EventsCallback eventsCallback)
    : pageNum(pageNum),
      x(x),
      y(y),
      nodeLayer_(nodeLayer),
      defaultRadio_(defaultRadio),
      type_(std::move(type)),
      eventsCallback_(std::move(eventsCallback)),
      container_(rt::make<rt::Sprite>()) {
    container_->setName("node" + std::to_string(pageNum));
    if (nodeLayer_) nodeLayer_->addChild(container_);
    eventsUp(true);
}

PathNode::~PathNode() {
    // The listener captures this, and the container may live on through other references.
    eventsUp(false);
    container_->removeFromParent();
}

// Scales the picture to a square centred on the node: a side of 20 shrinks one 40 pixels wide by
// 0.5 and puts it at -10, -10. A missing or empty picture keeps its scale, avoiding a division by
// zero.
rt::DisplayObjectPtr PathNode::markerPicture(const rt::BitmapDataPtr& picture, double side, const char* name) const {
    auto bitmap = rt::make<rt::Bitmap>(picture, true);
    if (picture && picture->width() > 0 && picture->height() > 0) {
        bitmap->setScaleX(side / picture->width());
        bitmap->setScaleY(side / picture->height());
    }
    bitmap->setPosition(-side / 2, -side / 2);
    if (name) bitmap->setName(name);
    return bitmap;
}

void PathNode::paint() {
    const double r = defaultRadio_;
    container_->removeChildren();
    thumb.reset();
    // Holds index 0 for the halo, so that select can replace it without disturbing the layers
    // above.
    container_->addChild(rt::make<rt::Shape>());
    if (type_ == IS_FAIL) {
        container_->addChild(markerPicture(Assets::MapIsFail, 4 * r));
    } else if (type_ == START) {
        container_->addChild(markerPicture(Assets::MapPointStart, 2 * r));
    } else {
        container_->addChild(markerPicture(Assets::MapPointStandard, 2 * r, "bmpbase"));
        auto highlighted = markerPicture(Assets::MapPointStandardSelected, 2 * r, "bmpbaseselected");
        highlighted->setVisible(false);
        container_->addChild(highlighted);
    }
    container_->setPosition(x, y);
}

void PathNode::setVisible(bool visible) {
    visible_ = visible;
    container_->setVisible(visible);
    eventsUp(visible);
}

void PathNode::eventsUp(bool up) {
    if (type_ == IS_FAIL) return;
    // The stored id keeps a repeated call from adding a second listener, which would report each
    // tap twice.
    if (up && !tapListener_) {
        tapListener_ = container_->addEventListener(rt::EventType::TOUCH_TAP, [this](rt::Event&) {
            if (eventsCallback_) eventsCallback_(NODECLICK, *this);
        });
    } else if (!up && tapListener_) {
        container_->removeEventListener(tapListener_);
        tapListener_ = 0;
    }
}

void PathNode::addBitmap(const rt::BitmapPtr& picture) {
    if (!picture) return;
    // A node of its own, sharing the pixels: the shell keeps the original.
    auto own = rt::make<rt::Bitmap>(picture->bitmapData(), picture->smoothing());
    own->setPosition(-own->width() / 2, 0);
    // Index 0 belongs to the halo or its empty shape, so 1 is the lowest place for the thumbnail.
    container_->addChildAt(own, 1);
    thumb = own;
}

void PathNode::select(bool selected_) {
    selected = selected_;
    if (container_->numChildren() > 0) container_->removeChildAt(0);
    if (selected) {
        container_->addChildAt(markerPicture(Assets::MapNodeSelected, 5.0 * defaultRadio_), 0);
    } else {
        container_->addChildAt(rt::make<rt::Shape>(), 0);
    }
    // Only standard markers have these two pictures; the other kinds change by the halo alone.
    if (auto* base = container_->getChildByName("bmpbase")) {
        base->setVisible(!selected);
        if (auto* highlighted = container_->getChildByName("bmpbaseselected")) highlighted->setVisible(selected);
    }
}

}  // namespace orv
