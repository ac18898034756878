/*
 * Checks a clip document against the children a page says it needs. missingInClip() resolves each
 * dotted path with symbolAt(), then compares the frame count of the symbol found, and gathers one
 * line per problem instead of stopping at the first.
 */
#include "orv/AssetNeeds.h"

#include <string_view>

namespace orv {

namespace {

// The symbol a dotted path of child names leads to, or -1.
int symbolAt(const rt::ClipDocument& doc, std::string_view path) {
    int symbol = doc.root;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        // For "hero.arm" the first turn takes "hero" and leaves "arm"; the second finds no dot,
        // takes "arm" whole and leaves nothing, which ends the loop. An empty path never enters it
        // and gives the root.
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        const auto* timeline = doc.symbols.at(static_cast<std::size_t>(symbol)).timeline();
        // Only a timeline has children, so a path that goes on below any other kind of symbol
        // leads nowhere.
        if (!timeline) return -1;
        int found = -1;
        for (const auto& track : timeline->tracks) {
            if (track.name == name) {
                // The first track with the name decides, even if a later one places a different
                // symbol under it.
                found = track.symbol;
                break;
            }
        }
        if (found < 0) return -1;
        symbol = found;
    }
    return symbol;
}

}  // namespace

std::vector<std::string> missingInClip(const rt::ClipDocument& doc, const std::string& clipName,
                                       const std::vector<ClipChild>& children) {
    std::vector<std::string> problems;
    for (const ClipChild& child : children) {
        const std::string shown = child.path.empty() ? "the root" : "\"" + child.path + "\"";
        const int symbol = symbolAt(doc, child.path);
        if (symbol < 0) {
            problems.push_back(clipName + ": no child " + shown);
            continue;
        }
        // With no frame count asked for, being found is enough; this is what lets a child that is
        // not a timeline pass.
        if (child.minFrames <= 0) continue;
        const auto* timeline = doc.symbols[static_cast<std::size_t>(symbol)].timeline();
        if (!timeline) {
            problems.push_back(clipName + ": " + shown + " is not a timeline");
        } else if (timeline->frames < child.minFrames) {
            problems.push_back(clipName + ": " + shown + " has " + std::to_string(timeline->frames) +
                               " frames, needs " + std::to_string(child.minFrames));
        }
    }
    return problems;
}

}  // namespace orv
