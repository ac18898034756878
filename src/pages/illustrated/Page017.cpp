#include "pages/ChoicePage.h"
#include "pages/illustrated/IllustratedPages.h"
#include "runtime/device/AppLifecycle.h"

namespace pages {

const IllustrationAssets Page017::kAssets{"Anime_Page017", Snapshot::Picture, {{"Puerta", 50}}};

Page017::~Page017() { selection = nullptr; }

void Page017::addContent(rt::Sprite& layer) {
    // The layer lets touches through to the door, but the options in it take theirs.
    layer.setMouseChildren(true);
    widget_ = makeChoiceWidget(*this);
    selection = widget_.get();
    layer.addChild(selection->container);
}

void Page017::unload() {
    if (selection) selection->unselectAll();
    IllustratedPage::unload();
}

void Page017::notifyMovieclip(rt::MovieClip& root) {
    // Phones of that platform draw this scene faster as one picture.
    if (rt::isAndroid()) root.setCacheAsBitmap(true);
    auto door = child("Puerta");
    if (!door) return;
    door->stop();
    stopsAt(*door, 1);
    stopsAt(*door, 50);
    on(*door, rt::EventType::TOUCH_TAP, [d = door.get()] { d->gotoAndPlay(2); });
}

}  // namespace pages
