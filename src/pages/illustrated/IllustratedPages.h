#pragma once
// The illustrated story pages: each a member of the illustrated family with its own
// layout, its own assets and its own reactions to touches and frames.
#include <memory>

#include "orv/SelectionBinary.h"
#include "pages/IllustratedPage.h"
#include "runtime/tween/Lifetime.h"

namespace pages {

// No text: a crow on the signpost in the fog; a tap and it flies off.
class Page001 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page001(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void muteLocalSound() override;
    void describeReactions(rt::Json& out) const override;
};

// The bus drives away over the causeway; drawn larger than the page.
class Page002 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page002(const PageArgs& args);

protected:
    void muteLocalSound() override;
};

// The old gatekeeper breathes while the finger is held; held long, thunder wakes him.
class Page003 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    static constexpr double IMPACT_DELAY = 1.25;
    explicit Page003(const PageArgs& args) : IllustratedPage(args, kAssets) { textLayer = 2; }
    ~Page003() override;

    void playPage(bool play, bool rewind = false) override;
    void unload() override;

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void muteLocalSound() override;
    void describeReactions(rt::Json& out) const override;

private:
    void breatheIn();
    void breatheOut();
    void cancelImpact();
    rt::ListenerId upListener_ = 0;
    bool impactPending_ = false;
    rt::Lifetime lifetime_;
};

// The swing under the dead apple tree; a tap sets it swaying.
class Page008 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page008(const PageArgs& args) : IllustratedPage(args, kAssets) { textLayer = 2; }

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override { out["movieClip_1"] = frameOf("movieClip_1"); }
};

// The kitchen window; a tap on its latch and it swings open on the rain.
class Page009 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page009(const PageArgs& args) : IllustratedPage(args, kAssets) { textLayer = 2; }

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;
};

// The study door, which a tap swings open, under the fork's two ways.
class Page017 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page017(const PageArgs& args) : IllustratedPage(args, kAssets) { fit = Fit::Raised; }
    ~Page017() override;

    void unload() override;

protected:
    void addContent(rt::Sprite& layer) override;
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override { out["Puerta"] = frameOf("Puerta"); }

private:
    std::unique_ptr<orv::SelectionBinary> widget_;
};

// Three fat flies buzz over the bed, each on its own channel; a tap and one falls.
class Page021 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page021(const PageArgs& args) : IllustratedPage(args, kAssets) { textLayer = 2; }

    void playPage(bool play, bool rewind = false) override;
    void unload() override;

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;

private:
    void stopFlies();
};

// The punt in the boathouse; a tap and something knocks beneath the boards, once a visit.
class Page022 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page022(const PageArgs& args) : IllustratedPage(args, kAssets) { textLayer = 2; }

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override { out["Anime"] = frameOf("Anime"); }
};

// A match that burns while the finger is held and dies when it is lifted.
class Page028 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page028(const PageArgs& args) : IllustratedPage(args, kAssets) {}

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override { out["Anime.Anime"] = frameOf("Anime.Anime"); }
};

// The dust sheet over the mirror; the first tap pulls it away.
class Page029 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page029(const PageArgs& args) : IllustratedPage(args, kAssets) { textLayer = 2; }

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override { out["Anime.I_sabana"] = frameOf("Anime.I_sabana"); }
};

// The iron lantern in the attic; the first touch and cockroaches pour from under it.
class Page041 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page041(const PageArgs& args) : IllustratedPage(args, kAssets) { restoreOnSnapshot = true; }

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override;
};

}  // namespace pages
