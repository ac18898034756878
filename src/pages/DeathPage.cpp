/*
 * Runs the death pages, each from a table row that holds its frames and timings. playPage(true)
 * clears the earlier run; then a touch, the clip's arrival or the page start leads to
 * startDeath(), which schedules the sheet's return and the message, and the message fetches the
 * overlay if the row has one. Delayed steps carry the token of run_, so renewing it on a new visit
 * or an unload silences those still waiting. deathStarted_ lets only the first trigger of a run
 * through.
 */
#include "pages/DeathPage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "pages/IllustrationLoading.h"
#include "orv/Message.h"
#include "orv/PageUtils.h"
#include "orv/Pager.h"
#include "orv/SoundControl.h"
#include "runtime/tween/Tweener.h"

namespace pages {

namespace {

// Times are in seconds and stops are frames of the inner clip "Anime". A returnAt of -1 leaves the
// sheet's return to the end of the message. A messageAt or armDelay of 0 means at once, while a
// playFromAtDeath or sensorsBackAfter of 0 leaves that step out.
const std::vector<DeathScene>& deathTable() {
    using S = DeathStart;
    static const std::vector<DeathScene> table = {
        // The Drowned in the cellar: they turn at the touch, the sheet falls back over
        // them and a wet hand is dragged down the glass.
        {.pageNum = 15, .assets = {"Anime_Page015", Snapshot::Picture, {{"Anime", 117}}}, .start = S::Touch,
         .stops = {47, 117}, .waitsStopped = false, .playFromAtDeath = 48, .armDelay = 1.5, .fadesSound = true,
         .returnAt = 2, .returnTime = 0.5, .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 2.4,
         .messageFade = 1, .messageDisplay = 3, .messageLoadDelay = 3, .releaseAtMessage = false,
         .stopKeepsAnimation = false,
         .overlay = DeathOverlay{"assets/movieclips/Anime_Page015over", "sangre", 0, 26, -0.12, 4, false}},
        // The child in the walls waits for the touch; the sheet only comes back once the
        // message has gone, and the child is put back where it waited.
        {.pageNum = 37, .assets = {"Anime_Page037", Snapshot::Picture, {{"Anime", 90}}}, .start = S::Touch,
         .stops = {1, 90}, .waitsStopped = true, .playFromAtDeath = 2, .armDelay = 0, .fadesSound = false,
         .returnAt = -1, .returnTime = 1, .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 0,
         .messageFade = 1, .messageDisplay = 3, .messageLoadDelay = 3, .releaseAtMessage = false,
         .stopKeepsAnimation = false, .overlay = std::nullopt},
        // The reed-thing rises as soon as the page is there.
        {.pageNum = 45, .assets = {"Anime_Page045", Snapshot::Picture, {{"Anime", 125}}}, .start = S::PageStart,
         .stops = {125}, .waitsStopped = false, .playFromAtDeath = 0, .armDelay = 0, .fadesSound = false,
         .returnAt = 2, .returnTime = 1, .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 0,
         .messageFade = 1, .messageDisplay = 3, .messageLoadDelay = 3, .releaseAtMessage = false,
         .stopKeepsAnimation = false, .overlay = std::nullopt},
        // The mere: the touch is the step onto the water; black water closes over the screen.
        {.pageNum = 68, .assets = {"Anime_Page068", Snapshot::Picture, {}}, .start = S::Touch, .stops = {},
         .waitsStopped = false, .playFromAtDeath = 0, .armDelay = 0, .fadesSound = true, .returnAt = 3,
         .returnTime = 0.5, .sensorsOffAtReturn = false, .sensorsBackAfter = 0, .messageAt = 0, .messageFade = 1,
         .messageDisplay = 3, .messageLoadDelay = 4, .releaseAtMessage = false, .stopKeepsAnimation = true,
         .overlay = DeathOverlay{"assets/movieclips/Anime_Page068over", "Anime", 2, 39, 0, 2, true}},
        // The causeway goes under; no turning for a while as the water settles.
        {.pageNum = 87, .assets = {"Anime_Page087", Snapshot::Picture, {{"Anime", 300}}}, .start = S::PageStart,
         .stops = {300}, .waitsStopped = false, .playFromAtDeath = 0, .armDelay = 0, .fadesSound = false,
         .returnAt = 3, .returnTime = 1, .sensorsOffAtReturn = true, .sensorsBackAfter = 2, .messageAt = 0,
         .messageFade = 1, .messageDisplay = 3, .messageLoadDelay = 2.5, .releaseAtMessage = false,
         .stopKeepsAnimation = false, .overlay = std::nullopt},
        // Under the water with the child: no still picture, the scene is the animation.
        {.pageNum = 93, .assets = {"Anime_Page093", Snapshot::None, {{"Anime", 77}}}, .start = S::Arrival,
         .stops = {77}, .waitsStopped = false, .playFromAtDeath = 0, .armDelay = 0, .fadesSound = false,
         .returnAt = 2, .returnTime = 1, .sensorsOffAtReturn = true, .sensorsBackAfter = 0, .messageAt = 3,
         .messageFade = 1, .messageDisplay = 3, .messageLoadDelay = 1, .releaseAtMessage = true,
         .stopKeepsAnimation = false, .overlay = std::nullopt},
    };
    return table;
}

}  // namespace

// The reference points into a static table, so it stays valid for the whole run and the
// constructor can keep its address.
const DeathScene& deathScene(int pageNum) {
    const auto& table = deathTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const DeathScene& s) { return s.pageNum == pageNum; });
    if (it == table.end()) throw std::out_of_range("page " + std::to_string(pageNum) + " is not a death page");
    return *it;
}

// The base is built from the row's assets, so a page number without a row throws before anything
// is constructed.
DeathPage::DeathPage(const PageArgs& args) : IllustratedPage(args, deathScene(args.pageNum).assets) {
    scene_ = &deathScene(args.pageNum);
    restoreRule = false;
    // Page 93 has no still picture and makes do with two layers, the text and the frame sharing
    // the upper one.
    if (scene_->pageNum == 93) {
        layerCount = 2;
        textLayer = 1;
        frameLayer = 1;
    }
}

DeathPage::~DeathPage() { releaseOverlay(); }

void DeathPage::declareAssets(orv::AssetNeeds& needs) const {
    IllustratedPage::declareAssets(needs);
    // The overlay is fetched only when the message is due, but it is declared here with the page's
    // other assets, together with the frame its child must reach.
    if (const auto& o = scene().overlay) needs.clips.push_back({o->path, {{o->child, o->stopAt}}});
}

void DeathPage::load() {
    // Over the sheet, the frame still closes the half-turned page.
    layersContainer.assign(static_cast<std::size_t>(layerCount), bookContainer);
    // Only the last layer moves, and only for rows with an overlay, pages 15 and 68.
    if (scene().overlay) layersContainer.back() = bookContainerOverPager;
    IllustratedPage::load();
}

void DeathPage::unload() {
    // Renewed first, so no delayed step can run on what is released below. The touch is disarmed
    // before the base unload because the listener is removed through anime.
    run_.renew();
    disarmTouch();
    releaseOverlay();
    IllustratedPage::unload();
}

void DeathPage::playPage(bool play, bool rewind) {
    if (play) {
        // Each visit is a death of its own: nothing of an earlier one goes on.
        run_.renew();
        deathStarted_ = false;
        disarmTouch();
        releaseOverlay();
        // The sheet froze this page into one picture when the turn began; the scene
        // plays and takes touches under the half-turned sheet, the frame over it.
        freezeBookContainerOverPager(false, true);
        IllustratedPage::playPage(true, rewind);
        // Remembers that the page really started, so the stop branch hands the strips back once,
        // and not for a page that never ran.
        sensorsTaken_ = true;
        // This start does not wait for the clip. One that arrives later still gets its stops in
        // notifyMovieclip(), which then returns early.
        if (scene().start == DeathStart::PageStart) startDeath();
        return;
    }
    disarmTouch();
    releaseOverlay();
    // Page 68 alone keeps its animation when the page stops.
    if (!scene().stopKeepsAnimation) releaseAnimation();
    // Page 93 switches the strips off in rollBack() and has no timed return for them, so they come
    // back here.
    if (scene().sensorsOffAtReturn && sensorsTaken_ && pager) pager->enableSensorPages(true);
    sensorsTaken_ = false;
    IllustratedPage::playPage(false, rewind);
}

void DeathPage::notifyMovieclip(rt::MovieClip& root) {
    if (auto inner = root.clip("Anime")) {
        // On page 15 the clip holds at frame 47 until the death sends it to 48, from where it runs
        // on to 117.
        for (int frame : scene().stops) stopsAt(*inner, frame);
        if (scene().waitsStopped) inner->stop();
    }
    if (deathStarted_) return;  // the page went on without it
    switch (scene().start) {
        case DeathStart::Touch:
            // The delay counts from the clip's arrival, not from the page's start: page 15 ignores
            // touches for 1.5 seconds after it.
            if (scene().armDelay > 0) {
                after(scene().armDelay, [this] { armTouch(); });
            } else {
                armTouch();
            }
            break;
        case DeathStart::Arrival:
            startDeath();
            break;
        // Reached when the clip is there before playPage() has started the death, which it does
        // itself.
        case DeathStart::PageStart:
            break;
    }
}

// A PageStart page needs nothing here, as playPage() starts its death with or without a clip.
void DeathPage::animationUnavailable() {
    // The death goes on without its scene, timed from the page's start.
    if (scene().start != DeathStart::PageStart) startDeath();
}

void DeathPage::armTouch() {
    // The clip may have been released during the arm delay. The second test keeps a single
    // listener on it.
    if (!anime || touchListener_) return;
    touchListener_ = on(*anime, rt::EventType::TOUCH_DOWN, [this] {
        disarmTouch();
        startDeath();
    });
}

void DeathPage::disarmTouch() {
    if (anime && touchListener_) anime->removeEventListener(touchListener_);
    // Zero means not armed. It is reset even when the clip has gone, or armTouch() would refuse
    // the next clip.
    touchListener_ = 0;
}

// On page 15, counted from the touch: the sounds start to fade and the clip jumps to frame 48 at
// once, the sheet starts back at 2 seconds and takes 0.5, and the message is asked for at 2.4.
void DeathPage::startDeath() {
    if (deathStarted_) return;
    deathStarted_ = true;
    const DeathScene& s = scene();
    if (s.fadesSound && soundControl) {
        soundControl->fadeSound(orv::SoundControl::CHANNEL_EFFECTSSOUNDS0, 1, 0, true);
        soundControl->fadeSound(orv::SoundControl::CHANNEL_SOUNDTRACK0, 1, 0, true);
    }
    if (s.playFromAtDeath > 0 && anime) {
        if (auto inner = anime->clip("Anime")) inner->gotoAndPlay(s.playFromAtDeath);
    }
    // A negative returnAt schedules nothing here; showMessage() then sees to the return.
    if (s.returnAt >= 0) after(s.returnAt, [this] { rollBack(); });
    if (s.messageAt > 0) {
        after(s.messageAt, [this] { showMessage(); });
    } else {
        showMessage();
    }
}

void DeathPage::rollBack() {
    if (!pager) return;
    const DeathScene& s = scene();
    std::function<void()> done;
    if (s.waitsStopped) {
        // Tied to page_ and not to run_, so renewing run_ does not cancel putting the child back.
        // The clip itself may be gone by then, hence the second test.
        std::weak_ptr<void> alive = page_.token();
        done = [this, alive] {
            if (alive.expired() || !anime) return;
            if (auto inner = anime->clip("Anime")) inner->gotoAndStop(1);
        };
    }
    pager->sheetReturn(s.returnTime, true, std::move(done));
    if (s.sensorsOffAtReturn) pager->enableSensorPages(false);
    // On page 87 the sheet starts back 3 seconds into the death, and 2 seconds later, at 5, the
    // strips return and the clip is released.
    if (s.sensorsBackAfter > 0) {
        after(s.sensorsBackAfter, [this] {
            pager->enableSensorPages(true);
            releaseAnimation();
        });
    }
}

void DeathPage::showMessage() {
    const DeathScene& s = scene();
    if (s.overlay) fetchOverlay();
    // On page 93 the sheet starts back at 2 seconds and takes 1, so the clip is released at 3,
    // when that return is due to end.
    if (s.releaseAtMessage) releaseAnimation();
    if (!message) {
        // Without the overlay nothing would say the message has gone: roll back now.
        if (s.returnAt < 0) rollBack();
        return;
    }
    // Stays empty when the return is timed, so the sheet is not sent back a second time when the
    // message goes.
    std::function<void()> slidAway;
    if (s.returnAt < 0) {
        std::weak_ptr<void> alive = run_.token();
        slidAway = [this, alive] {
            if (!alive.expired()) rollBack();
        };
    }
    message->show(orv::Message::INFO_DEATH, s.messageFade, s.messageDisplay, s.messageLoadDelay, std::move(slidAway));
}

// A clip that arrives after a new visit or an unload finds its token expired and is not shown.
void DeathPage::fetchOverlay() {
    std::weak_ptr<void> alive = run_.token();
    // Kept at once: dropping the handle would cancel the load.
    overlayLoader_ = fetchPageAnimation(scene().overlay->path,
                                        [this, alive](const rt::MovieClipPtr& clip, const orv::LoaderPtr& from) {
                                            if (!alive.expired()) overlayLoaded(clip, from);
                                        });
}

void DeathPage::overlayLoaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& from) {
    rt::Sprite* layer = illustrationLayer();
    // When the fetch fails the overlay is simply left out; the message and the sheet's return do
    // not wait for it.
    if (!clip || !stage || !layer) return;
    const DeathOverlay& o = *scene().overlay;
    overlayLoader_ = from;
    overlay_ = clip;
    // Fitted as the page's own picture, then carried onto the stage over everything.
    const double w0 = clip->naturalWidth(), h0 = clip->naturalHeight();
    Placement p = illustrationFit(w0, h0, kAnimationWidth, kAnimationHeight, pageWidth, pageHeight, appContainerScaleX);
    // With a still picture the overlay takes that picture's position, so the two line up; the size
    // still comes from the fit.
    if (snapshot) {
        p.x = snapshotX;
        p.y = snapshotY;
    }
    // The shift is a share of the fitted width: -0.12 at a width of 500 moves the clip 60 to the
    // left.
    p.x += o.shiftX * p.width;
    // The clip becomes a child of the stage, so the layer's position and scale must be worked into
    // its own. A natural width of 1000 fitted to 500 in a layer scaled by 2 gives a scale of 1.
    // Only a and d are used for the scale, so the layer must be neither rotated nor skewed.
    const rt::Matrix toStage = layer->concatenatedMatrix();
    const rt::Point at = toStage.apply({p.x, p.y});
    clip->setPosition(at.x, at.y);
    // A natural size of 0 keeps the clip's own scale and avoids a division by zero.
    if (w0 > 0) clip->setScaleX(p.width / w0 * toStage.a);
    if (h0 > 0) clip->setScaleY(p.height / h0 * toStage.d);
    clip->setDoubleClickEnabled(false);
    if (auto child = clip->clip(o.child)) {
        stopsAt(*child, o.stopAt);
        if (o.playFrom > 0) child->gotoAndPlay(o.playFrom);
        if (o.replayOnTouch) {
            const int from = o.playFrom > 0 ? o.playFrom : 1;
            // The child is held weakly, so the listener does not keep it alive after the overlay
            // is released.
            on(*clip, rt::EventType::TOUCH_DOWN, [weak = std::weak_ptr<rt::MovieClip>(child), from] {
                if (auto c = weak.lock()) c->gotoAndPlay(from);
            });
        }
    } else {
        // A missing child is only reported; the clip is still shown and fades like the others.
        report(o.path + std::string(": no child \"") + o.child + "\"");
    }
    stage->addChild(clip);
    std::weak_ptr<void> alive = run_.token();
    rt::TweenOptions fade;
    fade.delay = o.fadeAfter;
    // The end of the fade also releases the page's own animation, which the overlay has covered
    // until then.
    fade.onComplete = [this, alive] {
        if (alive.expired()) return;
        releaseOverlay();
        releaseAnimation();
    };
    rt::tweens().to(clip.get(), run_.token(), FADE_OUT, {rt::prop::alpha(clip, 0)}, std::move(fade));
}

void DeathPage::releaseOverlay() {
    // The fade works on a plain pointer to the clip, so it is stopped before the clip is let go.
    if (overlay_) rt::tweens().killTweensOf(overlay_.get());
    orv::PageUtils::removeAnimation(overlayLoader_, overlay_);
    overlay_.reset();
    // Reset even when no clip has arrived yet, which cancels a load still under way.
    overlayLoader_.reset();
}

void DeathPage::describeReactions(rt::Json& out) const {
    out["death"] = deathStarted_;
    out["touchArmed"] = touchListener_ != 0;
    out["animeFrame"] = frameOf("Anime");
    if (overlay_) {
        const auto child = overlay_->clip(scene().overlay->child);
        // Frame 0 stands for an overlay without its named child; no overlay at all is reported as
        // null.
        out["overlay"] = {{"frame", child ? child->currentFrame() : 0}, {"alpha", overlay_->alpha()}};
    } else {
        out["overlay"] = nullptr;
    }
}

void DeathPage::after(double seconds, std::function<void()> fn) {
    // The token is taken when the call is scheduled, so fn runs only if run_ has not been renewed
    // in the meantime.
    std::weak_ptr<void> alive = run_.token();
    rt::tweens().delayedCall(seconds, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    }, run_.token(), this);
}

}  // namespace pages
