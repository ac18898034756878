#pragma once
// A page whose illustration is an animation. While the animation loads the page shows
// its snapshot; every start fetches a fresh copy of the animation and every stop
// releases it, so a visit always begins from the first frame and at most one copy per
// page is held. Members differ in their layout, their fit and, in notifyMovieclip,
// in what their animation does on touch and on given frames.
//
// A missing or damaged snapshot or animation leaves the page with what it has
// (background, text, snapshot): one line names the file and nothing waits for it.
#include <functional>
#include <memory>
#include <string>

#include "orv/Loader.h"
#include "pages/CataloguePage.h"
#include "pages/IllustrationAssets.h"
#include "pages/IllustrationFit.h"
#include "runtime/clip/ClipAhead.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/display/Events.h"
#include "runtime/tween/Timer.h"

namespace pages {

class IllustratedPage : public CataloguePage {
public:
    IllustratedPage(const PageArgs& args, const IllustrationAssets& assets);
    ~IllustratedPage() override;

    // The animation attached now, if any, and the handle of the latest fetch.
    rt::MovieClipPtr anime;
    orv::LoaderPtr loader;
    // The still picture (a Bitmap, or a one-frame clip when fetched as an animation).
    rt::DisplayObjectPtr snapshot;
    orv::LoaderPtr snapshotLoader;
    // The animation decoded while the page waits to be shown, until its first start takes it.
    std::shared_ptr<rt::ClipAhead> animationAhead;
    double snapshotX = 0;
    double snapshotY = 0;

    const IllustrationAssets& assets() const { return assets_; }

    void load() override;
    void declareAssets(orv::AssetNeeds& needs) const override;
    std::vector<std::string> picturesAtLoad(const std::string& language) const override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

    // Since the page was built: start requests, animations asked for, copies attached.
    int starts = 0;
    int fetches = 0;
    int arrivals = 0;

protected:
    enum class Fit { Plain, Wide, Raised };

    // Set by members in their constructor.
    int layerCount = 3;
    int textLayer = 1;   // where the text boxes go
    int frameLayer = 2;  // where the frame goes
    Fit fit = Fit::Plain;
    // Both start requests of a restore fetch; the snapshot's arrival then ends the
    // restore and starts the page over with the sound reset.
    bool restoreOnSnapshot = false;
    // False for pages the shell never restores onto: every start fetches.
    bool restoreRule = true;
    // The layer the animation goes into (the snapshot stays in layer 0).
    int animationLayer = 0;

    // What the page puts in its text layer; the catalogue's text boxes by default.
    virtual void addContent(rt::Sprite& layer) { addTextBoxes(&layer); }
    // Wires the page's reactions into a fresh copy, before it is attached.
    virtual void notifyMovieclip(rt::MovieClip& /*root*/) {}
    // Silences the sounds placed inside the animation: before each fetch, on stopping
    // and on unloading.
    virtual void muteLocalSound() {}
    // The animation of this start will not come: its file is missing or does not decode.
    virtual void animationUnavailable() {}

    // A child of the attached animation by its dotted path; a missing one is named in
    // one line (once) and gives nullptr.
    rt::MovieClipPtr child(const std::string& path) const;
    rt::DisplayObjectPtr object(const std::string& path) const;
    // The frame a child of the attached animation shows; 0 when there is none.
    int frameOf(const std::string& path) const;
    // "stops at N": the clip halts each time it shows frame N.
    static void stopsAt(rt::MovieClip& clip, int frame);
    // A touch listener on a part of the animation; dropped with that copy.
    static rt::ListenerId on(rt::DisplayObject& target, const char* type, std::function<void()> fn);

    rt::Sprite* illustrationLayer() const { return layers.empty() ? nullptr : layers[0].get(); }
    void showSnapshot(bool show);
    // Detaches the animation and releases its load.
    void releaseAnimation();
    // What a member adds to the state line (the frames of the children it drives).
    virtual void describeReactions(rt::Json& /*out*/) const {}
    // Says once, in one line, what is wrong with an asset of this page.
    static void report(const std::string& line);

private:
    void fetchSnapshot();
    void decodeAnimationAhead();
    void fetchAnimation();
    void snapshot_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle);
    void animation_loaded(const rt::MovieClipPtr& clip, const orv::LoaderPtr& handle);
    void revealAnimationWhenReady();
    void revealAnimation();
    void place(rt::DisplayObject& object, const Placement& placement, double w0, double h0) const;

    const IllustrationAssets& assets_;
    // Shows the animation, kept hidden under the snapshot, once its pictures are ready.
    std::unique_ptr<rt::Timer> reveal;
    bool waitingToShow = false;
    bool readyToShow = false;
};

}  // namespace pages
