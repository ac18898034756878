#pragma once
// The reader's main object: it owns every other object of the book, brings them up in a
// fixed order, keeps the window of loaded pages, moves the reader along the story graph,
// switches between the book and the map, and routes every event.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv/Device.h"
#include "orv/InfoBox.h"
#include "orv/RatePrompt.h"
#include "orv/SocialBox.h"
#include "orv/EventData.h"
#include "orv/Message.h"
#include "orv/Page.h"
#include "orv/Pager.h"
#include "orv/Path.h"
#include "orv/Settings.h"
#include "orv/SoundControl.h"
#include "orv/SoundPlanning.h"
#include "orv/Status.h"
#include "pages/Info.h"
#include "pages/PageClasses.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/host/Json.h"
#include "runtime/tween/Lifetime.h"
#include "runtime/tween/Timer.h"

namespace rt::render {
class ImageAhead;
}

namespace orv {
class Content;
}
namespace pages {
class PageMapBook;
}

class ORVENG {
public:
    explicit ORVENG(rt::Stage& stage);
    ~ORVENG();
    ORVENG(const ORVENG&) = delete;
    ORVENG& operator=(const ORVENG&) = delete;

    // --- start-up and reset ---
    std::unique_ptr<orv::Status> status;
    orv::Settings settings;  // the book's service entries; some are secrets, never logged
    static constexpr double INITIAL_PAGE_NUMBER = 105;
    bool lockedInDead = false;
    unsigned loadedPagesMaxSimultaneous = 3;
    std::string mode;
    std::vector<const pages::PageClass*> pageClasses;
    orv::PageGraph path;
    std::vector<rt::BitmapPtr> thumbPages;
    rt::SpritePtr appContainer, bookContainer, pagerContainer, mapContainer, bookContainerOverPager, topContainer,
        stageContainer;
    rt::SpritePtr cortina;
    std::unique_ptr<orv::Content> bookContent;
    std::unique_ptr<orv::SoundControl> soundcontrol;
    std::unique_ptr<orv::SoundPlanning> soundplanning;
    std::unique_ptr<orv::Path> pathInfo;
    std::unique_ptr<orv::Pager> pager;
    unsigned movingPageReturnZone = 0;
    double sensorPagerWidth = 20;
    bool captureThumbNailPages = true;
    std::unique_ptr<orv::Device> device;
    std::unique_ptr<orv::Message> message;  // after the sheet and the device it uses
    std::unique_ptr<pages::PageMapBook> mapBook;  // after everything it points at
    std::unique_ptr<pages::Info> info;       // the name entry screen, after what it works on
    std::unique_ptr<orv::SocialBox> socialbox;
    std::unique_ptr<orv::InfoBox> infobox;
    std::unique_ptr<orv::RatePrompt> ratePrompt;  // none where rating is not supported
    double screenWidth = 0, screenHeight = 0;
    double appContainerScaleX = 1, appContainerX = 0;
    bool restarting = false;
    rt::DisplayObjectPtr animeRestarting;
    orv::LoaderPtr animeRestartingLoader;
    rt::BitmapPtr defaultBitmap;  // the loading picture while the expansion archive unpacks
    std::string defaultLanguage = "en";
    // Told, once, when start-up cannot go on after the constructor has returned (the
    // expansion archive is missing or broken, a book file behind it too): the message
    // names the file and the reason. The host shows it instead of the book.
    std::function<void(const std::string&)> onFatalError;
    rt::Point movingPagePointInit;

    void assetsInitializated(bool resetApp);
    void initORV(bool reset = false);
    void resetAPP();
    void resetAPPPrev();
    void showRestarting(bool show);
    void showCortina(bool show, double time, double delay = 0);

    // --- the page window and navigation ---
    std::vector<std::unique_ptr<orv::Page>> loadedPages;
    std::vector<int> loadedPagesNum;
    unsigned loadedPagesCounter = 0;

    void initLoadedPages();
    orv::Page* getLoadedPageReference(int numPage) const;
    void loadLoadedPage(int index, int numPage);
    void unloadLoadedPage(int index, bool killsounds = false);
    void unloadAllPages(bool killsounds = false);
    void unloadContextPagePreserving(const std::vector<int>& pagesNumsPreserved);
    void loadEspecificPages(const std::vector<int>& especificNumPages);
    void loadContextPages(int pageNum, bool forced = false);
    bool gotoPage(int pageNum, unsigned accesMode);
    void traversePathAndGoto(orv::PathPagesPtr currentPath, orv::PathAccesModesPtr currentPathAccesMode);
    void goBackPage();

    // --- modes, events and gestures ---
    void eventsORV(const std::string& event, const orv::EventData& data = {});
    void eventsMap(const std::string& event, const orv::EventData& data = {});
    void eventsPagerCallback(const std::string& event);
    void changeMode(const std::string& newMode);
    void touchEventsModeBook(bool on = true);
    void captureThumbNail(unsigned pageNum);

    // The robot's view of the shell.
    void describeState(rt::Json& state) const;
    // Event keys received by the three callbacks since the last call, as "callback:key"
    // or "callback:key:msg".
    std::vector<std::string> takeEvents();

private:
    void buildContainers();
    void forgetUntypableName();
    void layOutContainerTree();
    void finishGotoPage();
    void updatetMode(const std::string& newMode);
    void startForwardTurn();
    bool readyForForwardTurn();
    void beginDrag(double touchX, double touchY);
    void passSheet();
    void decodeTurnEndLoadsAhead();
    void dragStep();
    void prepareTurnPictures();
    void prepareUnderCurtain();
    void onTouchUpAnywhere(rt::Event& e);
    void onKey(rt::Event& e);
    void keyTurnForward();
    void forwardTurnEnd();
    void changingOrientation();
    void orientationCurtainBlack();
    void confirmRestart();
    void playFlipSound(unsigned n, unsigned firstChannel, unsigned cachedChannel);
    int firstFreeSlot() const;
    int slotOf(int numPage) const;
    std::vector<int> successors(int pageNum) const;
    void onActivation(bool active);
    void listenToActivation();
    void startFromExpansion(bool resetApp);
    void askForName(const orv::EventData& data);

    // The new reader's hint: the corner lifts and falls back after a wait without a touch.
    void listenForHint();
    void onAnyTouch(rt::Event& e);
    void restartHintWait();
    bool hintWanted() const;
    bool hintCanPlay() const;
    void playHint();
    void hintOver();
    void endHint(bool fingerTakesSheet);

    rt::Stage& stage_;
    std::string appId_;
    std::vector<std::string> events_;  // keys received since the last state line
    rt::ListenerId enterFrameListener_ = 0;
    rt::ListenerId touchUpListener_ = 0;
    rt::ListenerId keyListener_ = 0;
    rt::ListenerId restartCheckListener_ = 0;
    rt::ListenerId curtainListener_ = 0;
    std::uint64_t activationListener_ = 0;
    bool bookGesturesOn_ = false;
    // The curtain is fading in for a tilt; a page change must not fade it out under it.
    bool orientationFading_ = false;
    // The curtain went black while the sheet was still passing: switch once it lands.
    bool orientationAfterPass_ = false;
    static constexpr double HINT_WAIT_SECONDS = 6;
    rt::Timer hintTimer_{HINT_WAIT_SECONDS};  // endless, so `settle` never waits for it
    std::vector<rt::ListenerId> hintListeners_;
    bool hinting_ = false;
    int hintedPage_ = -1;  // the page the hint last played on
    // The stage's frame count when a page last arrived: the frame after it draws the
    // page whole and takes in its loads, so nothing is drawn ahead in it.
    std::uint64_t arrivedAtFrame_ = 0;
    // The pictures of the pages the last turn loads at its end, decoded meanwhile (kept
    // to the next turn: a page may fetch a picture when another has arrived).
    std::vector<std::shared_ptr<rt::render::ImageAhead>> picturesAhead_;
    int hintPage2Before_ = -1;
    rt::Lifetime lifetime_;
};
