/*
 * Draws a textured stroke between two map nodes and keeps it as one shape, which paint replaces
 * and setVisible shows or hides.
 */
#include "orv/PathLine.h"

#include "orv/PathNode.h"
#include "orv/PageCommonAssets.h"

namespace orv {

PathLine::PathLine(rt::Sprite* lineLayer, PathNode* nodeOrigin, PathNode* nodeFinal)
    : nodeOrigin(nodeOrigin), nodeFinal(nodeFinal), lineLayer_(lineLayer) {}

PathLine::~PathLine() {
    if (stroke_) stroke_->removeFromParent();
}

// The nodes' positions are read only here, so they must be set before. The new stroke takes the
// remembered visibility, hidden by default.
void PathLine::paint(unsigned width) {
    if (stroke_) stroke_->removeFromParent();
    stroke_ = rt::make<rt::Shape>();
    auto& g = stroke_->graphics();
    g.lineStyle(width, 0, 1, rt::CapsStyle::Round);
    g.lineBitmapStyle(orv::PageCommonAssets::BackPath, {}, true, false);
    g.moveTo(nodeOrigin->x, nodeOrigin->y);
    g.lineTo(nodeFinal->x, nodeFinal->y);
    stroke_->setCacheAsBitmap(true);
    stroke_->setVisible(visible_);
    if (lineLayer_) lineLayer_->addChild(stroke_);
}

void PathLine::setVisible(bool visible) {
    visible_ = visible;
    if (stroke_) stroke_->setVisible(visible);
}

}  // namespace orv
