// Modes, the routing of every event, the book gestures and the thumbnails.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

#include "ORVENG.h"
#include "orv/Content.h"
#include "orv/FileUtils.h"
#include "orv/PageCommonAssets.h"
#include "orv/StatusJson.h"
#include "orv/TextOnScreen.h"
#include "orv/Tracking.h"
#include "pages/PageMapBook.h"
#include "runtime/async/AsyncQueue.h"
#include "runtime/common/Utf8.h"
#include "runtime/native/Native.h"
#include "runtime/text/TextField.h"
#include "runtime/render/ImageAhead.h"
#include "runtime/render/Render.h"
#include "runtime/tween/Random.h"
#include "runtime/tween/Tweener.h"

using orv::Page;

std::vector<std::string> ORVENG::takeEvents() {
    std::vector<std::string> out;
    out.swap(events_);
    return out;
}

void ORVENG::eventsORV(const std::string& event, const orv::EventData& data) {
    const std::string& detail = data.msg.empty() ? data.text : data.msg;
    events_.push_back("eventsORV:" + event + (detail.empty() ? "" : ":" + detail));
    if (event == "FINISHED_GOTOPAGE") {
        finishGotoPage();
    } else if (event == "CHANGING_ORIENTATION") {
        changingOrientation();
    } else if (event == "CHANGED_ORIENTATION") {
        showCortina(false, 1, 0.5);
        prepareUnderCurtain();
    } else if (event == "PAGE_CONTENT_EVENT") {
        if (data.msg == "INIT_APP") {
            stageContainer->setVisible(true);
            captureThumbNail(static_cast<unsigned>(INITIAL_PAGE_NUMBER));
            pager->enableSensorPages(true);
        } else if (data.msg == "INIT_APP_NOCAPTURE") {
            stageContainer->setVisible(true);
            pager->enableSensorPages(true);
        } else if (data.msg == "SHARE_APP") {
            if (socialbox) socialbox->show(true);
        } else if (data.msg == "RATE_APP") {
            if (ratePrompt) {
                ratePrompt->rateNow();
                orv::Tracking::sendData("RATE_APP", "eventsORV");
            }
        }
    } else if (event == "USERNAME_REQUIRED") {
        askForName(data);
    } else if (event == "MESSAGE") {
        if (data.text == "hided") {
            lockedInDead = false;
            if (pager->page1) pathInfo->pushStep(pager->page1->pageNum, orv::ACCESMODE_REENTRY);
            pager->enableSensorPages(true);
        }
        if (message) message->removeAnimation();
        pager->messageModeOn = false;
    }
    // The wait for the new reader's hint counts from when the book is free to turn.
    if (event == "PAGE_CONTENT_EVENT" || event == "USERNAME_REQUIRED_ESTABLISHED" || event == "MESSAGE") {
        restartHintWait();
    }
}

void ORVENG::askForName(const orv::EventData& data) {
    if (!info) return;
    if (!info->canShow()) {
        // No screen to ask with: the page shows what it has and the reading goes on.
        if (data.layerToShowInBackgorund) data.layerToShowInBackgorund->setVisible(true);
        device->setLocked(false);
        return;
    }
    device->setLocked(true);
    pager->enableSensorPages(false);
    info->show(true, data.userName, data.layerToShowInBackgorund);
    if (info->inputName) stage_.setFocus(info->inputName);
}

void ORVENG::eventsMap(const std::string& event, const orv::EventData& data) {
    events_.push_back("eventsMap:" + event + (data.msg.empty() ? "" : ":" + data.msg));
    const auto switchLanguage = [this](const char* language) {
        status->setValue("language", rt::StoreValue(std::string(language)));
        bookContent->loadLanguage(language);
        unloadAllPages();
        gotoPage(pathInfo->currentPageNum, orv::ACCESMODE_REENTRY);
    };
    if (event == "NODECLICK") {
        if (!data.node) return;
        unloadAllPages();
        gotoPage(data.node->pageNum, orv::ACCESMODE_JUMP);
    } else if (event == "ENGLISH") {
        switchLanguage("en");
        mapBook->setOnOff("ENGLISH", true);
        mapBook->setOnOff("SPANISH", false);
    } else if (event == "SPANISH") {
        switchLanguage("es");
        mapBook->setOnOff("ENGLISH", false);
        mapBook->setOnOff("SPANISH", true);
    } else if (event == "INFO") {
        if (infobox) infobox->show(true);
    } else if (event == "SHARE") {
        if (socialbox) socialbox->show(true);
    } else if (event == "STARTAPP") {
        confirmRestart();
    }
}

void ORVENG::confirmRestart() {
    showCortina(true, 1);
    restarting = true;
    rt::Alert alert;
    alert.title = bookContent->getSentence("2000");
    alert.message = bookContent->getSentence("2001");
    alert.buttons = {bookContent->getSentence("2002"), bookContent->getSentence("2003")};
    std::weak_ptr<void> alive = lifetime_.token();
    alert.onButton = [this, alive](int button) {
        if (alive.expired()) return;
        if (button == 0) {
            resetAPPPrev();
        } else {
            restarting = false;
            showCortina(false, 0.5);
        }
    };
    rt::native().showAlert(std::move(alert));
}

void ORVENG::eventsPagerCallback(const std::string& event) {
    // The sheet reports once while it is being built, before the shell holds it.
    if (!pager) return;
    events_.push_back("eventsPagerCallback:" + event);
    if (event == "SHEETSENSOR_TOUCH") {
        startForwardTurn();
    } else if (event == "SHEETSENSOR_TOUCH_BACK") {
        pager->onBackPaging = true;
    } else if (event == "SHEETMOVING_INIT") {
        if (pager->page1) pager->page1->playPage(false, false);
        pager->freezePages(true);
    } else if (event == "SHEETMOVING_COMPLETE") {
        pager->freezePages(false);
    } else if (event == "SHEETPASS_INIT") {
        touchEventsModeBook(false);
        const auto n = static_cast<unsigned>(std::floor(3 * rt::random().next01()));
        playFlipSound(std::min(n, 2u), orv::SoundControl::CHANNEL_EXTRASOUNDS0, orv::SoundControl::CHANNEL_EXTRASOUNDS1);
    } else if (event == "SHEETPASS_COMPLETE") {
        forwardTurnEnd();
    } else if (event == "SHEETPASS_DEAD_COMPLETE") {
        lockedInDead = true;
        if (pager->page2) {
            pager->page2->playPage(true, false);
            pathInfo->pushStep(pager->page2->pageNum, orv::ACCESMODE_JUMP);
        }
    } else if (event == "SHEETRETURN_INIT") {
        touchEventsModeBook(false);
    } else if (event == "SHEETRETURN_COMPLETE") {
        if (pager->page1) pager->page1->playPage(true, false);
        touchEventsModeBook(true);
        if (pager->page1) soundplanning->load(static_cast<unsigned>(std::max(0, pager->page1->pageNum)));
    }
    const bool passOver = event == "SHEETPASS_COMPLETE" || event == "SHEETPASS_DEAD_COMPLETE" ||
                          event == "SHEETRETURN_COMPLETE";
    if (passOver && orientationAfterPass_) orientationCurtainBlack();
}

void ORVENG::playFlipSound(unsigned n, unsigned firstChannel, unsigned cachedChannel) {
    auto& cache = orv::PageCommonAssets::FlipSounds;
    if (n >= cache.size()) return;
    if (cache[n]) {
        soundcontrol->loadSoundAndPlay(cache[n], cachedChannel, true);
    } else {
        cache[n] = soundcontrol->loadSoundAndPlay(orv::PageCommonAssets::flipSoundPath(n), firstChannel, true);
    }
}

void ORVENG::startForwardTurn() {
    if (hinting_) {
        // The finger takes the lifted sheet where it is.
        endHint(true);
        movingPagePointInit = {pager->rP[0].x - stage_.lastTouch().x, screenHeight - stage_.lastTouch().y};
        return;
    }
    if (readyForForwardTurn()) beginDrag(stage_.lastTouch().x, stage_.lastTouch().y);
}

// The next page is known and loaded; a fork with no way chosen says so instead.
bool ORVENG::readyForForwardTurn() {
    Page* current = pathInfo->currentPage;
    if (!current) return false;
    if (current->isSelection && current->defaultPageNum == -1) {
        if (message) message->show(orv::Message::INFO_SELECTION, 1, 5);
        return false;
    }
    pathInfo->updateNextPage(*current);
    if (!getLoadedPageReference(pathInfo->nextPageNumToGo)) loadContextPages(pathInfo->currentPageNum);
    return true;
}

void ORVENG::beginDrag(double touchX, double touchY) {
    if (pager->sheetOnMovement() || pathInfo->nextPageNumToGo < 0) return;
    Page* next = getLoadedPageReference(pathInfo->nextPageNumToGo);
    if (!next) return;
    pager->setPages(nullptr, next);
    movingPagePointInit = {screenWidth - touchX, screenHeight - touchY};
    pager->sheetMoveTo(screenWidth - 1, screenHeight - 1);
    pager->setSheetOnMovement(true);
}

void ORVENG::passSheet() {
    decodeTurnEndLoadsAhead();
    pager->sheetPass();
}

// The pages a forward turn loads at its end (the ways on from the next page) have their
// pictures decoded while the sheet passes: their loads then complete in the frame after
// the turn without that frame waiting for a worker. Not at the touch: the turn may come
// back, and the touch's frame draws the most.
void ORVENG::decodeTurnEndLoadsAhead() {
    picturesAhead_.clear();
    const std::string language = status->getValueAs<std::string>("language").value_or(defaultLanguage);
    for (int num : successors(pathInfo->nextPageNumToGo)) {
        if (num < 0 || num >= static_cast<int>(pageClasses.size()) || slotOf(num) >= 0) continue;
        for (const auto& path : pageClasses[static_cast<std::size_t>(num)]->probe()->picturesAtLoad(language)) {
            try {
                picturesAhead_.push_back(orv::FileUtils::decodeImageAhead(path));
            } catch (const std::exception&) {
                // The page's own load reports it.
            }
        }
    }
}

void ORVENG::dragStep() {
    if (!pager->sheetOnMovement()) return prepareTurnPictures();
    if (pager->onPaging || hinting_) return;
    const double W = screenWidth, H = screenHeight;
    const double x = std::min(stage_.lastTouch().x + movingPagePointInit.x, W);
    double y = H - 0.5 * std::sqrt(W * W - x * x);
    y = std::min(y, H - 1);
    if (!pager->sheetMoveTo(x, y)) {
        if (stage_.lastTouch().x < movingPageReturnZone) {
            passSheet();
        } else {
            pager->sheetReturn();
        }
    }
}

namespace {
// Time for drawing turn pictures ahead in an idle frame (a band may end a little after):
// a third of a second after a fork's choice then draws both pages' pictures.
constexpr auto kTurnPicturesPerFrame = std::chrono::microseconds(1000);
}  // namespace

// While the reader is on a page, the pictures a turn draws its pages from are drawn
// about a millisecond a frame, the next page's first: a touch on a strip then
// builds nothing, or on an animated page little more than a frame of the turn does.
// Not in the frame after a page's arrival, which has the page itself to draw.
void ORVENG::prepareTurnPictures() {
    Page* current = pathInfo->currentPage;
    if (!current || mode != "book" || stage_.frameCount() == arrivedAtFrame_ + 1) return;
    std::vector<Page*> order;
    // The page the touch would turn to: the one the path gives now (the next page number
    // is only brought up to date by the touch, or by a fork's choice).
    if (Page* next = getLoadedPageReference(pathInfo->nextPageFrom(*current)); next && next != current)
        order.push_back(next);
    order.push_back(current);
    for (const auto& page : loadedPages)
        if (page && std::find(order.begin(), order.end(), page.get()) == order.end()) order.push_back(page.get());
    const auto until = std::chrono::steady_clock::now() + kTurnPicturesPerFrame;
    for (Page* page : order) {
        if (!page->container) continue;
        // The touch draws these two from their pictures: drawn even while they change.
        const bool needed = page == current || page == order.front();
        while (rt::render::preparePicture(*page->container, needed) == rt::render::PictureState::Drawing)
            if (std::chrono::steady_clock::now() >= until) return;
    }
}

// While the curtain is black after a tilt, what it will show (the map, or the book) is
// made ready a few milliseconds a frame: its first frame of fading out builds nothing.
void ORVENG::prepareUnderCurtain() {
    if (curtainListener_) return;
    curtainListener_ = stage_.addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) {
        if (rt::render::preparePicturesUnderCurtain(stage_) != rt::render::PictureState::Ready) return;
        stage_.removeEventListener(curtainListener_);
        curtainListener_ = 0;
    });
}

void ORVENG::onTouchUpAnywhere(rt::Event& e) {
    auto* touch = dynamic_cast<rt::TouchEvent*>(&e);
    if (!touch) return;
    if (pager->sheetOnMovement() && !pager->onPaging && !pager->onBackPaging) {
        if (touch->stageX < movingPageReturnZone) {
            passSheet();
        } else {
            pager->sheetReturn();
        }
        e.stopPropagation();
    }
    if (pager->onBackPaging) {
        const double stripWidth = pager->sensorPagerGoBack ? pager->sensorPagerGoBack->width() : 0;
        if (touch->stageX > stripWidth) goBackPage();
        pager->onBackPaging = false;
        e.stopPropagation();
    }
}

// For readers without a touch screen: Right is a touch on the forward strip that
// passes from the corner, Left a swipe from the back strip; a key does nothing where
// the page gives a finger no strip.
void ORVENG::onKey(rt::Event& e) {
    auto* key = dynamic_cast<rt::KeyEvent*>(&e);
    if (!key) return;
    endHint(false);
    restartHintWait();
    if (pager->messageModeOn || pager->sheetOnMovement()) return;
    if (key->key == "Right" && pager->stripTakesFinger(0)) {
        keyTurnForward();
    } else if (key->key == "Left" && pager->stripTakesFinger(1)) {
        goBackPage();
    }
}

void ORVENG::keyTurnForward() {
    if (!readyForForwardTurn()) return;
    beginDrag(screenWidth, screenHeight);
    if (pager->sheetOnMovement()) passSheet();
}

void ORVENG::touchEventsModeBook(bool on) {
    if (on && !bookGesturesOn_) {
        enterFrameListener_ = stage_.addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) { dragStep(); });
        touchUpListener_ = stage_.addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event& e) { onTouchUpAnywhere(e); });
        keyListener_ = stage_.addEventListener(rt::EventType::KEY_DOWN, [this](rt::Event& e) { onKey(e); });
    } else if (!on && bookGesturesOn_) {
        stage_.removeEventListener(enterFrameListener_);
        stage_.removeEventListener(touchUpListener_);
        stage_.removeEventListener(keyListener_);
        enterFrameListener_ = touchUpListener_ = keyListener_ = 0;
    }
    bookGesturesOn_ = on;
    pager->upEvents(on);
}

void ORVENG::forwardTurnEnd() {
    if (!pager->page2) return;
    gotoPage(pager->page2->pageNum, orv::ACCESMODE_FORWARD);
    touchEventsModeBook(true);
    const int current = pathInfo->currentPageNum;
    if (captureThumbNailPages && current >= 0 && pathInfo->currentPage && !pathInfo->currentPage->isFail) {
        captureThumbNail(static_cast<unsigned>(current));
    }
    if (device->locked() && current == 0 && status->getValue("userName")) device->setLocked(false);
}

void ORVENG::captureThumbNail(unsigned pageNum) {
    if (pageNum >= thumbPages.size() || thumbPages[pageNum]) return;
    const bool wasLocked = device->locked();
    const bool stripsWereOn = pager->enabledSensorPages;
    device->setLocked(true);
    pager->enableSensorPages(false);
    try {
        const int fullW = stage_.stageWidth(), fullH = stage_.stageHeight();
        const int thumbW = static_cast<int>(fullW * 0.1), thumbH = static_cast<int>(fullH * 0.1);
        auto thumb = std::make_shared<rt::BitmapData>(thumbW, thumbH, false, 0xFF000000);
        // Drawn once at the thumbnail's size: the whole screen would cost a frame and more.
        rt::render::renderStageSmall(stage_, *thumb, rt::Matrix::scaling(0.1, 0.1));
        Page* page = getLoadedPageReference(static_cast<int>(pageNum));
        const auto& marker = orv::PageCommonAssets::MapSelectPage;
        if (page && page->isSelection && marker) {
            // Drawn over the page at the thumbnail's scale: a straight copy of a buffer the
            // marker's unscaled size blacked out the page around it on small screens.
            const double f = (fullW * 0.1 * 0.8) / marker->width();
            rt::Bitmap markerBitmap(marker, true);
            rt::render::drawInto(*thumb, markerBitmap,
                                 rt::Matrix::translation(0, thumbH / 4).after(rt::Matrix::scaling(f, f)));
        }
        thumbPages[pageNum] = std::make_shared<rt::Bitmap>(thumb);
        // Encoded and written by a worker, which only reads the picture: nobody changes it now.
        // Only a later start reads the file, so no frame waits for it.
        rt::asyncQueue().runUnwaited([pageNum, thumb] {
            try {
                orv::Status::saveThumb(pageNum, *thumb);
            } catch (const std::exception& e) {
                std::cerr << "gloamwick: thumbnails: page " << pageNum << ": " << e.what() << "\n";
            }
        });
        if (mapBook) {
            auto* node = mapBook->getNodeByPageNum(static_cast<int>(pageNum));
            if (node && !node->thumb) node->addBitmap(thumbPages[pageNum]);
        }
    } catch (const std::exception& e) {
        std::cerr << "gloamwick: no thumbnail for page " << pageNum << ": " << e.what() << "\n";
        thumbPages[pageNum] = nullptr;
    }
    device->setLocked(wasLocked);
    pager->enableSensorPages(stripsWereOn);
}

void ORVENG::changingOrientation() {
    const bool upright = device->isPortraitView;
    if (!((upright && mode == "map") || (!upright && mode == "book"))) return;
    endHint(false);
    // This fade runs even while a restart is pending.
    rt::tweens().killTweensOf(cortina.get());
    cortina->setVisible(true);
    cortina->setAlpha(0);
    orientationFading_ = true;
    orientationAfterPass_ = false;
    rt::TweenOptions opts;
    opts.onComplete = [this] {
        orientationFading_ = false;
        // Switching under a running pass would turn the gestures off before the pass's
        // end turns them on again in the map.
        if (pager->onPaging) {
            orientationAfterPass_ = true;
            return;
        }
        orientationCurtainBlack();
    };
    rt::tweenTo(cortina, 1, {rt::prop::alpha(cortina, 1)}, std::move(opts));
}

void ORVENG::orientationCurtainBlack() {
    orientationAfterPass_ = false;
    if (device->isPortraitView) {
        changeMode("book");
        device->updateOrientation(stageContainer.get());
    } else if (!lockedInDead) {
        changeMode("map");
        device->updateOrientation(stageContainer.get());
    } else {
        cortina->setAlpha(0);
        cortina->setVisible(false);
    }
}

void ORVENG::changeMode(const std::string& newMode) {
    if (newMode != mode) updatetMode(newMode);
    mode = newMode;
}

void ORVENG::updatetMode(const std::string& newMode) {
    if (newMode == "book") {
        if (mapBook) {
            mapBook->show(false);
        } else {
            mapContainer->setVisible(false);
        }
        touchEventsModeBook(true);
        bookContainer->setVisible(true);
        bookContainerOverPager->setVisible(true);
        if (pager->page1) pager->page1->playPage(true, false);
        soundcontrol->globalSetVolume(1);
        restartHintWait();
    } else if (newMode == "map") {
        if (pager->page2 && pager->page2->isFail) {
            if (message) message->hide(true);
            pager->page2->playPage(false, true);
            pager->sheetReturn(0, true);
        } else if (pager->sheetOnMovement() && !pager->onPaging) {
            // A drag under way when the device turns would leave the sheet hanging where
            // the finger was: it falls back at once.
            pager->sheetReturn(0);
        }
        if (mapBook) {
            mapBook->updateVisiblePath();
            mapBook->show(true);
        } else {
            mapContainer->setVisible(true);
        }
        touchEventsModeBook(false);
        if (pager->page1) pager->page1->playPage(false, false);
        bookContainer->setVisible(false);
        bookContainerOverPager->setVisible(false);
        soundcontrol->globalSetVolume(0.25);
    }
}

void ORVENG::describeState(rt::Json& state) const {
    state["mode"] = mode;
    state["stageVisible"] = stageContainer && stageContainer->visible();
    state["currentPageNum"] = pathInfo ? pathInfo->currentPageNum : -1;
    state["previousPagNum"] = pathInfo ? pathInfo->previousPagNum : -1;
    state["nextPageNumToGo"] = pathInfo ? pathInfo->nextPageNumToGo : -1;
    state["indexOnCurrentPath"] = pathInfo ? pathInfo->indexOnCurrentPath : -1;
    state["currentPath"] = pathInfo ? *pathInfo->currentPath : std::vector<int>{};
    state["currentPathAccesMode"] = pathInfo ? *pathInfo->currentPathAccesMode : std::vector<unsigned>{};
    state["loadedPagesNum"] = loadedPagesNum;
    state["lockedInDead"] = lockedInDead;
    state["restarting"] = restarting;
    if (cortina) state["cortina"] = {{"visible", cortina->visible()}, {"alpha", cortina->alpha()}};
    if (animeRestarting) state["restartingAnimation"] = {{"alpha", animeRestarting->alpha()}};
    if (pager) pager->describeState(state);
    if (infobox) state["infobox"] = infobox->box.describe();
    if (socialbox) state["socialbox"] = socialbox->box.describe();
    state["ratePrompt"] = ratePrompt != nullptr;
    state["loadingPicture"] = defaultBitmap && defaultBitmap->parent() != nullptr;
    if (pathInfo) {
        if (orv::Page* page = getLoadedPageReference(pathInfo->currentPageNum)) {
            rt::Json own = rt::Json::object();
            own["language"] = page->language;  // the language it was built in
            page->describeState(own);
            state["page"] = own;
        }
    }
    // A death plays on the page under the half-turned sheet, not on the current one.
    if (pager && pager->page2 && pager->page2->isFail) {
        rt::Json own = rt::Json::object();
        pager->page2->describeState(own);
        if (!own.empty()) state["deathPage"] = own;
    }
    state["hint"] = {{"waiting", hintTimer_.running()}, {"playing", hinting_}, {"playedOn", hintedPage_}};
    if (device) {
        state["device"] = {{"locked", device->locked()},
                           {"orientation", device->deviceOrientation},
                           {"isPortraitView", device->isPortraitView}};
    }
    if (status) state["store"] = orv::statusToJson(*status);
    rt::Json thumbs = rt::Json::array();
    for (std::size_t i = 0; i < thumbPages.size(); ++i) {
        if (thumbPages[i]) thumbs.push_back(i);
    }
    state["thumbs"] = thumbs;
    if (soundcontrol) soundcontrol->describeState(state);
    if (pathInfo) {
        if (const Page* page = getLoadedPageReference(pathInfo->currentPageNum)) {
            // Where each shown text box (a paragraph, a choice label) lies on the screen,
            // as [x, y, width, height] in screen pixels, with its first words: `rect` the
            // box (its width, and the height its lines take), `lines` the lines alone.
            std::vector<orv::TextOnScreen> shown = orv::textsOnScreen(page->container.get());
            for (auto& t : orv::textsOnScreen(page->containerOverPage.get())) shown.push_back(std::move(t));
            // The words a reader sees on the page, in drawing order.
            rt::Json texts = rt::Json::array();
            for (const auto& t : shown) texts.push_back(t.text);
            state["pageTexts"] = texts;
            std::optional<rt::Rect> clear = orv::frameClearAreaOnScreen(page->container.get());
            if (!clear) clear = orv::frameClearAreaOnScreen(page->containerOverPage.get());
            const auto px = [](double v) { return std::round(v * 10) / 10; };
            const auto json = [&](const rt::Rect& r) { return rt::Json::array({px(r.x), px(r.y), px(r.width), px(r.height)}); };
            constexpr double kHair = 0.01;  // a line may end on the edge itself
            rt::Json boxes = rt::Json::array(), off = rt::Json::array(), overFrame = rt::Json::array();
            for (const auto& t : shown) {
                const std::string words = t.text.substr(0, rt::utf8::offsetOf(t.text, 24));
                boxes.push_back({{"text", words}, {"rect", json(t.box)}, {"lines", json(t.lines)}});
                const rt::Rect& l = t.lines;
                // Words cut off by an edge of the screen; a box wider than its words may cross one.
                if (l.x < -kHair || l.y < -kHair || l.right() > screenWidth + kHair || l.bottom() > screenHeight + kHair)
                    off.push_back(words);
                // Words that reach the frame's rules or corner ornaments.
                if (clear && (l.x < clear->x - kHair || l.y < clear->y - kHair || l.right() > clear->right() + kHair ||
                              l.bottom() > clear->bottom() + kHair))
                    overFrame.push_back(words);
            }
            state["textBoxes"] = boxes;
            state["textBoxesOffScreen"] = off;
            state["textBoxesOverFrame"] = overFrame;
        }
    }
    if (info) info->describeState(state);
    state["message"] = message && message->messageLoaded ? rt::Json(message->message) : rt::Json(nullptr);
    if (mapBook) {
        std::vector<int> shown;
        for (const auto& node : mapBook->nodes) {
            if (node->visible()) shown.push_back(node->pageNum);
        }
        std::sort(shown.begin(), shown.end());
        rt::Json nodes = shown;
        rt::Json lines = rt::Json::array();
        for (const auto& line : mapBook->lines) {
            if (line->visible()) lines.push_back(rt::Json::array({line->nodeOrigin->pageNum, line->nodeFinal->pageNum}));
        }
        const auto* selected = mapBook->lastNodeSelected;
        state["map"] = {{"nodes", nodes},
                        {"lines", lines},
                        {"selected", selected ? rt::Json(selected->pageNum) : rt::Json(nullptr)},
                        {"progress", mapBook->progressInfo ? mapBook->progressInfo->text() : std::string()},
                        {"x", mapBook->mapPathContainer->x()},
                        {"MaxXNode", mapBook->MaxXNode},
                        {"touches", mapBook->touchesOn()},
                        {"credits", mapBook->creditsShown()}};
    }
}
