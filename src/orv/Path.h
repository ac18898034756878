#pragma once
// The story graph with the access rules of its edges, the story map's grid, and the
// reader's reading path: every page stood on, in order, with how it was reached.
// The path's two sequences are shared with the shell (setCurrentPath), not copied.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orv/StoryGraph.h"

namespace orv {

class Page;
class Status;

using PathPages = std::vector<int>;
using PathAccesModes = std::vector<unsigned>;
using PathPagesPtr = std::shared_ptr<PathPages>;
using PathAccesModesPtr = std::shared_ptr<PathAccesModes>;

// How a step of the reading path was reached.
constexpr unsigned ACCESMODE_FORWARD = 0;
constexpr unsigned ACCESMODE_JUMP = 1;  // from the map, or landing on a death page
constexpr unsigned ACCESMODE_BACK = 2;
constexpr unsigned ACCESMODE_REENTRY = 3;

class Path {
public:
    Path(PageGraph paths, PageGraph accessibilities, int defaultaccesibility = -1);

    PageGraph paths;
    PageGraph accessibilities;
    int defaultaccesibility = -1;
    unsigned INITIAL_PAGE_NUMBER = 0;
    int indexOnCurrentPath = -1;
    int currentPageNum = -1;
    int previousPagNum = -1;
    Page* currentPage = nullptr;
    int nextPageNumToGo = -1;
    PathPagesPtr currentPath = std::make_shared<PathPages>();
    PathAccesModesPtr currentPathAccesMode = std::make_shared<PathAccesModes>();
    GeoMap geoMap = storyGeoMap();

    void moveTo(int pageNum, unsigned accesMode);
    bool onCurrentPath(int pageNum) const;
    void setCurrentPath(PathPagesPtr currentPath, PathAccesModesPtr currentPathAccesMode);
    void pushStep(int pageNum, unsigned accesMode);
    bool getAccesibility(unsigned fromPageNum, unsigned toPageNum) const;
    // The stored path, or the start of a reading when none is stored. A stored path
    // that cannot be followed (see problemWith) is kept in a copy of the store and
    // replaced by the start of a reading.
    PathPagesPtr load(Status& status);
    // Why a path cannot be restored: pages outside the book, unknown modes, sequences
    // of different lengths, a forward step that is not an edge of the story graph.
    std::optional<std::string> problemWith(const PathPages& pages, const PathAccesModes& modes) const;
    void save(Status& status) const;
    void updateNextPage(const Page& page);
    // The page a forward turn from `page` would go to now (what updateNextPage sets), -1
    // for none (a fork with no way chosen).
    int nextPageFrom(const Page& page) const;

private:
    bool firstInPathoDefaultPageNum = true;
};

}  // namespace orv
