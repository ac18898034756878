// Any bytes as a soundtrack plan: either a plan whose every track points at a planned
// channel and a listed sound, or a SoundtrackPlanError; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orv/SoundtrackPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto plan = orv::parseSoundtrackPlan(std::string_view(reinterpret_cast<const char*>(data), size));
        for (std::size_t i = 0; i < plan.channels.size(); ++i)
            if (plan.channels[i] != i) std::abort();
        for (const auto& row : plan.pagePlanning)
            if (row[1] >= plan.channels.size() || row[2] >= plan.soundsUrl.size()) std::abort();
    } catch (const orv::SoundtrackPlanError&) {
    }
    return 0;
}
