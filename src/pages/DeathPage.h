#pragma once
// A page where the story ends badly. The turn onto it stops half way; the page plays
// its death scene under the half-turned sheet, rolls the sheet back over itself and
// shows the death message, after which the reading goes on from the page before.
// What the six pages differ in is a row of DeathScene; the steps are shared.
//
// The scene waits for its animation (a touch on it, or its arrival) only while the
// animation can come: a missing or damaged file makes the death run on its timers
// from the page's start, so the reader is never left under a half-turned sheet.
#include <optional>
#include <vector>

#include "orv/Loader.h"
#include "pages/IllustratedPage.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/tween/Lifetime.h"

namespace pages {

// What sets a death going.
enum class DeathStart {
    Touch,      // a touch down on the animation once it is armed
    PageStart,  // the page starting
    Arrival,    // the animation arriving
};

// An animation shown over everything on the screen while the sheet rolls back.
struct DeathOverlay {
    const char* path;       // asset path, without extension
    const char* child;      // the child that plays the overlay's moment
    int playFrom;           // the frame `child` plays from on arrival (0: as it comes)
    int stopAt;             // the frame `child` halts on
    double shiftX;          // x moved by this share of the overlay's own width
    double fadeAfter;       // seconds on screen before it fades out over FADE_OUT
    bool replayOnTouch;     // a touch down on it plays `child` from playFrom again
};

struct DeathScene {
    int pageNum;
    IllustrationAssets assets;   // the scene's clip, its snapshot and the children it drives
    DeathStart start;
    std::vector<int> stops;      // frames where `Anime` halts by itself
    bool waitsStopped;           // `Anime` stands still until the death starts
    int playFromAtDeath;         // the frame `Anime` plays from when the death starts (0: none)
    double armDelay;             // seconds after arrival before a touch counts
    bool fadesSound;             // effects and soundtrack fade out and pause at the death
    double returnAt;             // seconds after the death starts; < 0: once the message has slid away
    double returnTime;           // seconds the roll-back takes
    bool sensorsOffAtReturn;     // the strips go off when the roll-back starts
    double sensorsBackAfter;     // > 0: ... and come back this long after, releasing the animation
    double messageAt;            // seconds after the death starts
    double messageFade, messageDisplay, messageLoadDelay;
    bool releaseAtMessage;       // the animation goes when the message is shown
    bool stopKeepsAnimation;     // stopping releases the load only, the picture stays
    std::optional<DeathOverlay> overlay;  // fetched when the message is shown
};

// The row of pageNum (std::out_of_range for a page that is not a death page).
const DeathScene& deathScene(int pageNum);

class DeathPage : public IllustratedPage {
public:
    explicit DeathPage(const PageArgs& args);
    ~DeathPage() override;

    static constexpr double FADE_OUT = 1.0;  // seconds an overlay takes to fade away

    void load() override;
    void declareAssets(orv::AssetNeeds& needs) const override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;

    const rt::MovieClipPtr& overlay() const { return overlay_; }
    bool deathStarted() const { return deathStarted_; }

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void animationUnavailable() override;
    void describeReactions(rt::Json& out) const override;

private:
    const DeathScene& scene() const { return *scene_; }
    void armTouch();
    void disarmTouch();
    void startDeath();
    void rollBack();
    void showMessage();
    void fetchOverlay();
    void overlayLoaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& from);
    void releaseOverlay();
    void after(double seconds, std::function<void()> fn);

    const DeathScene* scene_ = nullptr;
    rt::MovieClipPtr overlay_;
    orv::LoaderPtr overlayLoader_;
    rt::ListenerId touchListener_ = 0;
    bool deathStarted_ = false;
    bool sensorsTaken_ = false;  // this page switched the strips off and owes them back
    rt::Lifetime page_;          // what outlives one death but not the page
    rt::Lifetime run_;           // one death's timers and loads: renewed at each start
};

}  // namespace pages
