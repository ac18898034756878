// The packed clip reader on arbitrary bytes: it refuses or accepts, never crashes or
// allocates without bound, and what it accepts can be written and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/TrackValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::ClipDocument doc;
    try {
        doc = rt::readClip(std::span<const std::uint8_t>(data, size));
    } catch (const rt::ClipFormatError&) {
        return 0;
    }
    for (const auto& s : doc.symbols)
        if (const auto* t = s.timeline())
            for (const auto& track : t->tracks)
                for (int f : {track.from, (track.from + track.to) / 2, track.to}) (void)rt::trackValuesAt(track, f);
    rt::readClip(rt::writeClip(doc));  // a refusal here is a fault: let it crash the run
    return 0;
}
