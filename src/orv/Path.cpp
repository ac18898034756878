/*
 * Keeps the reading path as two parallel sequences, pages and access modes, and answers from the
 * story graph which pages can be reached. Steps are appended through pushStep, both when the
 * reader moves and when load restores a stored path. load checks the stored path with problemWith
 * before using it, and save writes both sequences together.
 */
#include "orv/Path.h"

#include <algorithm>
#include <string>

#include "orv/Page.h"
#include "orv/Status.h"

namespace orv {

namespace {
// An edge's access code: always, only to a page already on the reading path.
constexpr int ACCESS_ALWAYS = 0;
constexpr int ACCESS_IF_ON_PATH = 1;
}  // namespace

// The two graphs run in parallel: accessibilities[a][k] is the code of the edge paths[a][k].
Path::Path(PageGraph paths, PageGraph accessibilities, int defaultaccesibility)
    : paths(std::move(paths)), accessibilities(std::move(accessibilities)), defaultaccesibility(defaultaccesibility) {}

// A page visited again is appended again; earlier steps are not cut off.
void Path::moveTo(int pageNum, unsigned accesMode) {
    previousPagNum = currentPageNum;
    currentPageNum = pageNum;
    pushStep(pageNum, accesMode);
}

bool Path::onCurrentPath(int pageNum) const {
    return std::find(currentPath->begin(), currentPath->end(), pageNum) != currentPath->end();
}

// Both pointers must be set and their sequences equally long, since pushStep appends to both. The
// last page becomes the current one, or -1 when there is none.
void Path::setCurrentPath(PathPagesPtr pages, PathAccesModesPtr modes) {
    currentPath = std::move(pages);
    currentPathAccesMode = std::move(modes);
    previousPagNum = currentPageNum;
    currentPageNum = currentPath->empty() ? -1 : currentPath->back();
}

void Path::pushStep(int pageNum, unsigned accesMode) {
    currentPath->push_back(pageNum);
    currentPathAccesMode->push_back(accesMode);
    indexOnCurrentPath = static_cast<int>(currentPath->size()) - 1;
}

// With paths[3] = {4, 9} and accessibilities[3] = {0, 1}, going from 3 to 9 finds k = 1 and code
// 1, so 9 must already be on the path. Without an edge the default code decides, and -1 refuses.
bool Path::getAccesibility(unsigned fromPageNum, unsigned toPageNum) const {
    if (fromPageNum == toPageNum) return true;
    int code;
    int k = -1;
    if (fromPageNum < paths.size()) {
        const auto& next = paths[fromPageNum];
        auto it = std::find(next.begin(), next.end(), static_cast<int>(toPageNum));
        if (it != next.end()) k = static_cast<int>(it - next.begin());
    }
    if (k >= 0) code = accessibilities.at(fromPageNum).at(static_cast<std::size_t>(k));
    else if (defaultaccesibility != -1) code = defaultaccesibility;
    else return false;
    if (code == ACCESS_ALWAYS) return true;
    if (code == ACCESS_IF_ON_PATH) return onCurrentPath(static_cast<int>(toPageNum));
    return false;
}

std::optional<std::string> Path::problemWith(const PathPages& pages, const PathAccesModes& modes) const {
    if (pages.size() != modes.size())
        return std::to_string(pages.size()) + " pages but " + std::to_string(modes.size()) + " access modes";
    bool inSeed = true;  // the two 0s every reading starts with
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int page = pages[i];
        const std::string where = "step " + std::to_string(i) + ": ";
        if (page < 0 || static_cast<std::size_t>(page) >= paths.size())
            return where + "page " + std::to_string(page) + " is not in the book";
        if (modes[i] > ACCESMODE_REENTRY) return where + "access mode " + std::to_string(modes[i]) + " is unknown";
        // Only leading forward steps to page 0 are exempt, two at most: in 0, 0, 2 the last step
        // still needs an edge from 0 to 2.
        inSeed = inSeed && i < 2 && page == 0 && modes[i] == ACCESMODE_FORWARD;
        if (modes[i] != ACCESMODE_FORWARD || inSeed) continue;
        // The previous page passed the range check one round earlier, so it can index paths. The
        // conditional yields a temporary, which the reference keeps alive.
        const auto& next = i > 0 ? paths[static_cast<std::size_t>(pages[i - 1])] : std::vector<int>{};
        if (std::find(next.begin(), next.end(), page) == next.end())
            return where + "a forward turn to page " + std::to_string(page) + " from " +
                   (i > 0 ? "page " + std::to_string(pages[i - 1]) : std::string("nowhere"));
    }
    return std::nullopt;
}

PathPagesPtr Path::load(Status& status) {
    currentPath = std::make_shared<PathPages>();
    currentPathAccesMode = std::make_shared<PathAccesModes>();
    // Either key alone counts as stored, so half a path is set aside with its reason instead of
    // passing for a first reading.
    const bool stored = status.so.get("currentPath") || status.so.get("currentPathAccesMode");
    auto savedPages = status.getValueAs<PathPages>("currentPath");
    auto savedModes = status.getValueAs<PathAccesModes>("currentPathAccesMode");
    std::optional<std::string> problem;
    if (stored && !savedPages) problem = "its pages are not a sequence of numbers";
    else if (stored) problem = problemWith(*savedPages, savedModes.value_or(PathAccesModes{}));
    if (problem) {
        // Kept for whoever wants to look; the reading starts again from the beginning.
        status.so.copyAside("holds a reading path that cannot be followed (" + *problem + ")");
        for (const char* key : {"currentPath", "currentPathAccesMode", "traversePathAndGoto"}) status.so.remove(key);
    }
    if (stored && !problem) {
        // The sequences are equally long here, so savedModes holds a value whenever the loop runs.
        // currentPageNum is not set; setCurrentPath derives it from the last step.
        for (std::size_t i = 0; i < savedPages->size(); ++i) pushStep((*savedPages)[i], (*savedModes)[i]);
    } else {
        pushStep(0, ACCESMODE_FORWARD);
        pushStep(0, ACCESMODE_FORWARD);
        currentPageNum = 0;
        // pushStep left this at 1; a new reading stands on the first of its two steps.
        indexOnCurrentPath = 0;
    }
    return currentPath;
}

void Path::save(Status& status) const {
    // One transaction: a path without its modes cannot be restored. Saved at every page
    // arrival, so the wait for the disk is not the frame's.
    status.so.setAll({{"currentPath", *currentPath}, {"currentPathAccesMode", *currentPathAccesMode}},
                     rt::Store::Sync::Soon);
}

void Path::updateNextPage(const Page& page) { nextPageNumToGo = nextPageFrom(page); }

// The page's own default wins. Otherwise the first edge listed is taken, so {4, 9} gives 4; a page
// with no edges or outside the graph gives -1.
int Path::nextPageFrom(const Page& page) const {
    if (page.defaultPageNum != -1) return page.defaultPageNum;
    const std::vector<int>* next =
        page.pageNum >= 0 && static_cast<std::size_t>(page.pageNum) < paths.size() ? &paths[page.pageNum] : nullptr;
    return firstInPathoDefaultPageNum && next && !next->empty() ? next->front() : -1;
}

}  // namespace orv
