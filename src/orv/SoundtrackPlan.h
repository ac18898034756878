#pragma once
// The soundtrack plan file: which sounds play on which channels of which page.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt::xml {
class Document;
}

namespace orv {

struct SoundtrackPlan {
    std::vector<std::string> soundsUrl;                  // sound paths, by position
    std::vector<unsigned> channels;                      // planned channel numbers, in file order
    std::vector<std::array<unsigned, 5>> pagePlanning;  // (numPage, channelIndex, soundUrlIndex, volumeLevel, loop)
};

// What is wrong with a plan and where ("page 9, track 2: ...").
class SoundtrackPlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SoundtrackPlanError for a document that is not a plan the planner can follow:
// channels that are not 0, 1, ... in order, a track on a channel the plan does not drive or
// naming a sound it does not list, an attribute that is not an unsigned 32-bit number.
SoundtrackPlan readSoundtrackPlan(const rt::xml::Document& doc);
// The same from text; text that is not XML is a SoundtrackPlanError too.
SoundtrackPlan parseSoundtrackPlan(std::string_view xmlText);

}  // namespace orv
