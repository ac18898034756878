#pragma once
// Pages that use the illustration assets in their own ways: page 78's text that turns
// negative under an animation, the still pictures of 90, 92 and 94, and page 91, whose
// animation plays once for as long as the page stays loaded.
#include "orv/Loader.h"
#include "pages/CataloguePage.h"
#include "pages/IllustrationAssets.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/tween/Lifetime.h"

namespace pages {

// In the punt: shadows crawl over the page and, 7 s into every visit, the normal text
// fades away and leaves its negative on the dark paper beneath.
class Page078 : public CataloguePage {
public:
    static const IllustrationAssets kAssets;
    static constexpr double NEGATIVE_AFTER = 7;  // seconds into the visit
    static constexpr double NEGATIVE_FADE = 2;

    explicit Page078(const PageArgs& args) : CataloguePage(args) {}
    ~Page078() override;

    rt::MovieClipPtr anime;
    orv::LoaderPtr loader;

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

private:
    void animation_loaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& handle);
    void muteSounds();
    void releaseAnimation();
    void showNormalText();
    rt::Sprite* normalText() const { return layers.size() > 1 ? layers[1].get() : nullptr; }
    rt::Lifetime alive_;
};

// A still picture under the frame, nothing more.
class StillPage : public CataloguePage {
public:
    StillPage(const PageArgs& args, const IllustrationAssets& assets) : CataloguePage(args), assets_(assets) {}
    ~StillPage() override;

    void load() override;
    void unload() override;
    void describeState(rt::Json& out) const override;
    std::vector<std::string> picturesAtLoad(const std::string& language) const override {
        return {assets_.snapshotPath(language)};
    }

private:
    const IllustrationAssets& assets_;
    rt::DisplayObjectPtr picture_;
    orv::LoaderPtr pictureLoader_;
};

class Page090 : public StillPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page090(const PageArgs& args) : StillPage(args, kAssets) {}
};

class Page092 : public StillPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page092(const PageArgs& args) : StillPage(args, kAssets) {}
};

class Page094 : public StillPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page094(const PageArgs& args) : StillPage(args, kAssets) {}
};

// The child takes your hand. Its animation plays once a load: coming back from the death
// on page 93 finds it where it stopped.
class Page091 : public CataloguePage {
public:
    static const IllustrationAssets kAssets;
    static constexpr const char* PLAYED_KEY = "DEATH93PLAYED";

    explicit Page091(const PageArgs& args) : CataloguePage(args) {}
    ~Page091() override;

    rt::MovieClipPtr anime;
    orv::LoaderPtr loader;
    rt::DisplayObjectPtr snapshot;
    orv::LoaderPtr snapshotLoader;
    double snapshotX = 0;
    double snapshotY = 0;
    int fetches = 0;  // animations asked for since the page was built

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

private:
    void snapshot_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    void animation_loaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& handle);
    bool played() const;
    void setPlayed(bool played);
};

}  // namespace pages
