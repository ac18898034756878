/*
 * Opens the window when its latch is tapped. The window clip waits halted, and the tap jumps it to
 * frame 2, where the pane inside is set to stop at its frame 11.
 */
#include "pages/illustrated/IllustratedPages.h"
#include "runtime/device/AppLifecycle.h"

namespace pages {

const IllustrationAssets Page009::kAssets{"Anime_Page009",
                                          Snapshot::ThroughAnimation,
                                          {{"m1.m2.m3", 2}, {"m1.m2.m3.Sensor", 0}, {"m1.m2.m3.ventana", 11}}};

void Page009::notifyMovieclip(rt::MovieClip& root) {
    // Phones of that platform draw this scene faster as one picture.
    if (rt::isAndroid()) root.setCacheAsBitmap(true);
    auto window = child("m1.m2.m3");
    if (!window) return;
    window->stop();
    window->setFrameCallback(1, [root = &root](rt::MovieClip&) { root->stop(); });
    auto latch = object("m1.m2.m3.Sensor");
    if (!latch) return;
    on(*latch, rt::EventType::TOUCH_TAP, [window = window.get()] {
        window->gotoAndStop(2);
        // Fetched after the jump to frame 2 and not at wiring, so the stop is put on the pane
        // shown there.
        if (auto pane = window->clip("ventana")) stopsAt(*pane, 11);
    });
}

void Page009::describeReactions(rt::Json& out) const {
    out["m3"] = frameOf("m1.m2.m3");
    out["ventana"] = frameOf("m1.m2.m3.ventana");
}

}  // namespace pages
