/*
 * Builds a page whose text layer stays hidden until the reader has a name. Starting the page
 * without one asks for it through the events callback, and nameStored() then lays the text out
 * again and shows it.
 */
#include "pages/NamePage.h"

#include "orv/Status.h"
#include "orv/PageCommonAssets.h"

namespace pages {

bool NamePage::hasName() const { return status && status->getValue("userName"); }

void NamePage::load() {
    isSelection = false;
    pagerPercentDimension = row().sensors;
    auto back = makeTextLayer();
    for (int index : row().backgrounds) addBackgroundBookContainer(nullptr, back.get(), static_cast<unsigned>(index));
    layers = {back, makeTextLayer(), makeTextLayer()};
    fillTextLayer();
    layers[1]->setVisible(hasName());
    layersContainer = {bookContainer, bookContainer, bookContainerOverPager};
    orv::Page::load();
}

void NamePage::fillTextLayer() {
    rt::Sprite* text = layers[1].get();
    // This runs again when the name arrives; without emptying the layer its boxes and frame would
    // be there twice.
    text->removeChildren();
    addTextBoxes(text);
    addFrameBookContainer(orv::PageCommonAssets::Frame512, text);
}

void NamePage::nameStored() {
    // The name may come before the page has loaded; load() then fills the layer itself.
    if (layers.size() < 2 || !layers[1]) return;
    fillTextLayer();
    layers[1]->setVisible(hasName());
}

void NamePage::playPage(bool play, bool rewind) {
    if (play && layers.size() > 1 && layers[1]) {
        if (!hasName()) {
            if (eventsCallback) {
                orv::EventData data;
                data.layerToShowInBackgorund = layers[1];
                eventsCallback(USERNAME_REQUIRED, data);
            }
        } else if (!layers[1]->visible()) {
            nameStored();  // loaded before the name came
        }
    }
    orv::Page::playPage(play, rewind);
}

}  // namespace pages
