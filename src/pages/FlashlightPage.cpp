/*
 * Lays a dark layer over a lit one and shows the lit one through a torch that exists only while
 * the page plays. load builds the layers and the black curtain, playPage swaps curtain and torch,
 * and playLinterna creates or destroys the torch on layer 0. The torch needs that layer, so it can
 * start only after load and is dropped before the base class unloads.
 */
#include "pages/FlashlightPage.h"

#include <cmath>

#include "orv/PageCommonAssets.h"

namespace pages {

FlashlightPage::~FlashlightPage() { playLinterna(false); }

void FlashlightPage::load() {
    auto lit = makeTextLayer();
    lit->setName("lit");
    for (int index : row().backgrounds) addBackgroundBookContainer(nullptr, lit.get(), static_cast<unsigned>(index));
    addTextBoxes(lit.get());
    addFrameBookContainer(PageCommonAssets::Frame512, lit.get());

    // Moves anywhere on the page must reach the book's container, which steers the
    // light; the lit layer cannot take them, it only hits where its mask lets it show.
    auto dark = rt::make<rt::Sprite>();
    // With its children shut out the sprite itself takes the touches, and the fully transparent
    // rectangle gives it an area to hit even while the curtain is hidden.
    dark->setMouseChildren(false);
    dark->graphics().beginFill(0, 0);
    dark->graphics().drawRect(0, 0, pageWidth, pageHeight);
    dark->graphics().endFill();
    cortina = rt::make<rt::Shape>();
    cortina->setName("cortina");
    // Dividing by the scale widens the curtain: for a page 1000 wide at scale 0.8 it is 1250 wide
    // and starts at x = -125, reaching 125 past both edges.
    const double wide = pageWidth / appContainerScaleX;
    cortina->graphics().beginFill(0);
    cortina->graphics().drawRect(0, 0, wide, pageHeight);
    cortina->graphics().endFill();
    cortina->setX(-(wide - pageWidth) / 2);
    dark->addChild(cortina);

    layers = {lit, dark, makeTextLayer()};
    layersContainer = {bookContainer, bookContainer, bookContainerOverPager};
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    orv::Page::load();
}

void FlashlightPage::unload() {
    playLinterna(false);
    cortina = nullptr;
    orv::Page::unload();
}

void FlashlightPage::playPage(bool play, bool rewind) {
    if (play) {
        if (linterna) playLinterna(false);
        playLinterna(true);
        if (cortina) cortina->setVisible(false);
    } else {
        // The curtain covers the page before the torch is dropped; a start does the reverse, torch
        // first.
        if (cortina) cortina->setVisible(true);
        playLinterna(false);
    }
    orv::Page::playPage(play, rewind);
}

void FlashlightPage::playLinterna(bool play) {
    if (!play) {
        // Stopping without a torch does nothing, so unload and the destructor can both ask for it.
        if (!linterna) return;
        linterna->stop();
        linterna->unload();
        linterna = nullptr;
        return;
    }
    if (layers.empty() || !layers[0]) return;
    linterna = std::make_unique<orv::Linterna>(2.0 * pageWidth, bookContainer, layers[0], appContainerScaleX, stage, 0,
                                               FLICKER);
    linterna->setXY(pageWidth / 2.0, pageHeight / 2.0);
    linterna->start();
}

void FlashlightPage::describeState(rt::Json& out) const {
    out["cortina"] = cortina && cortina->visible();
    if (!linterna || !linterna->ovalo) {
        out["linterna"] = nullptr;
        return;
    }
    // Strengths to a thousandth: enough to tell faint, full and the flicker apart.
    const auto milli = [](double v) { return std::round(v * 1000) / 1000; };
    const auto& o = *linterna->ovalo;
    out["linterna"] = {{"x", o.x()}, {"y", o.y()}, {"alphaBase", milli(linterna->alphaBase)}, {"alpha", milli(o.alpha())}};
}

}  // namespace pages
