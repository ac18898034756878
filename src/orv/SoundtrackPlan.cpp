/*
 * Turns the soundtrack XML into flat lists and refuses numbers that would lead the planner outside
 * them. The sections are read in a fixed order, sounds, channels, then planning, because each
 * track is checked against the two lists filled before it. Failed checks go through fail(), which
 * puts the place before the reason. Parsing from text only adds the step to a document and then
 * shares the same reading.
 */
#include "orv/SoundtrackPlan.h"

#include <charconv>
#include <cstdint>

#include "runtime/xml/Xml.h"

namespace orv {
namespace {

// The checks below rely on this not returning: after it they go on as if the value were good.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SoundtrackPlanError(where + ": " + what);
}

unsigned readUint(const rt::xml::Element& e, const char* attr, const std::string& where) {
    if (!e.hasAttribute(attr)) fail(where, std::string("no ") + attr + " attribute");
    std::string text = e.attribute(attr);
    std::uint32_t value = 0;
    // from_chars takes no leading space or sign and reports overflow in ec. It stops quietly at
    // the first other character, so "12x" gives 12 and only the comparison with the end refuses
    // it.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        fail(where, std::string(attr) + " \"" + text + "\" is not an unsigned 32-bit number");
    return value;
}

std::string trimmed(const std::string& s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // Some character other than white space exists here, so the second search succeeds too.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

rt::xml::Element section(const rt::xml::Element& root, const char* name) {
    auto e = root.child(name);
    if (!e) fail("soundtrack", std::string("no <") + name + "> element");
    return e;
}

}  // namespace

SoundtrackPlan parseSoundtrackPlan(std::string_view xmlText) {
    rt::xml::Document doc = [&] {
        try {
            return rt::xml::Document::parse(xmlText);
        } catch (const rt::xml::ParseError& e) {
            throw SoundtrackPlanError("line " + std::to_string(e.line()) + ", column " + std::to_string(e.column()) +
                                      ": " + e.reason());
        }
    }();
    return readSoundtrackPlan(doc);
}

SoundtrackPlan readSoundtrackPlan(const rt::xml::Document& doc) {
    auto root = doc.root();
    if (root.name() != "soundtrack") fail("root", "<" + root.name() + "> is not <soundtrack>");

    SoundtrackPlan plan;
    // A sound with blank text still takes its place in the list, since tracks name sounds by
    // position.
    for (const auto& s : section(root, "sounds").children("sound")) plan.soundsUrl.push_back(trimmed(s.text()));

    for (const auto& c : section(root, "channels").children("channel")) {
        std::string where = "channel " + std::to_string(plan.channels.size() + 1);
        // Messages count channels from 1 but the index runs from 0: the third channel element must
        // carry 2.
        unsigned index = readUint(c, "channelIndex", where);
        // The planner keeps its per-channel lists by channel number.
        if (index != plan.channels.size())
            fail(where, "channelIndex " + std::to_string(index) + " should be " + std::to_string(plan.channels.size()));
        plan.channels.push_back(index);
    }

    for (const auto& page : section(root, "planning").children("page")) {
        unsigned numPage = readUint(page, "numPage", "page " + page.attribute("numPage", "?"));
        unsigned trackNo = 0;
        for (const auto& track : page.children("track")) {
            std::string where = "page " + std::to_string(numPage) + ", track " + std::to_string(++trackNo);
            unsigned channel = readUint(track, "channelIndex", where);
            unsigned sound = readUint(track, "soundUrlIndex", where);
            unsigned level = readUint(track, "volumeLevel", where);
            unsigned loop = readUint(track, "loop", where);
            // Channel numbers equal their positions by now, so comparing with the size is enough:
            // with two channels, 0 and 1 pass and 2 fails.
            if (channel >= plan.channels.size()) fail(where, "channel " + std::to_string(channel) + " is not planned");
            if (sound >= plan.soundsUrl.size()) fail(where, "sound " + std::to_string(sound) + " is not listed");
            // Rows stay in file order, and that is the order in which next() plays the tracks of
            // one channel.
            plan.pagePlanning.push_back({numPage, channel, sound, level, loop});
        }
    }
    return plan;
}

}  // namespace orv
