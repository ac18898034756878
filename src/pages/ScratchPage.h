#pragma once
// A picture covered by a front picture that the finger scratches away, with a
// scratching sound while it moves. Scratches stay while the page stays loaded, also
// across leaving and coming back; only unloading makes the front picture whole again.
#include <memory>

#include "orv/Loader.h"
#include "pages/CataloguePage.h"
#include "pages/ScratchMask.h"
#include "runtime/display/Bitmap.h"

namespace pages {

// The two pictures of a scratch page, and whether leaving it stops the sound.
struct ScratchPictures {
    int pageNum;
    const char* underneath;
    const char* front;
    bool stopsSoundWhenStopping;
};

// Throws std::out_of_range for a page that is not a scratch page.
const ScratchPictures& scratchPictures(int pageNum);

class ScratchPage : public CataloguePage {
public:
    static constexpr const char* RASCAR_SOUND = "assets/sounds/rascar.mp3";
    static constexpr unsigned RASCAR_CHANNEL = 7;

    explicit ScratchPage(const PageArgs& args) : CataloguePage(args) {}
    ~ScratchPage() override;

    rt::BitmapPtr snapshot;       // the picture underneath
    rt::BitmapPtr snapshotfront;  // the front picture, masked
    double lineSize = 0;
    bool doDraw = false;
    std::unique_ptr<ScratchMask> mask;  // set once the front picture has arrived

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;
    // The front picture is fetched when the one underneath arrives, a frame later.
    std::vector<std::string> picturesAtLoad(const std::string&) const override {
        return {scratchPictures(pageNum).underneath, scratchPictures(pageNum).front};
    }

private:
    void snapshot_loaded(const rt::DisplayObjectPtr& content);
    void snapshot_loaded_front(const rt::DisplayObjectPtr& content);
    void initEraser();
    void startDrawing(const rt::TouchEvent& e);
    void stopDrawing();
    void maskMove(const rt::TouchEvent& e);
    void reset();
    void disarm();
    void fetch(const char* path, void (ScratchPage::*arrived)(const rt::DisplayObjectPtr&));
    rt::Point inMask(double stageX, double stageY) const;

    orv::LoaderPtr snapshotLoader_, frontLoader_;
    rt::ListenerId downListener_ = 0, moveListener_ = 0, upListener_ = 0;
};

}  // namespace pages
