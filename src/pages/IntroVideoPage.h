#pragma once
// The intro page: on the very first reading it plays the intro video with the book
// hidden, then reveals the book; afterwards it reveals it at once.
#include "pages/CataloguePage.h"
#include "runtime/tween/Lifetime.h"
#include "runtime/video/Video.h"

namespace pages {

class IntroVideoPage : public CataloguePage {
public:
    explicit IntroVideoPage(const PageArgs& args) : CataloguePage(args) {}
    ~IntroVideoPage() override;

    static constexpr const char* VIDEO = "assets/movieclips/videoinicial.mp4";

    bool videoPlaneAvailable = false;
    rt::VideoPlanePtr svid;
    rt::VideoStreamPtr ns;

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;

private:
    void onAvail(bool available);
    void initVideo();
    void fin_video();
    void stopVideo();
    void showLayers(bool show);
    void sendContentEvent(const char* msg);

    bool videoUnderWay_ = false;  // from arming the report until the video has ended
    rt::Lifetime lifetime_;
};

}  // namespace pages
