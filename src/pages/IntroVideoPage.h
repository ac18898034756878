#pragma once
// The intro page: on the very first reading it plays the intro video with the book
// hidden, then reveals the book; afterwards it reveals it at once. Its picture is a
// snapshot, then an animation fetched once per load.
#include "orv/Loader.h"
#include "pages/CataloguePage.h"
#include "pages/IllustrationAssets.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/tween/Lifetime.h"
#include "pages/PageVideo.h"

namespace pages {

class IntroVideoPage : public CataloguePage {
public:
    explicit IntroVideoPage(const PageArgs& args) : CataloguePage(args) {}
    ~IntroVideoPage() override;

    static const IllustrationAssets kAssets;
    static constexpr const char* VIDEO = "assets/movieclips/videoinicial.mp4";

    PageVideo video;  // videoPlaneAvailable, svid, ns
    rt::DisplayObjectPtr snapshot;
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
    void snapshot_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    void animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    void showLayers(bool show);
    void sendContentEvent(const char* msg);

    bool videoUnderWay_ = false;  // from arming the report until the video has ended
    orv::LoaderPtr snapshotLoader_, loader_;
    double snapshotX_ = 0, snapshotY_ = 0;
    rt::Lifetime lifetime_;
};

}  // namespace pages
