#pragma once
// Page 101: the final video plays over the page (only its frame stays), then the page's
// text and its closing animation come up together; the reader can neither turn nor
// tilt to the map from the video's start until 4 s after the animation arrived.
#include "orv/Loader.h"
#include "pages/CataloguePage.h"
#include "pages/IllustrationAssets.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/tween/Lifetime.h"
#include "pages/PageVideo.h"

namespace pages {

class FinalVideoPage : public CataloguePage {
public:
    explicit FinalVideoPage(const PageArgs& args) : CataloguePage(args) {}
    ~FinalVideoPage() override;

    static const IllustrationAssets kAssets;
    static constexpr const char* VIDEO = "assets/movieclips/videofinal.mp4";
    static constexpr int STOP_FRAME = 75;
    static constexpr double UNLOCK_DELAY = 4;

    PageVideo video;  // videoPlaneAvailable, svid, ns
    rt::MovieClipPtr anime;

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

private:
    void onAvail();
    void initVideo();
    void fin_video();
    void stopVideo();
    void releaseAnimation();
    void animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);

    orv::LoaderPtr loader_;
    bool unlockPending_ = false;
    rt::Lifetime lifetime_;
    const int unlockTarget_ = 0;  // names the unlock delay apart from the video's calls
};

}  // namespace pages
