#include "pages/IllustrationAssets.h"

#include <iostream>
#include <set>
#include <string_view>

namespace pages {

std::string IllustrationAssets::snapshotPath(const std::string& language) const {
    switch (snapshot) {
        case Snapshot::None: return {};
        case Snapshot::PerLanguage: return animationPath() + "_Snapshot_" + language + ".png";
        case Snapshot::Picture:
        case Snapshot::ThroughAnimation: return animationPath() + "_Snapshot.png";
    }
    return {};
}

void reportAssetProblem(const std::string& line) {
    static std::set<std::string> said;
    if (said.insert(line).second) std::cerr << "gloamwick: " << line << "\n";
}

std::vector<std::string> IllustrationAssets::snapshotPaths() const {
    if (snapshot == Snapshot::None) return {};
    if (snapshot != Snapshot::PerLanguage) return {snapshotPath("")};
    std::vector<std::string> paths;
    for (const auto& language : kBookLanguages) paths.push_back(snapshotPath(language));
    return paths;
}

namespace {

// The symbol a dotted path of child names leads to, or -1.
int symbolAt(const rt::ClipDocument& doc, std::string_view path) {
    int symbol = doc.root;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        const auto* timeline = doc.symbols.at(static_cast<std::size_t>(symbol)).timeline();
        if (!timeline) return -1;
        int found = -1;
        for (const auto& track : timeline->tracks) {
            if (track.name == name) {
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

std::vector<std::string> missingInClip(const rt::ClipDocument& doc, const IllustrationAssets& assets) {
    std::vector<std::string> problems;
    for (const ClipChild& child : assets.children) {
        const std::string shown = child.path.empty() ? "the root" : "\"" + child.path + "\"";
        const int symbol = symbolAt(doc, child.path);
        if (symbol < 0) {
            problems.push_back(assets.clip + ": no child " + shown);
            continue;
        }
        if (child.minFrames <= 0) continue;
        const auto* timeline = doc.symbols[static_cast<std::size_t>(symbol)].timeline();
        if (!timeline) {
            problems.push_back(assets.clip + ": " + shown + " is not a timeline");
        } else if (timeline->frames < child.minFrames) {
            problems.push_back(assets.clip + ": " + shown + " has " + std::to_string(timeline->frames) +
                               " frames, needs " + std::to_string(child.minFrames));
        }
    }
    return problems;
}

}  // namespace pages
