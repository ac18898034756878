// Start-up, the container tree, the curtain, and the restart of the whole book.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>

#include "ORVENG.h"
#include "orv/ApplicationDescriptor.h"
#include "orv/Content.h"
#include "orv/ExpansionFile.h"
#include "orv/FileUtils.h"
#include "orv/PageCommonAssets.h"
#include "orv/Settings.h"
#include "orv/Tracking.h"
#include "orv/StoryGraph.h"
#include "pages/NamePage.h"
#include "pages/PageMapBook.h"
#include "runtime/common/Utf8.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/files/FileError.h"
#include "runtime/sound/Sound.h"
#include "runtime/tween/Tweener.h"

namespace {

// Brings the book up, from the stage to a readable page, and can tear it down and build it again.
// The constructor sets up the store, settings and reports, then goes on directly or, on Android,
// after unpacking the expansion archive. Both ways meet in assetsInitializated, which either calls
// initORV or first clears the old book and the store through resetAPP. initORV builds the parts in
// order of need, because many of them keep raw pointers to earlier ones, and teardown follows the
// same dependencies. The curtain and the restart animation sit directly on the stage, outside the
// book's own container tree.
constexpr double kBookAspect = 1.775;  // the height / width the pages are laid out for

// The result names the store, tags the reports and forms the Android paths, so a change of
// identifier also changes where saved progress is looked for. Errors other than a file error pass
// through to the caller.
std::string applicationId() {
    try {
        return orv::ApplicationDescriptor::load().id;
    } catch (const rt::FileError& e) {
        // Without its descriptor the book still opens; its store takes a fixed name.
        std::cerr << "gloamwick: " << e.what() << "\n";
        return "gloamwick";
    }
}

orv::Settings bookSettings() {
    try {
        return orv::Settings::load();
    } catch (const rt::FileError& e) {
        // The story reads without its services: no reports, sharing or store page.
        std::cerr << "gloamwick: " << e.what() << "; the book's services are off\n";
        return {};
    }
}

// Drawn apart from the app's seeded source: a run's identifier must differ between runs,
// and drawing it must not shift the numbers the pages see.
double runFraction() {
    std::random_device device;
    return std::uniform_real_distribution<double>(0.0, 1.0)(device);
}

const char* trackingOs() {
    switch (rt::devicePlatform()) {
        case rt::DevicePlatform::Android: return "AND";
        case rt::DevicePlatform::Ios: return "IOS";
        // Leaves the switch for the shared return below, which also gives the function a result
        // for a value outside the listed cases.
        case rt::DevicePlatform::Desktop: break;
    }
    // Kept apart from phone reports, so the makers' figures are not skewed by desktops.
    return "DESKTOP";
}

}  // namespace

ORVENG::ORVENG(rt::Stage& stage) : stage_(stage) {
    // These listeners belong to the stage rather than to the rebuilt book: resetAPP leaves them in
    // place and the destructor removes them, so they are added just once.
    listenForHint();
    orv::FileUtils::extensionFileForAndroid = rt::isAndroid();
    // Lengths given in frames depend on this rate: at 30 frames a second the hint's 12 frames of
    // lifting take 0.4 s.
    stage_.setFrameRate(30);
    stage_.setBackgroundColor(0x000000);
    screenWidth = stage_.stageWidth();
    screenHeight = stage_.stageHeight();
    appId_ = applicationId();
    // The store is opened under appId_, and the running version is read from it below, so it has
    // to come before the report fields and the version check.
    status = std::make_unique<orv::Status>(appId_);
    settings = bookSettings();
    orv::Tracking::idsession = orv::Tracking::sessionIdFrom(runFraction());
    orv::Tracking::app = appId_;
    orv::Tracking::os = trackingOs();
    orv::Tracking::version = status->getVersionNumberRunning();
    orv::Tracking::configure(settings);
    if (rt::isAndroid()) rt::setKeepScreenAwake(true);
    orv::PageCommonAssets::init();
    bool resetApp = false;
    const std::string running = status->getVersionNumberRunning();
    const auto registered = status->getVersionNumberRegistered();
    // A first start has no registered version and an updated book has a different one. Both take
    // the reset road, which empties the store, saved path and thumbnails included.
    if (!registered || *registered != running) {
        resetApp = true;
        status->setValue("versionNumber", rt::StoreValue(running));
    }
    if (rt::isAndroid() && orv::FileUtils::extensionFileForAndroid) {
        // Returns with the book still unbuilt; the rest of start-up runs from the callback given
        // to the expansion file.
        startFromExpansion(resetApp);
        return;
    }
    assetsInitializated(resetApp);
    listenToActivation();
}

// Listened to only once everything is built: a start-up that fails leaves no listener behind.
void ORVENG::listenToActivation() {
    if (rt::isAndroid() && !activationListener_)
        activationListener_ = rt::addActivationListener([this](bool active) { onActivation(active); });
}

void ORVENG::startFromExpansion(bool resetApp) {
    const double code = status->getVersionNumberRunning9Format();
    // The number is rounded to an integer because std::to_string on a double would add decimals to
    // the file name. A value that is not finite becomes "0", since it cannot be rounded to an
    // integer. With the fallback identifier this gives Android/obb/gloamwick/main.0.gloamwick.obb.
    const std::string versionCode = std::isfinite(code) ? std::to_string(std::llround(code)) : "0";
    // This runtime adds no prefix of its own to the application identifier.
    const std::string package = appId_;
    const std::string archive = "Android/obb/" + package + "/main." + versionCode + "." + package + ".obb";
    orv::FileUtils::andExensionBaseDir = "Android/data/" + package;

    const double W = screenWidth, H = screenHeight;
    defaultBitmap = rt::make<rt::Bitmap>(orv::PageCommonAssets::Default, true);
    const auto& picture = orv::PageCommonAssets::Default;
    // A missing or empty picture skips the scaling and so the division by zero. Width and height
    // are scaled separately into a square a quarter of the screen wide: on 1080 by 1920 the side
    // is 270 and the corner lies at 405, 825.
    if (picture && picture->width() > 0 && picture->height() > 0) {
        defaultBitmap->setScaleX(W / 4 / picture->width());
        defaultBitmap->setScaleY(W / 4 / picture->height());
    }
    defaultBitmap->setPosition((W - W / 4) / 2, (H - W / 4) / 2);
    stage_.addChild(defaultBitmap);

    // The picture is on the stage before this delayed call does the unpacking. The call captures
    // this, so it is given the token that expires with the book.
    rt::tweens().delayedCall(1, [this, archive, resetApp] {
        const auto fail = [this](const std::string& why) {
            std::cerr << "gloamwick: the book cannot be opened: " << why << "\n";
            if (onFatalError) onFatalError(why);
        };
        orv::ExpansionFile expansion(archive, orv::FileUtils::andExensionBaseDir, [this, resetApp] {
            // The waiting picture goes before the book is built. When opening fails this
            // callback's work is not reached through the failure handler, which only logs and
            // tells onFatalError, if one is set.
            if (defaultBitmap) defaultBitmap->removeFromParent();
            defaultBitmap = nullptr;
            assetsInitializated(resetApp);
            listenToActivation();
        });
        try {
            // A false result means there is no archive; a file error during unpacking arrives as
            // an exception. Both end in the same handler.
            if (!expansion.unpack(false))
                fail(orv::ExpansionFile::archivePath(archive).string() + ": the expansion archive is missing");
        } catch (const rt::FileError& e) {
            fail(e.what());
        }
    }, lifetime_.token(), this);
}

ORVENG::~ORVENG() {
    // These three were given raw pointers to the device and the book's content, so they go while
    // those still exist.
    infobox.reset();
    socialbox.reset();
    mapBook.reset();
    if (activationListener_) rt::removeActivationListener(activationListener_);
    if (enterFrameListener_) stage_.removeEventListener(enterFrameListener_);
    if (touchUpListener_) stage_.removeEventListener(touchUpListener_);
    if (keyListener_) stage_.removeEventListener(keyListener_);
    if (restartCheckListener_) stage_.removeEventListener(restartCheckListener_);
    if (curtainListener_) stage_.removeEventListener(curtainListener_);
    // The stage is held by reference and outlives the book, and its listeners capture this, so
    // each one has to be taken off here.
    for (rt::ListenerId id : hintListeners_) stage_.removeEventListener(id);
    // Unloading a page also clears it from pager and pathInfo, so it is done in the destructor's
    // body, before the members themselves are destroyed.
    for (std::size_t i = 0; i < loadedPages.size(); ++i) unloadLoadedPage(static_cast<int>(i));
    if (stageContainer) stageContainer->removeFromParent();
    if (cortina) cortina->removeFromParent();
    if (defaultBitmap) defaultBitmap->removeFromParent();
}

void ORVENG::assetsInitializated(bool resetApp) {
    if (resetApp) {
        // resetAPP ends by calling initORV(true), so either branch builds the book exactly once.
        resetAPP();
    } else {
        initORV(false);
    }
}

// Makes the sprites without joining them. layOutContainerTree does that later in initORV, once
// appContainerScaleX is known, because the book area's place depends on it.
void ORVENG::buildContainers() {
    appContainer = rt::make<rt::Sprite>();
    bookContainer = rt::make<rt::Sprite>();
    pagerContainer = rt::make<rt::Sprite>();
    mapContainer = rt::make<rt::Sprite>();
    bookContainerOverPager = rt::make<rt::Sprite>();
    topContainer = rt::make<rt::Sprite>();
    stageContainer = rt::make<rt::Sprite>();
    appContainer->setName("appContainer");
    bookContainer->setName("bookContainer");
    pagerContainer->setName("pagerContainer");
    mapContainer->setName("mapContainer");
    bookContainerOverPager->setName("bookContainerOverPager");
    topContainer->setName("topContainer");
    stageContainer->setName("stageContainer");
}

void ORVENG::layOutContainerTree() {
    const double W = screenWidth, H = screenHeight;
    bookContainer->setPosition(0, 0);
    bookContainerOverPager->setPosition(0, 0);
    topContainer->setPosition(0, 0);
    // The map is drawn on the landscape screen: H wide, W high.
    mapContainer->graphics().clear();
    mapContainer->graphics().beginFill(0x000000, 1);
    mapContainer->graphics().drawRect(0, 0, H, W);
    mapContainer->graphics().endFill();
    mapContainer->setVisible(false);
    // Centres the squeezed book area. On 768 by 1024 the scale is 1024 / 768 / 1.775, about 0.751,
    // which leaves a margin of about 95.5 on each side; on 1080 by 2340 the scale is held at 1 and
    // the margin is 0.
    appContainerX = W * (1 - appContainerScaleX) / 2;
    appContainer->setScaleX(appContainerScaleX);
    appContainer->setScaleY(1);
    appContainer->setPosition(appContainerX, 0);
    stageContainer->setVisible(false);
    appContainer->addChild(bookContainer);
    appContainer->addChild(topContainer);
    // Children added later are drawn over earlier ones, so the pager covers the book area and the
    // map covers both. Only what lies inside appContainer is squeezed by its scale; the pager, the
    // layer over it and the map keep the full screen width.
    stageContainer->addChild(appContainer);
    stageContainer->addChild(pagerContainer);
    stageContainer->addChild(bookContainerOverPager);
    stageContainer->addChild(mapContainer);
    stage_.addChild(stageContainer);
}

// A stored name longer than anyone can type (a damaged or hand-made store) would stall
// every page that weaves it in; it is kept in a copy of the store and the book asks again.
void ORVENG::forgetUntypableName() {
    const auto name = status->getValueAs<std::string>("userName");
    // The length is counted in characters, not bytes, so an accented letter counts once. A name of
    // exactly the maximum length is kept.
    if (!name || rt::utf8::length(*name) <= orv::Content::MAX_NAME_LENGTH) return;
    // The copy is made before the removal, so that it still contains the name.
    status->so.copyAside("holds a name of " + std::to_string(rt::utf8::length(*name)) + " characters, more than " +
                         std::to_string(orv::Content::MAX_NAME_LENGTH));
    status->so.remove("userName");
}

// Runs at first start and again on every restart, so it begins by putting back the state an
// earlier run may have left. The parts below are built in dependency order; moving one up can hand
// a null pointer to its constructor.
void ORVENG::initORV(bool reset) {
    const double W = screenWidth, H = screenHeight;
    pageClasses.clear();
    thumbPages.clear();
    loadedPagesCounter = 0;
    // An empty mode holds off whatever waits for "book", such as the hint and the restart check,
    // until changeMode is called near the end.
    mode.clear();
    lockedInDead = false;
    restarting = false;
    hinting_ = false;
    hintedPage_ = -1;
    hintTimer_.reset();
    infobox.reset();
    socialbox.reset();

    buildContainers();
    // The old planner holds the old channels: it goes first.
    soundplanning.reset();
    soundcontrol = std::make_unique<orv::SoundControl>();
    rt::stopAllSounds();
    if (reset) {
        status->removeAll();
        status->removeThumb();
        // removeAll has just wiped the version the constructor stored. Without writing it again,
        // the next start would find none and reset the book once more.
        status->setValue("versionNumber", rt::StoreValue(status->getVersionNumberRunning()));
    }
    // Wider screens squeeze the book area; taller ones keep it at full width (stretched
    // wider than the screen, the text and choices would run off both edges) and the pages
    // are laid out on the taller page.
    appContainerScaleX = std::min(1.0, H / W / kBookAspect);

    bookContent = std::make_unique<orv::Content>(*status, W, H, appContainerScaleX);
    std::string language = status->getValueAs<std::string>("language").value_or("");
    // A missing or unknown language is replaced in the store too, not just here, because
    // loadLoadedPage reads the language for each page from there.
    if (!orv::Content::hasLanguage(language)) {
        if (!language.empty())
            std::cerr << "gloamwick: the book has no language \"" << language << "\"; reading in " << defaultLanguage
                      << "\n";
        language = defaultLanguage;
        status->setValue("language", rt::StoreValue(language));
    }
    bookContent->loadLanguage(language);
    // Has to come before traversePathAndGoto, which loads the first pages.
    forgetUntypableName();

    device = std::make_unique<orv::Device>(&stage_, [this](const std::string& e, const orv::EventData& d) {
        eventsORV(e, d);
    });
    // Stays locked while the book is built. A reader already in the story is unlocked below; one
    // still in the introduction is not unlocked here.
    device->setLocked(true);

    // The order of the table is the page numbering: loadLoadedPage takes the class of page n from
    // pageClasses[n]. Only addresses are kept, so the table has to stay in place.
    for (const auto& cls : pages::pageClassTable()) pageClasses.push_back(&cls);
    path = orv::storyPaths();
    soundplanning = std::make_unique<orv::SoundPlanning>(*soundcontrol);
    pathInfo = std::make_unique<orv::Path>(path, orv::storyAccessibilities(), 1);
    pathInfo->INITIAL_PAGE_NUMBER = static_cast<unsigned>(INITIAL_PAGE_NUMBER);
    initLoadedPages();
    layOutContainerTree();
    movingPageReturnZone = static_cast<unsigned>(W * 0.5);

    auto back = std::make_shared<rt::Bitmap>(orv::PageCommonAssets::BackPage, true);
    // The pager comes before the message box, which takes its pointer, and both come before the
    // first page is loaded, since every page is given both.
    pager = std::make_unique<orv::Pager>(&stage_, pagerContainer.get(), bookContainer.get(), static_cast<int>(W),
                                         static_cast<int>(H), sensorPagerWidth, back,
                                         [this](const std::string& e) { eventsPagerCallback(e); });
    message = std::make_unique<orv::Message>(
        &stage_, W, H, bookContent.get(), [this](const std::string& e, const orv::EventData& d) { eventsORV(e, d); },
        appContainerScaleX, device.get(), pager.get());

    orv::PathPagesPtr currentPath = pathInfo->load(*status);
    // Page 1 somewhere on the saved path is the sign that the story has begun. Without it
    // stageContainer stays hidden, as layOutContainerTree left it, and the page sensors are off.
    if (std::find(currentPath->begin(), currentPath->end(), 1) == currentPath->end()) {
        // The story proper has not begun: the intro page shows the book when it is done.
        currentPath->push_back(static_cast<int>(INITIAL_PAGE_NUMBER));
        // The access modes grow together with the path, one entry for each step, as
        // traversePathAndGoto later shortens both by one after a death.
        pathInfo->currentPathAccesMode->push_back(orv::ACCESMODE_REENTRY);
        pathInfo->currentPath = currentPath;
        pager->enableSensorPages(false);
    } else {
        pathInfo->currentPath = currentPath;
        stageContainer->setVisible(true);
        pager->enableSensorPages(true);
        device->setLocked(false);
    }
    // The map, the info panel and, on a first start, the curtain do not exist yet. Code reached
    // from here has to allow for that, as finishGotoPage does with its checks.
    traversePathAndGoto(pathInfo->currentPath, pathInfo->currentPathAccesMode);

    mapBook = std::make_unique<pages::PageMapBook>(
        &stage_, device.get(), status.get(), bookContent.get(), mapContainer.get(), pathInfo.get(), pageClasses,
        &thumbPages, static_cast<unsigned>(W), static_cast<unsigned>(H),
        [this](const std::string& e, const orv::EventData& d) { eventsMap(e, d); });
    mapBook->appContainerScaleX = appContainerScaleX;
    // The path was settled before the map existed, so the map has to be brought up to date here.
    mapBook->updateVisiblePath();
    mapBook->setOnOff("ENGLISH", language == "en");
    mapBook->setOnOff("SPANISH", language == "es");

    // The map was given the address of this vector while it was empty; it is filled in place, so
    // that address stays good. Thumbnails are a tenth of the stage, 108 by 192 on 1080 by 1920,
    // and a page without one keeps a null entry.
    thumbPages.assign(path.size(), nullptr);
    for (std::size_t i = 0; i < path.size(); ++i) {
        thumbPages[i] = status->loadThumb(static_cast<unsigned>(i), static_cast<int>(stage_.stageWidth() * 0.1),
                                          static_cast<int>(stage_.stageHeight() * 0.1));
        if (thumbPages[i]) {
            if (auto* node = mapBook->getNodeByPageNum(static_cast<int>(i))) node->addBitmap(thumbPages[i]);
        }
    }

    info = std::make_unique<pages::Info>(topContainer.get(), bookContainer.get(), bookContent.get(), status.get(),
                                         pager.get(), device.get(), static_cast<unsigned>(W), static_cast<unsigned>(H),
                                         [this](const std::string& e) { eventsORV(e); });
    info->onNameStored = [this] {
        // Page 0 is looked up at the moment of the call, because it may have been unloaded since.
        // The cast of a null pointer gives null, and then nothing happens.
        if (auto* page = dynamic_cast<pages::NamePage*>(getLoadedPageReference(0))) page->nameStored();
    };

    cortina = rt::make<rt::Sprite>();
    cortina->graphics().beginFill(0x000000, 1);
    cortina->graphics().drawRect(0, 0, stage_.stageWidth(), stage_.stageHeight());
    cortina->graphics().endFill();
    cortina->setAlpha(1);
    cortina->setVisible(false);
    cortina->setName("cortina");
    // Added to the stage after stageContainer, so it covers the whole book. Being outside that
    // container, it has to be removed separately in resetAPP and the destructor.
    stage_.addChild(cortina);

    socialbox = std::make_unique<orv::SocialBox>(W, H, &stage_, bookContent.get(), device.get());
    socialbox->eventsCallback = [this](const std::string& e, const orv::EventData& d) { eventsORV(e, d); };
    socialbox->sharePictureUrl = settings.get("sharePictureUrl");
    socialbox->changeLabelButton(0, bookContent->getSentence("100"));
    // The callback tests mapBook when it is used, since resetAPP destroys the map.
    infobox = std::make_unique<orv::InfoBox>(
        W, H, &stage_, bookContent.get(), [this] { if (mapBook) mapBook->showCredits(); }, status.get(), device.get(),
        settings.get("webSiteUrl"));

    try {
        // An exception from the change of mode is logged and start-up carries on with the rate
        // prompt.
        changeMode("book");
    } catch (const std::exception& e) {
        std::cerr << "gloamwick: switching to the book failed: " << e.what() << "\n";
    }

    // Built anew on each pass, so its sentences follow the language loaded above.
    ratePrompt = orv::RatePrompt::create(settings,
                                         {bookContent->getSentence("100"), bookContent->getSentence("101"),
                                          bookContent->getSentence("102"), bookContent->getSentence("103"),
                                          bookContent->getSentence("104")},
                                         3, 0, 5);
}

// Also runs on a first start, when none of these parts has been built, hence the null checks. Only
// the store is used unchecked, as the constructor has made it before.
void ORVENG::resetAPP() {
    if (device) device->setLocked(true);
    // Comes first, while the pager and the reading path are still there for unloadLoadedPage to
    // clear.
    unloadAllPages(true);
    if (appContainer) appContainer->removeChildren();
    if (stageContainer) {
        stageContainer->removeChildren();
        stageContainer->removeFromParent();
    }
    if (mapContainer) mapContainer->removeChildren();
    if (cortina) cortina->removeFromParent();
    if (enterFrameListener_) stage_.removeEventListener(enterFrameListener_);
    if (touchUpListener_) stage_.removeEventListener(touchUpListener_);
    if (keyListener_) stage_.removeEventListener(keyListener_);
    // Zero means no listener, so the destructor does not try to remove these a second time.
    enterFrameListener_ = touchUpListener_ = keyListener_ = 0;
    bookGesturesOn_ = false;
    if (message) message->removeAnimation();
    infobox.reset();
    socialbox.reset();
    mapBook.reset();
    message.reset();
    info.reset();
    // The message box and the info panel hold a pointer to the pager, so it goes after them.
    pager.reset();
    appContainer = bookContainer = pagerContainer = mapContainer = bookContainerOverPager = topContainer =
        stageContainer = cortina = nullptr;
    status->removeAll();
    status->removeThumb();
    initORV(true);
}

void ORVENG::resetAPPPrev() {
    // A second request replaces a check still waiting, so one check at most is listening for book
    // mode.
    if (restartCheckListener_) stage_.removeEventListener(restartCheckListener_);
    restartCheckListener_ = stage_.addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) {
        // Keeps the listener and looks again on the next frame until the book is in front; only
        // then is the device locked and the countdown started.
        if (mode != "book") return;
        if (device) device->setLocked(true);
        stage_.removeEventListener(restartCheckListener_);
        restartCheckListener_ = 0;
        rt::tweens().delayedCall(3, [this] {
            showCortina(false, 1);
            showRestarting(false);
        }, lifetime_.token(), this);
    });
    showRestarting(true);
}

void ORVENG::showRestarting(bool show) {
    if (show) {
        // The animation may arrive after the book is gone, so the callback tests this token before
        // it touches a member.
        std::weak_ptr<void> alive = lifetime_.token();
        try {
            animeRestartingLoader = orv::FileUtils::getAnimation(
                "assets/movieclips/Restarting", [this, alive](const rt::DisplayObjectPtr& content, const orv::LoaderPtr&) {
                    if (alive.expired() || !content) return;
                    const double side = screenWidth / 5;
                    content->setWidth(side);
                    content->setHeight(side);
                    content->setPosition((screenWidth - side) / 2, (screenHeight - side) / 2);
                    stage_.addChild(content);
                    animeRestarting = content;
                });
        } catch (const rt::FileError& e) {
            // The restart goes on without its animation.
            std::cerr << "gloamwick: " << e.what() << "\n";
        }
        return;
    }
    // With no animation on the stage, because it failed to load or has not arrived, there is
    // nothing to fade and the reset runs at once.
    if (!animeRestarting) {
        if (animeRestartingLoader) animeRestartingLoader->unload();
        animeRestartingLoader = nullptr;
        resetAPP();
        return;
    }
    rt::TweenOptions opts;
    opts.onComplete = [this] {
        animeRestarting->setVisible(false);
        // The animation is a child of the stage, which resetAPP does not clear, so it is taken off
        // here before the rebuild.
        animeRestarting->removeFromParent();
        animeRestarting = nullptr;
        if (animeRestartingLoader) animeRestartingLoader->unload();
        animeRestartingLoader = nullptr;
        resetAPP();
    };
    rt::tweenTo(animeRestarting, 1, {rt::prop::alpha(animeRestarting, 0)}, std::move(opts));
}

void ORVENG::showCortina(bool show, double time, double delay) {
    if (restarting || !cortina) return;
    // Stops a fade still running, so that two tweens do not pull the alpha in different
    // directions.
    rt::tweens().killTweensOf(cortina.get());
    orientationFading_ = orientationAfterPass_ = false;  // a tilt's fade, if any, is cut short
    rt::TweenOptions opts;
    opts.delay = delay;
    if (show) {
        // The curtain becomes visible when its fade-in starts, after the delay, but is hidden only
        // when a fade-out has finished; hiding it earlier would make the fade unseen.
        // finishGotoPage relies on this flag to know whether there is a curtain to lift.
        opts.onStart = [this] { if (cortina) cortina->setVisible(true); };
    } else {
        opts.onComplete = [this] { if (cortina) cortina->setVisible(false); };
    }
    rt::tweenTo(cortina, time, {rt::prop::alpha(cortina, show ? 1.0 : 0.0)}, std::move(opts));
}

// Leaving the app mutes the sound and locks the device, and coming back undoes both. The volume
// returns to 1 in portrait and to 0.25 otherwise. The rate prompt is told of each activation, not
// just the first start.
void ORVENG::onActivation(bool active) {
    if (active) {
        if (ratePrompt) ratePrompt->appLaunched();
        if (soundplanning && soundcontrol && device) soundcontrol->globalSetVolume(device->isPortraitView ? 1 : 0.25);
        if (device) device->setLocked(false);
    } else {
        if (soundcontrol) soundcontrol->globalSetVolume(0);
        if (device) device->setLocked(true);
    }
}
