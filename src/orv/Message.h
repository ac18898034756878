#pragma once
// The full-width message over everything on the screen: the death message, and the
// hint that a fork needs a choice before the page turns. A message takes the turning
// strips away, plays in, stays a few seconds, slides down off the screen and then
// reports "MESSAGE" "hided", which is the shell's cue to give the strips back.
//
// A message animation is drawn for the 1239 x 2200 page reference: a child `Anime`
// that plays in (held on its frame 39) holding a child `Anime` with the text fields
// `texto0`, `texto1`, `texto2`. Its natural height is where its bottom edge lies on
// that reference.
#include <array>
#include <functional>
#include <string>

#include "orv/AssetNeeds.h"
#include "orv/EventData.h"
#include "orv/Loader.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Lifetime.h"
#include "runtime/tween/Tweener.h"

namespace orv {

class Content;
class Device;
class Pager;

class Message {
public:
    static constexpr const char* EVENT = "MESSAGE";
    static constexpr const char* INFO_DEATH = "InfoDeath";
    static constexpr const char* INFO_SELECTION = "InfoSelection";
    static constexpr const char* HIDED = "hided";
    static constexpr const char* ANIMATION_FOLDER = "assets/movieclips/";
    static constexpr double REFERENCE_HEIGHT = 2200;
    static constexpr int ENTRANCE_LAST_FRAME = 39;  // of the outer `Anime`
    static constexpr int SELECTION_LAST_FRAME = 115;  // of the inner `Anime` of "InfoSelection"

    // Both messages' animations, the children they drive and the sentences they show.
    static void declareAssets(AssetNeeds& needs);

    Message(rt::Stage* stage, double pageWidth, double pageHeight, Content* bookContent,
            EventsCallback eventsCallback, double appContainerScaleX, Device* device, Pager* pager);
    // Takes a message still on the stage away with it; nothing it scheduled runs afterwards.
    ~Message();
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    rt::MovieClipPtr anime;
    double pageWidth;
    double pageHeight;
    rt::Stage* stage;
    LoaderPtr loader;  // the load of `anime`, once it has arrived
    double fadeTime = 0;
    double delayToFade = 0;
    bool messageLoaded = false;
    Content* bookContent;
    EventsCallback eventsCallback;
    double appContainerScaleX;
    Device* device;
    Pager* pager;
    std::string message;
    std::function<void()> _actionOnComplete;
    std::array<std::string, 3> textos;

    // Reports ("MESSAGE", type) when the animation starts loading, delayToLoad seconds
    // from now (in the call when it is 0). A message already shown goes at once first;
    // one still waiting to load is dropped unseen and unreported.
    void show(const std::string& message, double fadeTime = 2, double delayToFade = 5, double delayToLoad = 0,
              std::function<void()> actionOnComplete = nullptr);
    // Schedules the slide-out (the watcher locked until it ends), or with `forced` or a
    // zero fadeTime ends the message at once without its action.
    void hide(bool forced = false);
    // Takes the animation off the screen and releases it; a load under way still arrives.
    void removeAnimation();

private:
    void startLoading();
    void arrived(const rt::DisplayObjectPtr& content, const LoaderPtr& fromLoader);
    void placeOnScreen();
    void writeTexts();
    void slidOut();
    void notArrived();
    void report(const std::string& text);

    LoaderPtr pendingLoader_;  // kept until it delivers: dropping it cancels the load
    rt::TweenId delayedLoad_ = 0;
    rt::Lifetime lifetime_;
};

}  // namespace orv
