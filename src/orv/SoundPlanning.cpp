/*
 * Turns a page number into commands for the sound control. The constructor reads the plan once and
 * hooks the eventsSound callback; load() then sorts the rows of one page into a list per channel,
 * and next() moves a channel one entry on and stops, starts or adjusts its sound. Both load() and
 * the callback go through next(), so the position kept per channel is the shared state that tells
 * where the channel stands, and resume() reads it too.
 */
#include "orv/SoundPlanning.h"

#include <cstdio>

#include "orv/FileUtils.h"
#include "orv/SoundtrackPlan.h"
#include "runtime/files/FileError.h"

namespace orv {
namespace {

constexpr unsigned kSound = 0, kLevel = 1, kLoop = 2;

}  // namespace

SoundPlanning::SoundPlanning(SoundControl& control) : soundControl(control) {
    // The callback holds this object's address, so the destructor has to clear it before the
    // object goes.
    soundControl.eventsSound = [this](unsigned channel) {
        if (planned(channel)) next(channel);
    };
    try {
        xmlInfo = std::make_shared<rt::xml::Document>(FileUtils::getXml(SOUNDTRACK_PATH));
        SoundtrackPlan plan = readSoundtrackPlan(*xmlInfo);
        soundsUrl = std::move(plan.soundsUrl);
        channels = std::move(plan.channels);
        pagePlanning = std::move(plan.pagePlanning);
    } catch (const rt::FileError& e) {
        planError = e.what();  // the full path and the reason
    } catch (const SoundtrackPlanError& e) {
        planError = FileUtils::resolve(SOUNDTRACK_PATH).string() + ": " + e.what();
    }
    if (!planError.empty()) std::fprintf(stderr, "soundtrack: %s; the book plays without it\n", planError.c_str());
    // The members are filled only after the whole plan was read, so after an error channels is
    // empty, both lists get size 0 and every loop over channels does nothing.
    currentPagePlanningChannels.assign(channels.size(), {});
    currentPagePlanningChannelsIndex.assign(channels.size(), -1);
}

SoundPlanning::~SoundPlanning() { soundControl.eventsSound = nullptr; }

// The plan's channels are 0, 1, ... in order (the parser makes sure).
bool SoundPlanning::planned(unsigned channel) const { return channel < channels.size(); }

void SoundPlanning::load(unsigned numPage) {
    currentPageNum = numPage;
    for (unsigned ch : channels) {
        currentPagePlanningChannels[ch].clear();
        // One before the first entry, so that the next() below steps to entry 0.
        currentPagePlanningChannelsIndex[ch] = -1;
    }
    for (const auto& row : pagePlanning)
        if (row[0] == numPage) currentPagePlanningChannels[row[1]].push_back({row[2], row[3], row[4]});
    for (unsigned ch : channels) next(ch);
}

void SoundPlanning::next(unsigned channel) {
    if (!planned(channel)) return;
    const auto& entries = currentPagePlanningChannels[channel];
    int& index = currentPagePlanningChannelsIndex[channel];
    // The cast keeps the comparison signed: as unsigned, -1 would count as past the end. With two
    // entries, index 1 gives 1 >= 1 and the channel stops.
    if (entries.empty() || index >= static_cast<int>(entries.size()) - 1) {
        soundControl.stop(channel);
        return;
    }
    const auto& entry = entries[static_cast<std::size_t>(++index)];
    const std::string& url = soundsUrl[entry[kSound]];
    double volume = entry[kLevel] / 10.0;
    bool loop = entry[kLoop] > 0;
    if (entry[kLevel] == 0) {
        soundControl.stop(channel);
        return;
    }
    if (!soundControl.isPlaying(channel)) {
        soundControl.loadSoundAndPlay(url, channel, true, loop, volume, 1, 1);  // fades in over 1 s
        return;
    }
    auto current = soundControl.getSound(channel);
    // The plan's path only has to occur within the playing url, so a folder in front of it does
    // not make it a different sound.
    if (current && !current->url().empty() && current->url().find(url) == std::string::npos)
        soundControl.loadSoundAndPlay(url, channel, true, loop, volume, 1, 1);  // cross-fades
    else
        soundControl.setVolume(channel, volume);  // the same sound goes on without a break
}

void SoundPlanning::pause() {
    if (paused) return;
    for (unsigned ch : channels) soundControl.pause(ch);
    paused = true;
}

void SoundPlanning::resume(bool forced) {
    if (!paused && !forced) return;
    for (unsigned ch : channels) {
        unsigned level = 0, loop = 0;
        int index = currentPagePlanningChannelsIndex[ch];
        // With no entry in force the index is -1, which must not be used as a subscript; level and
        // loop then stay 0.
        if (forced && index >= 0) {
            const auto& entry = currentPagePlanningChannels[ch][static_cast<std::size_t>(index)];
            level = entry[kLevel];
            loop = entry[kLoop];
        }
        soundControl.resume(ch, forced, loop == 1 ? SoundControl::LOOP_FOREVER : 0, level / 10.0);
    }
    paused = false;
}

}  // namespace orv
