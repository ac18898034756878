#pragma once
// The pages that put an object in the reader's hands: a card to drag about (53, 73), a
// film reel run through a viewer (60), two lanterns that swing when let go (83) and a
// wireless whose knobs play a recording (65, also a fork). A drag never turns the page:
// the objects lie where the turning strips leave room, and their touches stop there.
#include <array>

#include "pages/ChoicePage.h"
#include "pages/IllustratedPage.h"
#include "pages/objects/Pendulum.h"
#include "runtime/tween/Lifetime.h"

namespace pages {

// A card the reader drags; it goes back to where it lay when the page is left.
class CardPage : public IllustratedPage {
public:
    static const IllustrationAssets kAssets53, kAssets73;
    static constexpr double RETURN_TIME = 1;  // seconds back to its place, and to fade in on 73

    explicit CardPage(const PageArgs& args);
    ~CardPage() override;

    rt::MovieClipPtr tarjeta;
    double tarjetaX = 0, tarjetaY = 0;

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;

private:
    bool fadesIn() const { return pageNum == 73; }
    void disarm();

    rt::ListenerId downListener_ = 0, upListener_ = 0;
};

// The film in the viewer: dragged up and down it steps frame by frame and runs on
// with inertia when let go.
class Page060 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page060(const PageArgs& args);
    ~Page060() override;

    rt::MovieClipPtr cartucho;
    bool cartucho_moving = false;
    double cartucho_prevX = -1, cartucho_prevY = -1;
    double cartucho_dY = 0;
    double cartucho_dYG0 = 0;  // the last vertical step that was not 0
    double cartucho_factorScale = 1;
    double cartucho_yFactor = 0.3;
    double cartuchoXonDown = 0;
    double lastRotation = 0;
    int runOnFrames = 0;  // frames still to step after the finger let go

    void unload() override;
    void playPage(bool play, bool rewind = false) override;

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;

private:
    void onDown(const rt::TouchEvent& e);
    void onMove(const rt::TouchEvent& e);
    void onUp();
    void step(bool back);
    void disarmStage();
    void stopRunOn();

    rt::ListenerId downListener_ = 0, moveListener_ = 0, upListener_ = 0, frameListener_ = 0;
    int runOnDirection_ = 0;
};

// Two lanterns on a post: each let go swings back toward hanging straight, damped.
class Page083 : public CataloguePage {
public:
    static const IllustrationAssets kAssets;
    static const IllustrationAssets kImpactAssets;
    static constexpr double REST1 = -30, REST2 = 60;  // degrees each hangs at when the page loads

    explicit Page083(const PageArgs& args) : CataloguePage(args) {}
    ~Page083() override;

    rt::MovieClipPtr anime, animeImpact;
    orv::LoaderPtr loader, loaderImpact;
    std::array<Pendulum, 2> pendulums;
    std::array<bool, 2> swinging{false, false};

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

private:
    void animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    void impact_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    rt::MovieClipPtr cap(int i) const;
    void armRelease(int i);
    void disarm(int i);
    void endSwing(int i);
    void releaseImpact();

    std::array<rt::ListenerId, 2> upListeners_{0, 0};
    std::array<rt::ListenerId, 2> frameListeners_{0, 0};
    rt::Lifetime lifetime_;
};

// The wireless on the dark landing, and the fork after it.
class Page065 : public ChoicePage {
public:
    static const IllustrationAssets kAssets;
    static constexpr unsigned CHANNEL = 5;
    static constexpr double KNOB_TIME = 1, FADE_IN = 2, FADE_OUT = 1;

    explicit Page065(const PageArgs& args) : ChoicePage(args) {}
    ~Page065() override;

    rt::MovieClipPtr anime;
    orv::LoaderPtr loader;
    bool boton1_45 = false;  // power on
    bool boton2_45 = true;   // the first recording (backwards) selected

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

private:
    void animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    void resetRadio();
    void turn(int knob);
    rt::MovieClipPtr knob(int i) const;

    std::array<rt::ListenerId, 2> downListeners_{0, 0};
};

}  // namespace pages
