#pragma once
// The last page: an animation with the closing words, the reader's name once more and
// two buttons that ask the shell to share the book or rate it. The animation is fetched
// once per load and plays from there; the page can only be turned back.
#include "orv/Loader.h"
#include "pages/CataloguePage.h"
#include "pages/IllustrationAssets.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/tween/Lifetime.h"

namespace pages {

class ClosingPage : public CataloguePage {
public:
    explicit ClosingPage(const PageArgs& args) : CataloguePage(args) {}
    ~ClosingPage() override;

    static const IllustrationAssets kAssets;
    static constexpr double LOGO_SIDE = 280;  // in the animation's own units

    rt::MovieClipPtr anime;
    orv::LoaderPtr loader;

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

private:
    void animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    void writeTexts(rt::MovieClip& root);
    void sendContentEvent(const char* msg, rt::DisplayObject* target);

    orv::LoaderPtr pending_;  // kept until it delivers: dropping it cancels the load
    rt::Lifetime lifetime_;
};

}  // namespace pages
