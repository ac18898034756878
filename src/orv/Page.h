#pragma once
// The base of every story page: its place in the container tree, its layers, the
// shared services the shell hands it, the flags the shell and the sheet read, and the
// common steps of loading, playing, freezing under the sheet and unloading.
#include <memory>
#include <string>
#include <vector>

#include "orv/AssetNeeds.h"
#include "orv/EventData.h"
#include "orv/Loader.h"
#include "runtime/host/Json.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace orv {

class SoundControl;
class SoundPlanning;
class Path;
class Content;
class Status;
class Message;
class Pager;
class Device;
class SelectionBinary;

class Page {
public:
    static bool debug;  // adds the page number on every page when on

    // A page width of 0 makes a probe: nothing is built, only the page number, the flags
    // of the derived constructor (isFail) and declareAssets are meaningful.
    Page(rt::Sprite* appContainer, rt::Sprite* bookContainer, rt::Sprite* bookContainerOverPager,
         unsigned pageWidth, unsigned pageHeight, int pageNum,
         std::vector<rt::Sprite*> layersContainer = {});
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    SoundControl* soundControl = nullptr;
    SoundPlanning* soundPlannig = nullptr;
    std::vector<rt::SpritePtr> layers;
    std::vector<rt::Sprite*> layersContainer;  // empty: every layer under the sheet
    bool playing = false;
    int pageNum = -1;
    bool isFail = false;
    bool isSelection = false;
    int defaultPageNum = -1;
    Pager* pager = nullptr;
    Path* pathInfo = nullptr;
    rt::SpritePtr container;
    rt::SpritePtr containerOverPage;
    rt::BitmapPtr bmFreeze;
    rt::Sprite* bookContainer = nullptr;
    rt::Sprite* bookContainerOverPager = nullptr;
    unsigned pageWidth = 0;
    unsigned pageHeight = 0;
    EventsCallback eventsCallback;
    std::string language = "es";
    Content* bookContent = nullptr;
    Status* status = nullptr;
    double appContainerScaleX = 1;
    rt::Sprite* appContainer = nullptr;
    rt::Stage* stage = nullptr;
    SelectionBinary* selection = nullptr;
    Message* message = nullptr;
    Device* device = nullptr;
    bool hasMovieclipLoaded = false;
    std::vector<double> pagerPercentDimension;

    bool visible() const { return _visible; }
    void setVisible(bool v);

    virtual void load();
    virtual void unload();
    virtual void playPage(bool play, bool rewind = false);
    // What a page family shows of itself in the robot's state line (the current page's
    // lands under "page"); nothing by default.
    virtual void describeState(rt::Json& /*out*/) const {}
    // Adds what the page needs from the book (clips and their children, pictures, sounds,
    // videos, paragraphs, sentences). Works on a probe: nothing needs to be loaded.
    virtual void declareAssets(AssetNeeds& /*needs*/) const {}
    // The pictures the page's load fetches for a reader of `language`, so that they can
    // be decoded before it is loaded. Works on a probe; none by default.
    virtual std::vector<std::string> picturesAtLoad(const std::string& /*language*/) const { return {}; }

    // Ends what the loader holds, stops every sound of the app, then resumes (or pauses)
    // the page's planned soundtrack.
    void killSounds(const LoaderPtr& loader, bool resume = true);
    void removeAnimation(const LoaderPtr& loader, const rt::DisplayObjectPtr& anime);

    // A shared background picked by index alone (0 A, 1 B, 2 C, 3 D; `bmd` is not used),
    // sized to span the whole screen inside the squeezed book area.
    void addBackgroundBookContainer(const rt::BitmapDataPtr& bmd, rt::Sprite* container, unsigned indexOfBack = 0);
    void addFrameBookContainer(const rt::BitmapDataPtr& bmd, rt::Sprite* container);

    // The part of the page the frame's rules and corner ornaments keep out of, in the
    // page's coordinates (the frame spans the whole screen, like the background).
    rt::Rect frameClearArea() const;
    // Pads a text box so its lines stay inside frameClearArea(); the box itself keeps
    // its place and size. `pageSpace` is the box's ancestor whose coordinates are the
    // page's (a layer, an animation's parent); none: the box's parent is.
    void keepClearOfFrame(rt::TextField& field, const rt::DisplayObject* pageSpace = nullptr) const;

    void freezeBookContainerOverPager(bool freeze, bool showContainerOverPageVisibleWhenUnfreeze = true);

private:
    rt::BitmapPtr pageWideBitmap(const rt::BitmapDataPtr& data, const char* name) const;
    bool _visible = false;
};

}  // namespace orv
