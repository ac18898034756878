#pragma once
// The book's story graph: which pages can follow each page, the access code of each
// of those edges, and where every page sits on the story map.
#include <array>
#include <vector>

namespace orv {

constexpr int PAGE_COUNT = 121;
constexpr int GEOMAP_ROWS = 7;
constexpr int GEOMAP_COLUMNS = 86;
constexpr int GEOMAP_EMPTY = -1;

using PageGraph = std::vector<std::vector<int>>;
using GeoMap = std::array<std::array<int, GEOMAP_COLUMNS>, GEOMAP_ROWS>;

// Entry p lists the pages that can follow page p (none for a death page).
const PageGraph& storyPaths();
// Parallel to storyPaths(): every edge always accessible (0); a death page holds a
// single 0 that belongs to no edge.
const PageGraph& storyAccessibilities();
// Row 0 at the top, column 0 at the left; GEOMAP_EMPTY where no page sits.
const GeoMap& storyGeoMap();

}  // namespace orv
