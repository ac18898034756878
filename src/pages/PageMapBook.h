#pragma once
// The story map: the landscape screen shown while the device lies on its side. One long
// strip scrolls under the finger with a marker for every page and a stroke for every
// edge of the story graph; only the pages reached and the strokes between them show.
// A menu column (logo, languages, share, info), the Start button beside the first
// marker, a progress label and the credits animation complete it. Everything speaks to
// the shell through `eventsMap`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv/EventData.h"
#include "orv/Loader.h"
#include "orv/PathLine.h"
#include "orv/PathNode.h"
#include "runtime/clip/MovieClip.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/tween/Lifetime.h"
#include "runtime/tween/Tweener.h"

namespace orv {
class Content;
class Device;
class Path;
class Status;
}  // namespace orv

namespace pages {

struct PageClass;

class PageMapBook {
public:
    // Percentages of DX (horizontal) and DY (vertical).
    static constexpr unsigned MAPMARGINLEFT = 40;
    static constexpr unsigned MAPMARGINRIGHT = 25;
    static constexpr unsigned MAPMARGINTOP = 8;
    static constexpr unsigned MAPMARGINBOTTOM = 28;
    static constexpr unsigned MAPLINEWIDTH = 4;
    static constexpr unsigned MAPPOINTRADIO = 3;
    static constexpr unsigned MAPWIDTHSCALE = 6;
    static constexpr unsigned MENUWIDTH = 25;
    static constexpr unsigned MAPPROGRESSFONTSIZE = 9;
    // The map's lettering is drawn in the book's title face.
    static constexpr const char* MAPPROGRESSFONTNAME = "BirchStd";
    static constexpr const char* MAPPROGRESSFONTFACE = "Bebas Neue";
    static constexpr unsigned MAPPROGRESSMARGINBOTTOM = 5;
    static constexpr unsigned MAPMENUICONSPACING = 5;
    static constexpr unsigned MAPMENUICONDEFAULTWIDTH = 40;
    static constexpr std::uint32_t MAPPROGRESSCOLOR = 0xF2E6CC;
    static constexpr const char* CREDITS_ANIMATION = "assets/movieclips/Creditos";
    static constexpr double CREDITS_FRAME_WIDTH = 2200;
    static constexpr double CREDITS_FRAME_HEIGHT = 1239;

    PageMapBook(rt::Stage* stage, orv::Device* device, orv::Status* status, orv::Content* bookContent,
                rt::Sprite* mapContainer, orv::Path* pathInfo, const std::vector<const PageClass*>& pageClasses,
                const std::vector<rt::BitmapPtr>* thumbPages, unsigned pageWidth, unsigned pageHeight,
                orv::EventsCallback eventsMap);
    ~PageMapBook();
    PageMapBook(const PageMapBook&) = delete;
    PageMapBook& operator=(const PageMapBook&) = delete;

    unsigned DX = 0, DY = 0;
    unsigned mapwidth = 0, mapheight = 0;
    unsigned menuWidth = 0;
    double offset = 0;
    double MaxXNode = 0;
    std::vector<std::unique_ptr<orv::PathNode>> nodes;
    std::vector<std::unique_ptr<orv::PathLine>> lines;
    orv::PathNode* lastNodeSelected = nullptr;
    rt::TextFormat textStyle;
    rt::SpritePtr mapPathContainer, mapPathBackground, mapPathLinesContainer, mapPathNodesContainer;
    rt::SpritePtr mapMenuContainer, mapTopContainer;
    rt::SpritePtr btnLogo, btnSpanish, btnEnglish, btnShare, btnInfo, btnStart;
    rt::TextFieldPtr textoStart, progressInfo;
    double appContainerScaleX = 1;
    orv::LoaderPtr loaderCredits;
    rt::MovieClipPtr animeCredits;
    double credits_offset = 0;
    double animationW = 0, animationH = 0;

    void updateVisiblePath();
    orv::PathNode* getNodeByPageNum(int pageNum) const;
    void nodeSelect(int pageNum);
    void calculateMaxXNode();
    void show(bool visible);
    void touchEventsModeMap(bool activar = true);

    void setOnOff(const std::string& btnName, bool on);
    void setProgressPercent(unsigned percent);
    void showCredits();
    void closeCredits();

    // For the robot and the tests.
    bool touchesOn() const { return touchesOn_; }
    bool creditsShown() const { return animeCredits != nullptr; }

private:
    void makeBackground();
    void paintAllNode();
    void paintAllLines();
    void makeStartButton(unsigned x, unsigned y);
    void makeMenu();
    void makeProgress();
    void refreshStartCaption();
    rt::BitmapPtr icon(const rt::BitmapDataPtr& picture, double x, double y, double w, double h) const;
    void setFlag(rt::Sprite& button, const rt::BitmapDataPtr& picture, double x);
    void menuTap(rt::Sprite& button);
    void nodeEvent(const std::string& event, orv::PathNode& node);

    void moveStrip(double x, double seconds, rt::TweenOptions opts);
    void initiateDrag(double touchY);
    void performDrag(double touchY);
    void terminateDrag();

    void creditsLoaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& loader);
    void creditsDragStart(double touchX);
    void creditsDragTo(double touchX);
    void creditsDragEnd();

    rt::Stage* stage_;
    orv::Device* device_;
    orv::Status* status_;
    orv::Content* bookContent_;
    rt::Sprite* mapContainer_;
    orv::Path* pathInfo_;
    std::vector<const PageClass*> pageClasses_;
    const std::vector<rt::BitmapPtr>* thumbPages_;
    orv::EventsCallback eventsMap_;

    bool touchesOn_ = false;
    rt::ListenerId stripDownListener_ = 0, stripMoveListener_ = 0, stageUpListener_ = 0;
    struct MenuButton {
        rt::Sprite* button;
        rt::ListenerId listener = 0;
    };
    std::vector<MenuButton> menuButtons_;
    rt::ListenerId creditsMoveListener_ = 0, creditsUpListener_ = 0;
    rt::Lifetime lifetime_;
};

}  // namespace pages
