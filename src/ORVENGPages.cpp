// The window of loaded pages and the moves along the story graph.
#include <algorithm>

#include "ORVENG.h"
#include "orv/Content.h"
#include "orv/PageCommonAssets.h"
#include "pages/PageMapBook.h"

using orv::Page;

// Keeps a small set of built pages in step with the reader's place in the story graph, where
// path[n] lists the pages that n leads to. The slots of loadedPages and loadedPagesNum run in
// parallel, with -1 marking a free one, and loadedPagesCounter tells how many are filled. A move
// loads the target and its successors, plays and shows the target, and quiets the rest; a step
// back loads just the two pages the sheet needs. The slots are sized here from path, so path must
// be filled first, and there are at least three of them.
void ORVENG::initLoadedPages() {
    std::size_t longest = 0;
    for (const auto& s : path) longest = std::max(longest, s.size());
    loadedPagesMaxSimultaneous = static_cast<unsigned>(std::max<std::size_t>(3, longest));
    loadedPages.clear();
    loadedPages.resize(loadedPagesMaxSimultaneous);
    loadedPagesNum.assign(loadedPagesMaxSimultaneous, -1);
    loadedPagesCounter = 0;
}

int ORVENG::slotOf(int numPage) const {
    for (std::size_t i = 0; i < loadedPagesNum.size(); ++i) {
        if (loadedPagesNum[i] == numPage) return static_cast<int>(i);
    }
    return -1;
}

int ORVENG::firstFreeSlot() const { return slotOf(-1); }

// A negative number is refused before the search, because -1 would otherwise match a free slot.
Page* ORVENG::getLoadedPageReference(int numPage) const {
    const int slot = numPage < 0 ? -1 : slotOf(numPage);
    return slot < 0 ? nullptr : loadedPages[static_cast<std::size_t>(slot)].get();
}

std::vector<int> ORVENG::successors(int pageNum) const {
    if (pageNum < 0 || pageNum >= static_cast<int>(path.size())) return {};
    return path[static_cast<std::size_t>(pageNum)];
}

// Expects a slot from firstFreeSlot: the counter goes up without a look at what the slot held. An
// index or page number out of range is ignored. The page receives raw pointers to the book's
// services, so these must be built before a page is loaded and outlive it.
void ORVENG::loadLoadedPage(int index, int numPage) {
    if (index < 0 || index >= static_cast<int>(loadedPages.size())) return;
    if (numPage < 0 || numPage >= static_cast<int>(pageClasses.size())) return;
    const auto slot = static_cast<std::size_t>(index);
    loadedPagesNum[slot] = numPage;
    const pages::PageClass* cls = pageClasses[static_cast<std::size_t>(numPage)];
    auto page = cls->build({appContainer.get(), bookContainer.get(), bookContainerOverPager.get(),
                            static_cast<unsigned>(screenWidth), static_cast<unsigned>(screenHeight), numPage});
    page->soundControl = soundcontrol.get();
    page->soundPlannig = soundplanning.get();
    page->eventsCallback = [this](const std::string& e, const orv::EventData& d) { eventsORV(e, d); };
    page->pathInfo = pathInfo.get();
    page->language = status->getValueAs<std::string>("language").value_or(defaultLanguage);
    page->bookContent = bookContent.get();
    page->status = status.get();
    page->stage = &stage_;
    page->message = message.get();
    page->pager = pager.get();
    page->device = device.get();
    loadedPages[slot] = std::move(page);
    // load() comes after all the wiring above, so the page finds its services and language already
    // set.
    loadedPages[slot]->load();
    ++loadedPagesCounter;
}

// Expects pager and pathInfo to be still alive, or already null, since both are searched for the
// dying page. An empty slot returns early, which keeps the counter from being lowered twice.
void ORVENG::unloadLoadedPage(int index, bool killsounds) {
    if (index < 0 || index >= static_cast<int>(loadedPages.size())) return;
    const auto slot = static_cast<std::size_t>(index);
    if (!loadedPages[slot]) return;
    Page* page = loadedPages[slot].get();
    if (killsounds) {
        page->playPage(false, false);
        page->killSounds(nullptr, false);
    }
    page->unload();
    // The sheet and the reading path must not keep a pointer to a page that is gone.
    if (pager) {
        if (pager->page1 == page) pager->page1 = nullptr;
        if (pager->page2 == page) pager->page2 = nullptr;
    }
    if (pathInfo && pathInfo->currentPage == page) pathInfo->currentPage = nullptr;
    loadedPages[slot].reset();
    loadedPagesNum[slot] = -1;
    --loadedPagesCounter;
}

void ORVENG::unloadAllPages(bool killsounds) {
    if (soundcontrol) soundcontrol->stopAll();
    rt::stopAllSounds();
    for (std::size_t i = 0; i < loadedPages.size(); ++i) unloadLoadedPage(static_cast<int>(i), killsounds);
}

void ORVENG::unloadContextPagePreserving(const std::vector<int>& preserved) {
    for (std::size_t i = 0; i < loadedPages.size(); ++i) {
        const int num = loadedPagesNum[i];
        if (num != -1 && std::find(preserved.begin(), preserved.end(), num) == preserved.end()) {
            unloadLoadedPage(static_cast<int>(i));
        }
    }
}

// Unwanted pages go first so that their slots can be reused. A number listed twice is loaded once,
// because slotOf finds it the second time; an empty list just unloads everything.
void ORVENG::loadEspecificPages(const std::vector<int>& pagesToHold) {
    unloadContextPagePreserving(pagesToHold);
    for (int num : pagesToHold) {
        if (slotOf(num) < 0) {
            const int slot = firstFreeSlot();
            if (slot >= 0) loadLoadedPage(slot, num);
        }
    }
}

void ORVENG::loadContextPages(int pageNum, bool forced) {
    const std::vector<int> next = successors(pageNum);
    for (std::size_t i = 0; i < loadedPages.size(); ++i) {
        const int num = loadedPagesNum[i];
        // Counted afresh on each turn, since every unload lowers the counter. With 3 slots holding
        // 4, 5 and 6, a move to 6 with successors 7 and 8 drops 4 (0 free, below 2), then 5 (1
        // free), keeps 6, and leaves two slots for 7 and 8.
        const unsigned freeSlots = loadedPagesMaxSimultaneous - loadedPagesCounter;
        if (num != -1 && num != pageNum && std::find(next.begin(), next.end(), num) == next.end() &&
            freeSlots < next.size()) {
            unloadLoadedPage(static_cast<int>(i));
        }
    }
    if (slotOf(pageNum) < 0) {
        const int slot = firstFreeSlot();
        if (slot >= 0) loadLoadedPage(slot, pageNum);
    }
    // A forced call wants the page alone; its successors wait for a later unforced call.
    if (forced) return;
    for (int num : next) {
        if (slotOf(num) >= 0) continue;
        const int slot = firstFreeSlot();
        if (slot >= 0) loadLoadedPage(slot, num);
    }
}

bool ORVENG::gotoPage(int pageNum, unsigned accesMode) {
    if (pageNum < 0) return false;
    // The graph's access rule is asked before anything changes, so a refused move leaves the path
    // and the loaded pages as they were.
    if (!pathInfo->getAccesibility(static_cast<unsigned>(pathInfo->currentPageNum), static_cast<unsigned>(pageNum))) {
        return false;
    }
    if (pathInfo->currentPageNum != pageNum) pathInfo->moveTo(pageNum, accesMode);
    loadContextPages(pageNum);
    for (std::size_t i = 0; i < loadedPages.size(); ++i) {
        Page* page = loadedPages[i].get();
        if (!page) continue;
        if (loadedPagesNum[i] == pageNum) {
            page->playPage(true, true);
            page->setVisible(true);
            pathInfo->currentPage = page;
        } else {
            page->playPage(false, true);
            page->setVisible(false);
        }
    }
    eventsORV("FINISHED_GOTOPAGE");
    return true;
}

void ORVENG::finishGotoPage() {
    arrivedAtFrame_ = stage_.frameCount();
    Page* current = pathInfo->currentPage;
    // The sheet's last cut covers the page but a sliver at the spine: with the sheet
    // put away the page is shown uncut, drawn piece by piece rather than as one cut
    // whole, so that what moves on it is all that is drawn again.
    if (current && current->container && !pager->sheetOnMovement()) current->container->clearClip();
    pager->setPages(current, nullptr);
    if (mapBook) mapBook->updateVisiblePath();
    pathInfo->save(*status);
    soundplanning->load(static_cast<unsigned>(std::max(0, pathInfo->currentPageNum)));
    if (current) pager->updateSensorSize(current->pagerPercentDimension);
    // hintedPage_ limits the hint to once per visit: arriving on another page clears it, arriving
    // again on the same one does not.
    if (pathInfo->currentPageNum != hintedPage_) hintedPage_ = -1;
    restartHintWait();
    if (cortina && !orientationFading_ && !orientationAfterPass_) {
        if (cortina->visible()) {
            showCortina(false, 1, 0);
        } else {
            // A hidden curtain is made transparent here, so that the next fade-in starts from
            // nothing.
            cortina->setAlpha(0);
        }
    }
}

void ORVENG::traversePathAndGoto(orv::PathPagesPtr currentPath, orv::PathAccesModesPtr currentPathAccesMode) {
    if (!currentPath || currentPath->empty()) return;
    int last = currentPath->back();
    pathInfo->indexOnCurrentPath = static_cast<int>(currentPath->size()) - 1;
    pathInfo->setCurrentPath(currentPath, currentPathAccesMode);
    status->setValue("traversePathAndGoto", rt::StoreValue(last));
    // Forced, because this page may turn out to be a death and be left at once; gotoPage loads the
    // successors later.
    loadContextPages(last, true);
    const bool lastIsFail = last >= 0 && last < static_cast<int>(pageClasses.size()) &&
                            pageClasses[static_cast<std::size_t>(last)]->probe()->isFail;
    if (lastIsFail && currentPath->size() > 1) {
        // One step back from a death: the reader resumes on the page that led to it.
        auto pagesBack = std::make_shared<orv::PathPages>(currentPath->begin(), currentPath->end() - 1);
        // The step back works on copies, as the lists passed in may be the ones pathInfo itself
        // holds. A path 0, 1, 4, 9 ending in the death 9 becomes 0, 1, 4 with index 2, and the
        // reader resumes on 4.
        auto modesBack = std::make_shared<orv::PathAccesModes>(*currentPathAccesMode);
        if (!modesBack->empty()) modesBack->pop_back();
        last = pagesBack->back();
        pathInfo->indexOnCurrentPath = static_cast<int>(pagesBack->size()) - 1;
        pathInfo->setCurrentPath(pagesBack, modesBack);
        loadContextPages(last);
    }
    gotoPage(last, orv::ACCESMODE_REENTRY);
}

void ORVENG::goBackPage() {
    if (pager->sheetOnMovement()) return;
    // Claimed before the search so that a second call returns at once; the branch that finds no
    // previous page must give it back.
    pager->setSheetOnMovement(true);
    const auto& pagesOnPath = *pathInfo->currentPath;
    const int current = pathInfo->currentPageNum;
    int previous = -1;
    // Walks back to the nearest page that leads directly to this one, passing over steps that were
    // themselves returns. On the path 1, 2, 3, 2 at index 3, page 3 is passed over if it does not
    // lead to 2, the earlier 2 is the current page, and 1 is chosen.
    for (int i = pathInfo->indexOnCurrentPath - 1; i >= 0; --i) {
        const int candidate = pagesOnPath[static_cast<std::size_t>(i)];
        if (candidate == current) continue;
        const auto next = successors(candidate);
        if (std::find(next.begin(), next.end(), current) != next.end()) {
            previous = candidate;
            break;
        }
    }
    if (previous < 0) {
        pager->setSheetOnMovement(false);
        return;
    }
    // Read before pushStep records the move, while the index still stands on the page being left.
    const int c = pagesOnPath[static_cast<std::size_t>(pathInfo->indexOnCurrentPath)];
    loadEspecificPages({c, previous});
    Page* cPage = getLoadedPageReference(c);
    Page* pPage = getLoadedPageReference(previous);
    pager->setPages(nullptr, cPage);
    if (cPage) cPage->playPage(false, true);
    pager->setPages(pPage, nullptr);
    pathInfo->previousPagNum = c;
    pathInfo->pushStep(previous, orv::ACCESMODE_BACK);
    pathInfo->currentPage = pPage;
    pathInfo->currentPageNum = previous;
    // The sheet starts beyond the left edge, at x = -540 on a screen 1080 wide, and comes back
    // from there. The reading path already names the previous page by then.
    pager->sheetMoveTo(-0.5 * screenWidth, 0.85 * screenHeight);
    pager->sheetReturn(1);
    playFlipSound(0, orv::SoundControl::CHANNEL_EXTRASOUNDS0, orv::SoundControl::CHANNEL_EXTRASOUNDS0);
}
