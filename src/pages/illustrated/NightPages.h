#pragma once
// The illustrated pages from the hall of portraits (43) to the epilogue (103): each
// drives the named children of its animation on touch and on given frames.
#include "pages/IllustratedPage.h"

namespace pages {

// The hall of portraits: the first touch lets their eyes follow you.
class Page043 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page043(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;

private:
    bool armed_ = false;
};

// Nell's ghost floats freely; tapping her or her candle sends her to a gesture.
class Page048 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page048(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;
};

// The oil lamp: taps go round spark, flame, out.
class Page049 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page049(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;

private:
    int step_ = 0;  // the next of the three steps a tap plays
};

// The rocking horse rocks when tapped.
class Page056 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page056(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;
};

// The knothole: look through while the finger holds, draw back when it lifts; the wind
// through the hole swells and fades on its channel.
class Page058 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    static constexpr const char* HOLE_SOUND = "assets/sounds/effects/hole.mp3";
    explicit Page058(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;

private:
    bool holding_ = false;
};

// A child that a touch plays to a resting frame, the next touch on through to the end:
// the curtains of 62 open and close, the pram of 63 comes and goes.
class TwoStepPage : public IllustratedPage {
public:
    TwoStepPage(const PageArgs& args, const IllustrationAssets& assets, int restFrame)
        : IllustratedPage(args, assets), restFrame_(restFrame) {}

protected:
    enum class Armed { None, First, Second };
    // Arms the first step on frame 1 and the second on the resting frame; `armAtOnce`
    // arms the first step at wiring too.
    void wireSteps(bool armAtOnce);
    void describeReactions(rt::Json& out) const override;
    Armed armed_ = Armed::None;

private:
    int restFrame_;
};

class Page062 : public TwoStepPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page062(const PageArgs& args) : TwoStepPage(args, kAssets, 25) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
};

class Page063 : public TwoStepPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page063(const PageArgs& args) : TwoStepPage(args, kAssets, 15) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;
};

// A child that a touch on its sensor plays from 2 to a frame where it stays: the attic
// hatch of 70 drops open, the first flame of 99 flares.
class PlayOncePage : public IllustratedPage {
public:
    PlayOncePage(const PageArgs& args, const IllustrationAssets& assets, int lastFrame, const char* touch)
        : IllustratedPage(args, assets), lastFrame_(lastFrame), touch_(touch) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;

private:
    int lastFrame_;
    const char* touch_;
};

class Page070 : public PlayOncePage {
public:
    static const IllustrationAssets kAssets;
    explicit Page070(const PageArgs& args) : PlayOncePage(args, kAssets, 46, rt::EventType::TOUCH_DOWN) {}
};

class Page099 : public PlayOncePage {
public:
    static const IllustrationAssets kAssets;
    explicit Page099(const PageArgs& args) : PlayOncePage(args, kAssets, 14, rt::EventType::TOUCH_TAP) {}
};

// The phone buzzing on the hall table, no paper and no text: a tap answers it.
class Page095 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page095(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;
};

// The epilogue's window: its words in the book's language, and no reaction.
class Page103 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page103(const PageArgs& args);

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;
};

}  // namespace pages
