/*
 * Runs three buzzing flies that a tap knocks down one by one. The kFlies table ties each fly to
 * its circling parent, its buzz and a sound channel, and wiring, silencing and reporting all walk
 * that table. A tap swaps the buzz for the fall sound on the same channel, so stopFlies quiets a
 * fly whether it is up or down. Both stopping and unloading the page call it.
 */
#include <array>

#include "orv/SoundControl.h"
#include "pages/illustrated/IllustratedPages.h"

namespace pages {

const IllustrationAssets Page021::kAssets{"Anime_Page021",
                                          Snapshot::Picture,
                                          {{"moscas.m1", 0},
                                           {"moscas.m2", 0},
                                           {"moscas.m3", 0},
                                           {"moscas.m1.mosca", 2},
                                           {"moscas.m2.mosca", 2},
                                           {"moscas.m3.mosca", 2},
                                           {"moscas.m1.mosca.muerte", 35},
                                           {"moscas.m2.mosca.muerte", 35},
                                           {"moscas.m3.mosca.muerte", 35}}};

namespace {

struct Fly {
    const char* parent;
    const char* buzz;
    unsigned channel;
};
constexpr std::array<Fly, 3> kFlies = {{
    {"moscas.m1", "assets/sounds/mosca_1.mp3", orv::SoundControl::CHANNEL_EXTRASOUNDS2},
    {"moscas.m2", "assets/sounds/mosca_2.mp3", orv::SoundControl::CHANNEL_EXTRASOUNDS3},
    {"moscas.m3", "assets/sounds/mosca_3.mp3", orv::SoundControl::CHANNEL_EXTRASOUNDS4},
}};
constexpr const char* FALL = "assets/sounds/mosca_abajo.mp3";
constexpr double FLY_VOLUME = 0.2;

}  // namespace

void Page021::notifyMovieclip(rt::MovieClip&) {
    for (const Fly& f : kFlies) {
        const std::string path = std::string(f.parent) + ".mosca";
        auto fly = child(path);
        // Started before the null check, so the buzz is heard even if the fly's clip is not found.
        if (soundControl) soundControl->loadSoundAndPlay(f.buzz, f.channel, true, true, FLY_VOLUME);
        if (!fly) continue;
        fly->stop();
        stopsAt(*fly, 1);
        stopsAt(*fly, 2);
        on(*fly, rt::EventType::TOUCH_TAP, [this, fly = fly.get(), parent = f.parent, channel = f.channel] {
            // The frame serves as the fly's state: 1 is flying, 2 is down. A tap moves it from 1
            // to 2, and later taps return here without replaying the fall.
            if (fly->currentFrame() != 1) return;  // already down
            fly->nextFrame();
            // The circling belongs to the parent clip, so that is halted as well, or the dying fly
            // would go on moving round.
            if (auto circling = anime ? anime->clip(parent) : nullptr) circling->stop();
            if (auto dying = fly->clip("muerte")) stopsAt(*dying, 35);
            if (soundControl) soundControl->loadSoundAndPlay(FALL, channel, true, false, FLY_VOLUME);
        });
    }
}

void Page021::stopFlies() {
    if (!soundControl) return;
    for (const Fly& f : kFlies) soundControl->stop(f.channel);
}

void Page021::playPage(bool play, bool rewind) {
    if (!play) stopFlies();
    IllustratedPage::playPage(play, rewind);
}

void Page021::unload() {
    stopFlies();
    IllustratedPage::unload();
}

void Page021::describeReactions(rt::Json& out) const {
    rt::Json flies = rt::Json::array();
    rt::Json at = rt::Json::array();
    for (const Fly& f : kFlies) {
        const std::string path = std::string(f.parent) + ".mosca";
        flies.push_back(frameOf(path));
        // Where each fly is on the screen, so a script can tap it.
        const auto fly = anime ? anime->find(path) : nullptr;
        // Without a fly or a stage the empty rectangle gives the point 0, 0, which keeps flyAt in
        // step with flies. Otherwise it is the centre: x 100 and width 40 give 120.
        const rt::Rect r = fly && stage ? fly->getBounds(stage) : rt::Rect{};
        at.push_back({static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)});
    }
    out["flies"] = flies;
    out["flyAt"] = at;
}

}  // namespace pages
