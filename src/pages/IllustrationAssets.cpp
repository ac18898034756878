/*
 * Turns a page's asset declaration into file paths and into entries of the book's needs list. The
 * snapshot list and the declaration both build on snapshotPath() and animationPath(), so the
 * naming rule stays in one place.
 */
#include "pages/IllustrationAssets.h"

#include <iostream>
#include <set>
#include <string_view>

namespace pages {

std::string IllustrationAssets::snapshotPath(const std::string& language) const {
    switch (snapshot) {
        case Snapshot::None: return {};
        // With clip Anime_Page008 and language es this gives
        // assets/movieclips/Anime_Page008_Snapshot_es.png.
        case Snapshot::PerLanguage: return animationPath() + "_Snapshot_" + language + ".png";
        case Snapshot::Picture:
        case Snapshot::ThroughAnimation: return animationPath() + "_Snapshot.png";
    }
    return {};
}

void reportAssetProblem(const std::string& line) {
    // Kept for the whole run, so a page that loads again does not repeat its line.
    static std::set<std::string> said;
    if (said.insert(line).second) std::cerr << "gloamwick: " << line << "\n";
}

std::vector<std::string> IllustrationAssets::snapshotPaths() const {
    if (snapshot == Snapshot::None) return {};
    // The language plays no part in the name for these kinds, so one path covers them.
    if (snapshot != Snapshot::PerLanguage) return {snapshotPath("")};
    std::vector<std::string> paths;
    for (const auto& language : kBookLanguages) paths.push_back(snapshotPath(language));
    return paths;
}

std::vector<std::string> missingInClip(const rt::ClipDocument& doc, const IllustrationAssets& assets) {
    return orv::missingInClip(doc, assets.clip, assets.children);
}

void IllustrationAssets::declare(orv::AssetNeeds& needs) const {
    needs.clips.push_back({animationPath(), children});
    for (const auto& path : snapshotPaths()) needs.pictures.insert(path);
}

}  // namespace pages
