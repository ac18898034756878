// The new reader's hint: someone who has never turned a page does not know the corner
// turns. After a wait without a touch, the corner lifts a little and falls back, once on
// each page the reader reaches before the story proper begins.
#include <algorithm>
#include <cmath>

#include "ORVENG.h"
#include "pages/Info.h"

namespace {

constexpr double kHintLift = 0.05;  // how far in the corner comes, of the screen width
constexpr double kHintUpFrames = 12;
constexpr double kHintHeldFrames = 6;
constexpr double kHintDownFrames = 15;

}  // namespace

void ORVENG::listenForHint() {
    hintTimer_.onTimer = [this] { playHint(); };
    // Capture sees a touch before whatever it lands on; the stage itself only gets it at
    // target, and its bubbling pass must not count the same touch twice.
    for (const char* type : {rt::EventType::TOUCH_DOWN, rt::EventType::TOUCH_UP}) {
        hintListeners_.push_back(stage_.addEventListener(type, [this](rt::Event& e) { onAnyTouch(e); }, true));
        hintListeners_.push_back(stage_.addEventListener(type, [this](rt::Event& e) {
            if (e.target == &stage_) onAnyTouch(e);
        }));
    }
}

void ORVENG::onAnyTouch(rt::Event& e) {
    // The forward strip's own report hands the lifted sheet to the finger.
    if (hinting_ && pager && e.type == rt::EventType::TOUCH_DOWN && e.target != pager->sensorPager.get()) {
        endHint(false);
    }
    restartHintWait();
}

bool ORVENG::hintWanted() const {
    if (!pathInfo || !pathInfo->currentPath) return false;
    const int current = pathInfo->currentPageNum;
    if (current != 0 && current != static_cast<int>(INITIAL_PAGE_NUMBER)) return false;
    if (current == hintedPage_) return false;
    const auto& pages = *pathInfo->currentPath;
    return std::all_of(pages.begin(), pages.end(),
                       [](int p) { return p == 0 || p == static_cast<int>(INITIAL_PAGE_NUMBER); });
}

void ORVENG::restartHintWait() {
    hintTimer_.reset();
    if (hintWanted()) hintTimer_.start();
}

// Only a book at rest that a finger could turn right now.
bool ORVENG::hintCanPlay() const {
    const orv::Page* current = pathInfo ? pathInfo->currentPage : nullptr;
    return hintWanted() && current && !current->isSelection && !hinting_ && !restarting && mode == "book" &&
           bookGesturesOn_ && stageContainer && stageContainer->visible() && pager && pager->stripTakesFinger(0) &&
           !pager->messageModeOn && !pager->sheetOnMovement() && !pager->onPaging && !pager->onBackPaging &&
           !lockedInDead && !orientationFading_ && !orientationAfterPass_ && !(info && info->shown()) &&
           !(cortina && cortina->visible()) && !stage_.touchIsDown();
}

void ORVENG::playHint() {
    // A wait that ends while something is in the way tries again after another one.
    if (!hintCanPlay()) return;
    pathInfo->updateNextPage(*pathInfo->currentPage);
    if (!getLoadedPageReference(pathInfo->nextPageNumToGo)) return;
    hintTimer_.reset();
    hintedPage_ = pathInfo->currentPageNum;
    hinting_ = true;
    hintPage2Before_ = pager->page2 ? pager->page2->pageNum : -1;
    // The next page goes under the sheet as for a drag from the corner.
    beginDrag(screenWidth, screenHeight);
    if (!pager->sheetOnMovement()) {
        hinting_ = false;
        return;
    }
    const double W = screenWidth, H = screenHeight;
    const double x = W * (1 - kHintLift);
    const double y = std::min(H - 0.5 * std::sqrt(W * W - x * x), H - 1);  // on the drag's curve
    pager->sheetHint({x, y}, kHintUpFrames, kHintHeldFrames, kHintDownFrames, [this] { hintOver(); });
}

void ORVENG::hintOver() {
    hinting_ = false;
    // The sheet is left as the hint found it (by number: a page may have gone meanwhile).
    pager->page2 = getLoadedPageReference(hintPage2Before_);
    if (pager->page1) pager->page1->playPage(true, false);
}

void ORVENG::endHint(bool fingerTakesSheet) {
    if (!hinting_) return;
    if (fingerTakesSheet) {
        hinting_ = false;
        pager->sheetHintEnd(false);
        return;
    }
    pager->sheetHintEnd(true);
    hintOver();
}
