/*
 * Plays the sheet from frame 2 to 39 on the first tap, then drops the listener.
 */
#include "pages/illustrated/IllustratedPages.h"
#include "runtime/device/AppLifecycle.h"

namespace pages {

const IllustrationAssets Page029::kAssets{"Anime_Page029", Snapshot::Picture, {{"Anime.I_sabana", 39}}};

void Page029::notifyMovieclip(rt::MovieClip&) {
    auto sheet = child("Anime.I_sabana");
    if (!sheet) return;
    // Phones of that platform draw the sheet faster as one picture.
    if (rt::isAndroid()) sheet->setCacheAsBitmap(true);
    sheet->stop();
    stopsAt(*sheet, 1);
    stopsAt(*sheet, 39);
    // The id is known only once on() returns, after the lambda was made, so both share it through
    // this pointer; a plain copy would stay 0.
    auto pulled = std::make_shared<rt::ListenerId>(0);
    *pulled = on(*sheet, rt::EventType::TOUCH_TAP, [s = sheet.get(), pulled] {
        s->gotoAndPlay(2);
        s->removeEventListener(*pulled);
    });
}

}  // namespace pages
