#pragma once
// Plays each page's soundtrack: brings the planned channels into the state the page's plan
// asks for (a sound that goes on only changes volume, a new one cross-fades in, a channel
// the page does not name falls silent) and moves a channel on to its next track when one ends.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "orv/SoundControl.h"
#include "runtime/xml/Xml.h"

namespace orv {

class SoundPlanning {
public:
    static constexpr const char* SOUNDTRACK_PATH = "assets/sounds/soundtrack.xml";

    // Reads the plan from the book's folder. A plan that cannot be read or understood
    // leaves the planner without channels (the book plays no soundtrack) and says why in
    // planError.
    explicit SoundPlanning(SoundControl& soundControl);
    ~SoundPlanning();
    SoundPlanning(const SoundPlanning&) = delete;
    SoundPlanning& operator=(const SoundPlanning&) = delete;

    SoundControl& soundControl;
    std::shared_ptr<rt::xml::Document> xmlInfo;  // the parsed plan file; null when it is missing or not XML
    unsigned currentPageNum = 0;
    bool paused = false;
    std::vector<std::string> soundsUrl;
    std::vector<unsigned> channels;
    std::vector<std::array<unsigned, 5>> pagePlanning;  // numPage, channelIndex, soundUrlIndex, volumeLevel, loop
    // Per planned channel, by channel number: the current page's entries (sound, level, loop)
    // and the position of the one in force (-1: none).
    std::vector<std::vector<std::array<unsigned, 3>>> currentPagePlanningChannels;
    std::vector<int> currentPagePlanningChannelsIndex;
    std::string planError;  // empty when the plan was read

    void load(unsigned numPage);
    void next(unsigned channel);
    void pause();
    void resume(bool forced = false);

private:
    bool planned(unsigned channel) const;
};

}  // namespace orv
