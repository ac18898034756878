#pragma once
// What a page or an overlay needs from the book, declared by its own code next to the
// code that uses it, so the book's check (`gloamwick check`) and the pages cannot drift.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/clip/format/ClipDocument.h"

namespace orv {

struct ClipChild {
    std::string path;   // dotted names from the root; empty for the root itself
    int minFrames = 0;  // the frames its timeline must have; 0: any named object will do
};

struct ClipNeed {
    std::string path;  // asset path without the clip extension: "assets/movieclips/Anime_Page008"
    std::vector<ClipChild> children;
};

struct AssetNeeds {
    std::vector<ClipNeed> clips;
    std::set<std::string> pictures;  // asset paths of PNG or JPEG files
    std::set<std::string> sounds;    // asset paths of sound files
    std::set<std::string> videos;
    std::set<std::pair<std::string, std::string>> paragraphs;  // (page id, paragraph id), in every language
    std::set<std::string> sentences;                           // sentence ids, in every language
};

// One line for each child the clip lacks or whose timeline is too short, naming it;
// empty when everything is there. A child counts when its parent's timeline places it
// on any frame.
std::vector<std::string> missingInClip(const rt::ClipDocument& doc, const std::string& clipName,
                                       const std::vector<ClipChild>& children);

}  // namespace orv
