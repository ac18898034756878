#pragma once
// What an animated page needs from the book: its clip, its snapshot, and the named
// children it drives with the frames they must reach. Each page declares this next to
// its code; the book's checks read the same declaration.
#include <string>
#include <vector>

#include "orv/AssetNeeds.h"
#include "runtime/clip/format/ClipDocument.h"

namespace pages {

enum class Snapshot {
    None,
    Picture,           // <clip>_Snapshot.png, fetched as a picture
    PerLanguage,       // <clip>_Snapshot_<language>.png
    ThroughAnimation,  // <clip>_Snapshot.png, fetched with the animation loader
};

using orv::ClipChild;

struct IllustrationAssets {
    std::string clip;  // "Anime_Page008"
    Snapshot snapshot = Snapshot::Picture;
    std::vector<ClipChild> children;
    // A page that shows its snapshot alone has no clip in the book.
    bool animated = true;

    std::string animationPath() const { return "assets/movieclips/" + clip; }
    // Empty when the page has none.
    std::string snapshotPath(const std::string& language) const;
    // Every snapshot file the page may fetch, in every language.
    std::vector<std::string> snapshotPaths() const;
    // Adds the clip, its children and its snapshots to what the page needs.
    void declare(orv::AssetNeeds& needs) const;
};

// Says once, in one line, what is wrong with an asset of a page.
void reportAssetProblem(const std::string& line);

// The book's languages, for the per-language snapshots.
inline const std::vector<std::string> kBookLanguages = {"en", "es"};

// One line for each declared child that the clip lacks or whose timeline is too short,
// naming it; empty when everything is there. A child counts when its parent's timeline
// places it on any frame.
std::vector<std::string> missingInClip(const rt::ClipDocument& doc, const IllustrationAssets& assets);

}  // namespace pages
