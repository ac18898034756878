#pragma once
// The page-turning sheet: two touch strips at the screen's edges, the curled back of
// the turning page, the clip of the page being revealed, the shadow along the fold,
// and the automatic movements that finish (pass) or undo (return) a turn. All of its
// geometry is in screen pixels; the page turns about its left edge.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/host/Json.h"
#include "runtime/tween/Lifetime.h"

namespace orv {

class Page;

class Pager {
public:
    using Callback = std::function<void(const std::string& event)>;

    Pager(rt::Stage* stage, rt::Sprite* pagerContainer, rt::Sprite* bookContainer, int DX, int DY,
          double sensorPagerWidth, rt::BitmapPtr bmContra, Callback eventsCallback);
    ~Pager();
    Pager(const Pager&) = delete;
    Pager& operator=(const Pager&) = delete;

    const int DX;
    const int DY;
    rt::BitmapPtr bmContra;
    rt::Stage* stage;
    rt::Sprite* pagerContainer;
    rt::Sprite* bookContainer;
    Page* page1 = nullptr;
    Page* page2 = nullptr;
    Callback eventsCallback;
    rt::SpritePtr sensorPager;
    rt::SpritePtr sensorPagerGoBack;
    double sensorPagerWidth;
    rt::ShapePtr line;
    double linewidth = 256;
    bool onPaging = false;
    bool onBackPaging = false;
    static constexpr double MAXPASSTIME = 0.5;
    static constexpr double kFingerStripPercent = 1;  // of the screen height
    bool enabledSensorPages = false;
    bool messageModeOn = false;
    std::array<rt::Point, 6> rP{};
    rt::Point sheetPos;
    std::vector<double> pagerPercentDimension{0, 0, 0, 0};

    void setPages(Page* page1, Page* page2);
    bool sheetMoveTo(double x, double y);
    void sheetPass();
    void sheetReturn(double returnTime = -1, bool forced = false, std::function<void()> actionOnComplete = nullptr,
                     bool fastEase = false, double delaytime = 0);
    // Lifts the corner from where it is to `lifted`, holds it there and lets it fall back to
    // rest, where the sheet stops moving and onComplete runs. No turn starts or is reported.
    void sheetHint(rt::Point lifted, double framesUp, double framesHeld, double framesDown,
                   std::function<void()> onComplete);
    // Cuts a hint short: with `rest` the corner goes back and the sheet stops moving; without,
    // the corner stays where it is for a finger to take (onComplete never runs).
    void sheetHintEnd(bool rest);

    bool sheetOnMovement() const { return _sheetOnMovement; }
    void setSheetOnMovement(bool v);

    void updateSensorSize(const std::vector<double>& d, double alpha = 0);
    void changeSensorSize(unsigned sensor = 0, double Percent_DY = -1, double Percent_y = -1, double alpha = 0);
    void upEvents(bool up = true);
    void enableSensorPages(bool enable);
    // Whether strip 0 (forward) or 1 (back) is one a finger can find: a page that wants
    // no strip sizes it to a sliver of a percent.
    bool stripTakesFinger(unsigned sensor) const;
    void freezePages(bool freeze);

    // The sheet's part of the robot's `state` line.
    void describeState(rt::Json& out) const;

private:
    void buildLine();
    void updatePoints(double x, double y, double alpha, double f);
    void updateMasks();
    void updateSheet(double alpha);
    void activatePaging(bool v);
    void report(const char* event);
    void animateSheetTo(rt::Point target, double frames, bool linear, double delayFrames,
                        std::function<void()> onComplete);

    bool _sheetOnMovement = false;
    rt::ListenerId sensorListener_ = 0;
    rt::ListenerId backSensorListener_ = 0;
    std::vector<rt::Point> polygon_;  // reused for each clip
    rt::Lifetime lifetime_;
};

}  // namespace orv
