/*
 * Shows the page's words in the book's language and lets a tap on the sensor start the crow's
 * flight. notifyMovieclip parks the crow and hangs the rest on frame callbacks: the tap moves the
 * crow to frame 2, the flight halts at its frame 350, and only then are the wings given their own
 * stop at 350. That last stop silences both wings and flight.
 */
#include "pages/illustrated/IllustratedPages.h"

namespace pages {

const IllustrationAssets Page001::kAssets{"Anime_Page001",
                                          Snapshot::PerLanguage,
                                          {{"en", 0},
                                           {"NI_niebla.n1.n2.n3.psi_es", 0},
                                           {"NI_niebla.n1.n2.n3.psi_en", 0},
                                           {"I_cuervo", 2},
                                           {"I_cuervo.I_gfqgr.Ic", 299},
                                           {"I_cuervo.I_qedfqe", 350},
                                           {"I_cuervo.I_qedfqe.I_ad", 350},
                                           {"Sensor", 0}}};

void Page001::notifyMovieclip(rt::MovieClip&) {
    const bool english = language == "en";
    if (auto o = object("en")) o->setVisible(english);
    // A language other than "en" falls to the _es child, so the two children of this pair are set
    // to opposite visibility.
    if (auto o = object("NI_niebla.n1.n2.n3.psi_es")) o->setVisible(!english);
    if (auto o = object("NI_niebla.n1.n2.n3.psi_en")) o->setVisible(english);
    auto crow = child("I_cuervo");
    if (!crow) return;
    crow->stop();
    if (auto caw = child("I_cuervo.I_gfqgr.Ic")) {
        caw->setFrameCallback(299, [](rt::MovieClip& c) {
            c.stop();
            c.setSoundVolume(0);
        });
    }
    auto sensor = object("Sensor");
    if (!sensor) return;
    on(*sensor, rt::EventType::TOUCH_TAP, [this, crow = crow.get()] {
        // The caw may not have reached its own stop at 299 yet, so it is muted before the crow
        // changes frame.
        if (auto caw = anime ? anime->clip("I_cuervo.I_gfqgr.Ic") : nullptr) caw->setSoundVolume(0);
        crow->gotoAndStop(2);
        // Looked up after the jump, so this is the child the crow has on frame 2.
        auto flight = crow->clip("I_qedfqe");
        if (!flight) return;
        flight->setFrameCallback(350, [](rt::MovieClip& f) {
            f.stop();
            auto wings = f.clip("I_ad");
            if (!wings) return;
            wings->setFrameCallback(350, [flight = &f](rt::MovieClip& w) {
                w.stop();
                w.setSoundVolume(0);
                flight->setSoundVolume(0);
            });
        });
    });
}

void Page001::muteLocalSound() {
    if (!anime) return;
    for (const char* path : {"I_cuervo", "I_cuervo.I_qedfqe", "I_cuervo.I_qedfqe.I_ad"}) {
        if (auto c = anime->clip(path)) c->setSoundVolume(0);
    }
}

void Page001::describeReactions(rt::Json& out) const {
    out["I_cuervo"] = frameOf("I_cuervo");
    out["I_qedfqe"] = frameOf("I_cuervo.I_qedfqe");
    const auto en = anime ? anime->find("en") : nullptr;
    out["enShown"] = en && en->visible();
}

}  // namespace pages
