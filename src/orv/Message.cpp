/*
 * Shows one animated message at a time and tells the owner, through eventsCallback, when it starts
 * and when it ends. show() stores the request and, at once or after a delay, startLoading() asks
 * for the clip. arrived() then sizes it, fills its texts, puts it on the stage and calls hide(),
 * which schedules the slide that ends in slidOut(). The clip stays on the stage until
 * removeAnimation() is called. Callbacks may destroy this object, so the code checks lifetime_
 * before touching members again.
 */
#include "orv/Message.h"

#include <iostream>
#include <utility>

#include "orv/Content.h"
#include "orv/Device.h"
#include "orv/FileUtils.h"
#include "orv/PageUtils.h"
#include "orv/Pager.h"
#include "runtime/files/FileError.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tweener.h"

namespace orv {

Message::Message(rt::Stage* stage, double pageWidth, double pageHeight, Content* bookContent,
                 EventsCallback eventsCallback, double appContainerScaleX, Device* device, Pager* pager)
    : pageWidth(pageWidth),
      pageHeight(pageHeight),
      stage(stage),
      bookContent(bookContent),
      eventsCallback(std::move(eventsCallback)),
      appContainerScaleX(appContainerScaleX),
      device(device),
      pager(pager) {}

Message::~Message() { removeAnimation(); }

// The sentence ids are the ones show() reads, so both lists have to change together.
void Message::declareAssets(AssetNeeds& needs) {
    const std::string folder = ANIMATION_FOLDER;
    needs.clips.push_back({folder + INFO_DEATH,
                           {{"Anime", ENTRANCE_LAST_FRAME},
                            {"Anime.Anime.texto0"},
                            {"Anime.Anime.texto1"},
                            {"Anime.Anime.texto2"}}});
    needs.clips.push_back({folder + INFO_SELECTION,
                           {{"Anime", ENTRANCE_LAST_FRAME}, {"Anime.Anime", SELECTION_LAST_FRAME}, {"Anime.Anime.texto0"}}});
    for (const char* id : {"5", "12", "13", "14"}) needs.sentences.insert(id);
}

void Message::show(const std::string& type, double fadeSeconds, double staySeconds, double delayToLoad,
                   std::function<void()> actionOnComplete) {
    // The old message goes first, so that the shell's answer to its "hided" (strips
    // back on) comes before this message takes them away again.
    if (messageLoaded) {
        // A zero fadeTime sends hide() down its immediate branch, which reports "hided" without
        // running the old message's action.
        fadeTime = 0;
        hide();
    }
    // One message at a time: an older one still waiting to load never comes.
    if (delayedLoad_) rt::tweens().kill(delayedLoad_);
    delayedLoad_ = 0;
    pendingLoader_.reset();
    pager->enableSensorPages(false);
    pager->messageModeOn = true;
    message = type;
    fadeTime = fadeSeconds;
    delayToFade = staySeconds;
    _actionOnComplete = std::move(actionOnComplete);
    if (type == INFO_DEATH) {
        textos = {bookContent->getSentence("13"), bookContent->getSentence("14"), bookContent->getSentence("5")};
    } else if (type == INFO_SELECTION) {
        // Empty strings make writeTexts() skip texto1 and texto2, which this animation does not
        // declare.
        textos = {bookContent->getSentence("12"), "", ""};
    }
    if (delayToLoad <= 0) {
        startLoading();
        return;
    }
    delayedLoad_ = rt::tweens().delayedCall(delayToLoad, [this] { startLoading(); }, lifetime_.token());
}

void Message::startLoading() {
    delayedLoad_ = 0;
    // A copy, because the listener called by report() may start another message and overwrite the
    // member.
    const std::string type = message;
    std::weak_ptr<void> alive = lifetime_.token();
    bool missing = false;
    try {
        pendingLoader_ = FileUtils::getAnimation(
            ANIMATION_FOLDER + type,
            [this, alive](const rt::DisplayObjectPtr& content, const LoaderPtr& from) {
                if (!alive.expired()) arrived(content, from);
            },
            [this, alive] {
                if (!alive.expired()) notArrived();
            });
    } catch (const rt::FileError& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
        missing = true;
    }
    report(type);
    // The failure is handled only after the type was reported, so the listener hears of the start
    // before "hided". It is dropped if the listener destroyed this object or switched to another
    // type.
    if (missing && !alive.expired() && message == type) notArrived();
}

// A message whose animation cannot be had ends at once, as if it had slid away, so what
// waits for it (the strips, the tilt, the step after a death) goes on.
void Message::notArrived() {
    pendingLoader_.reset();
    fadeTime = 0;
    slidOut();
}

void Message::arrived(const rt::DisplayObjectPtr& content, const LoaderPtr& from) {
    // Only the load that delivered is cleared; a newer one keeps its loader and so stays alive.
    if (from == pendingLoader_) pendingLoader_.reset();
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(content);
    if (!clip) return;
    messageLoaded = true;
    anime = clip;
    loader = from;
    placeOnScreen();
    writeTexts();
    if (auto outer = anime->clip("Anime"))
        outer->setFrameCallback(ENTRANCE_LAST_FRAME, [](rt::MovieClip& c) { c.stop(); });
    if (message == INFO_SELECTION) {
        if (auto inner = anime->clip("Anime.Anime"))
            inner->setFrameCallback(SELECTION_LAST_FRAME, [](rt::MovieClip& c) { c.stop(); });
    }
    stage->addChild(anime);
    // This starts the countdown rather than hiding now: with the defaults of show(), the slide
    // begins 5 seconds after arrival and ends 2 seconds later.
    hide();
}

// Full screen width, the aspect ratio it was drawn with, its bottom edge where the
// reference page puts it.
void Message::placeOnScreen() {
    const double w0 = anime->naturalWidth(), h0 = anime->naturalHeight();
    if (w0 <= 0 || h0 <= 0) return;
    // With pageHeight 1100, a natural height of 1000 and a container scale of 0.8, bottom is 500,
    // height is 625 and the clip's y becomes -125.
    const double bottom = pageHeight * h0 / REFERENCE_HEIGHT;
    const double height = bottom / appContainerScaleX;
    anime->setScaleX(pageWidth / w0);
    anime->setScaleY(height / h0);
    anime->setPosition(0, bottom - height);
}

// Empty texts leave what the animation draws there.
void Message::writeTexts() {
    for (std::size_t i = 0; i < textos.size(); ++i) {
        if (textos[i].empty()) continue;
        if (auto field = anime->findAs<rt::TextField>("Anime.Anime.texto" + std::to_string(i))) field->setText(textos[i]);
    }
}

void Message::hide(bool forced) {
    pager->enableSensorPages(false);
    if (fadeTime > 0 && !forced) {
        // The lock is held through the stay and the slide; slidOut() releases it.
        device->setLocked(true);
        std::vector<rt::TweenProp> slide;
        if (anime) slide.push_back(rt::prop::y(anime, anime->y() + pageHeight));
        rt::TweenOptions opts;
        opts.delay = delayToFade;
        opts.onComplete = [this] { slidOut(); };
        rt::tweens().to(this, lifetime_.token(), fadeTime, std::move(slide), std::move(opts));
        return;
    }
    // Killing the tween also drops its onComplete, so slidOut() and the stored action do not run
    // for this message.
    rt::tweens().killTweensOf(this);
    report(HIDED);
}

void Message::slidOut() {
    std::weak_ptr<void> alive = lifetime_.token();
    // The member is emptied before the call, so the action runs once and may itself call show()
    // with a new action without losing it.
    if (auto action = std::exchange(_actionOnComplete, nullptr)) action();
    if (alive.expired()) return;
    report(HIDED);
    if (alive.expired()) return;
    device->setLocked(false);
}

void Message::removeAnimation() {
    PageUtils::removeAnimation(loader, anime);
    anime.reset();
    loader.reset();
    // With the flag down, the next show() does not report "hided" again for this message.
    messageLoaded = false;
}

void Message::report(const std::string& text) {
    if (!eventsCallback) return;
    EventData data;
    data.text = text;
    eventsCallback(EVENT, data);
}

}  // namespace orv
