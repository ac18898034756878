#include "orv/Path.h"

#include <algorithm>

#include "orv/Page.h"
#include "orv/Status.h"

namespace orv {

namespace {
// An edge's access code: always, only to a page already on the reading path.
constexpr int ACCESS_ALWAYS = 0;
constexpr int ACCESS_IF_ON_PATH = 1;
}  // namespace

Path::Path(PageGraph paths, PageGraph accessibilities, int defaultaccesibility)
    : paths(std::move(paths)), accessibilities(std::move(accessibilities)), defaultaccesibility(defaultaccesibility) {}

void Path::moveTo(int pageNum, unsigned accesMode) {
    previousPagNum = currentPageNum;
    currentPageNum = pageNum;
    pushStep(pageNum, accesMode);
}

bool Path::onCurrentPath(int pageNum) const {
    return std::find(currentPath->begin(), currentPath->end(), pageNum) != currentPath->end();
}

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

PathPagesPtr Path::load(Status& status) {
    auto savedPages = status.getValueAs<PathPages>("currentPath");
    auto savedModes = status.getValueAs<PathAccesModes>("currentPathAccesMode");
    currentPath = std::make_shared<PathPages>();
    currentPathAccesMode = std::make_shared<PathAccesModes>();
    if (savedPages) {
        for (std::size_t i = 0; i < savedPages->size(); ++i) {
            // The two are always saved together; a missing mode restores as a re-entry.
            unsigned mode = savedModes && i < savedModes->size() ? (*savedModes)[i] : ACCESMODE_REENTRY;
            pushStep((*savedPages)[i], mode);
        }
    } else {
        pushStep(0, ACCESMODE_FORWARD);
        pushStep(0, ACCESMODE_FORWARD);
        currentPageNum = 0;
        indexOnCurrentPath = 0;
    }
    return currentPath;
}

void Path::save(Status& status) const {
    status.setValue("currentPath", *currentPath);
    status.setValue("currentPathAccesMode", *currentPathAccesMode);
}

void Path::updateNextPage(const Page& page) {
    if (page.defaultPageNum != -1) {
        nextPageNumToGo = page.defaultPageNum;
        return;
    }
    const std::vector<int>* next =
        page.pageNum >= 0 && static_cast<std::size_t>(page.pageNum) < paths.size() ? &paths[page.pageNum] : nullptr;
    nextPageNumToGo = firstInPathoDefaultPageNum && next && !next->empty() ? next->front() : -1;
}

}  // namespace orv
