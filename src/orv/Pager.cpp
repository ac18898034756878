/*
 * Folds a page whose lower right corner is pulled across the screen, and moves that corner
 * directly or by tween. sheetMoveTo finds the fold, then calls updatePoints, which fills rP,
 * before updateMasks and updateSheet, which read it. Passes, returns and hints all copy rP[0] into
 * sheetPos and animate that one point, redrawing through sheetMoveTo. Progress and touches on the
 * strips go out as event names through report.
 */
#include "orv/Pager.h"

#include <algorithm>
#include <cmath>

#include "orv/GeomUtils.h"
#include "orv/Page.h"
#include "runtime/tween/Tweener.h"

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979323846;

double distance(rt::Point a, rt::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A fold at the very edge puts a corner at infinity; keep clip polygons drawable.
rt::Point drawable(rt::Point p) {
    static constexpr double kFar = 1e7;
    auto clamp = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kFar, kFar); };
    return {clamp(p.x), clamp(p.y)};
}

}  // namespace

Pager::Pager(rt::Stage* stage, rt::Sprite* pagerContainer, rt::Sprite* bookContainer, int DX, int DY,
             double sensorPagerWidth, rt::BitmapPtr bmContra, Callback eventsCallback)
    : DX(DX), DY(DY), bmContra(std::move(bmContra)), stage(stage), pagerContainer(pagerContainer),
      bookContainer(bookContainer), eventsCallback(std::move(eventsCallback)), sensorPagerWidth(sensorPagerWidth) {
    if (!this->bmContra) this->bmContra = std::make_shared<rt::Bitmap>();
    this->bmContra->setSmoothing(true);
    this->bmContra->setWidth(DX);
    this->bmContra->setHeight(DY);
    // The line must exist before the first setSheetOnMovement, which uses it unchecked and already
    // reports SHEETMOVING_COMPLETE from inside the constructor.
    buildLine();
    setSheetOnMovement(false);
    pagerContainer->addChild(this->bmContra);
    pagerContainer->addChild(line);
    // Zeros differ from the -1 passed next, so changeSensorSize does not return early and both
    // strips get built.
    pagerPercentDimension = {0, 0, 0, 0};
    changeSensorSize(0, -1, -1, 0);
    changeSensorSize(1, -1, -1, 0);
}

Pager::~Pager() {
    // The tween writes into sheetPos, and the strips can outlive this object inside
    // pagerContainer, so both must let go of it.
    rt::tweens().killTweensOf(&sheetPos);
    upEvents(false);
}

void Pager::buildLine() {
    line = std::make_shared<rt::Shape>();
    const double length = DY * 1.4142135623730951;
    auto& g = line->graphics();
    g.beginGradientFill(rt::GradientType::Linear,
                        {{0xBBAAAA, 0, 0}, {0x353535, 1, 130}, {0x998888, 0, 255}},
                        rt::Matrix::gradientBox(length, linewidth, kPi / 2));
    g.drawRect(0, 0, length, linewidth);
    g.endFill();
    line->setBlendMode(rt::BlendMode::Darken);
}

// A null argument leaves that slot as it was. Page 1 takes index 0 first, so page 2 lands directly
// above it.
void Pager::setPages(Page* p1, Page* p2) {
    if (p1) {
        page1 = p1;
        if (p1->container && bookContainer) bookContainer->setChildIndex(p1->container.get(), 0);
        p1->setVisible(true);
    }
    if (p2) {
        page2 = p2;
        if (p2->container && bookContainer) bookContainer->setChildIndex(p2->container.get(), 1);
        p2->setVisible(true);
    }
}

// The fold meets the bottom edge equally far from the corner's resting place and its new one: with
// DX 800, DY 600 and the corner at 400, 400 that is x = 550, 250 pixels from both. On false the
// sheet stays as last drawn.
bool Pager::sheetMoveTo(double x, double y) {
    const double fx = (x * x + (y - DY) * (y - DY) - double(DX) * DX) / (2 * (x - DX));
    double alpha = std::atan((DY - y) / (fx - x));
    // The fold's lower end can lie left of the corner: at 600, 200 fx is 300, and -53 degrees
    // becomes 127.
    if (alpha < 0) alpha += kPi;
    const double f = (DY - y) / std::tan(alpha) + x;
    // A corner exactly on the bottom edge makes f 0 / 0, which is why the automatic moves stop 0.1
    // short of it. A negative f would put the fold beyond the left edge the page turns about.
    if (std::isnan(f) || f < 0) return false;
    updatePoints(x, y, alpha, f);
    updateMasks();
    updateSheet(alpha);
    return true;
}

void Pager::updatePoints(double x, double y, double alpha, double f) {
    rP[0] = {x, y};
    rP[1] = {f, double(DY)};
    rP[2] = {double(DX), double(DY)};
    const double r = y - (DX - x) * std::tan(kPi / 2 - alpha);
    rP[3] = {double(DX), r < 0 ? 0.0 : r};
    // The fold leaves through the right edge and the curl is a triangle: a corner at 400, 400 on
    // 800 x 600 gives r = 100.
    if (r > 0) {
        rP[4] = rP[3];
        rP[5] = rP[3];
    } else {
        // The fold leaves through the top. t is where the lifted right edge crosses it, and rP[4]
        // is equally far from that edge and the unlifted one: a corner at 400, 500 gives t = 667
        // and rP[4].x = 737.5.
        const double t = y * std::tan(alpha) + x;
        rP[4] = {(DX + t * std::cos(alpha)) / (1 + std::cos(alpha)), 0};
        rP[5] = {t, 0};
    }
}

void Pager::updateMasks() {
    auto clipTo = [this](rt::DisplayObject* obj, std::initializer_list<int> corners) {
        polygon_.clear();
        for (int i : corners) polygon_.push_back(drawable(rP[i]));
        GeomUtils::applyMask(obj, &polygon_);
    };
    clipTo(bmContra.get(), {0, 1, 4, 5});
    if (page2 && page2->container) clipTo(page2->container.get(), {1, 2, 3, 4});
    clipTo(line.get(), {0, 1, 2, 3, 5});
}

void Pager::updateSheet(double alpha) {
    const double x = rP[0].x, y = rP[0].y;
    GeomUtils::rotateAround(bmContra.get(), 0, DY, alpha, x, y - DY);
    const double theta = std::atan2(rP[4].y - rP[1].y, rP[4].x - rP[1].x);
    GeomUtils::rotateAround(line.get(), 0, linewidth / 2, theta, rP[1].x, DY - linewidth / 2);
}

void Pager::setSheetOnMovement(bool v) {
    _sheetOnMovement = v;
    activatePaging(v);
}

void Pager::activatePaging(bool v) {
    line->setY(-DY);
    bmContra->setVisible(v);
    if (page2) page2->setVisible(v);
    line->setVisible(v);
    report(v ? "SHEETMOVING_INIT" : "SHEETMOVING_COMPLETE");
}

// Duration and delay are in frames. A step that sheetMoveTo refuses draws nothing and leaves rP[0]
// at the last accepted corner.
void Pager::animateSheetTo(rt::Point target, double frames, bool linear, double delayFrames,
                           std::function<void()> onComplete) {
    rt::TweenOptions opts;
    opts.useFrames = true;
    opts.ease = linear ? rt::Ease::Linear : rt::Ease::SineOut;
    opts.delay = delayFrames;
    opts.onUpdate = [this] { sheetMoveTo(sheetPos.x, sheetPos.y); };
    opts.onComplete = std::move(onComplete);
    rt::tweens().to(&sheetPos, lifetime_.token(), frames,
                    {rt::prop::value(&sheetPos.x, target.x), rt::prop::value(&sheetPos.y, target.y)}, std::move(opts));
}

void Pager::sheetPass() {
    if (onPaging || !page2) return;
    onPaging = true;
    sheetPos = rP[0];
    const bool dead = page2->isFail;
    const rt::Point target = dead ? rt::Point{-DX / 6.0, DY / 2.0} : rt::Point{-DX + 0.1, DY - 0.1};
    const rt::Point end = dead ? target : rt::Point{double(-DX), double(DY)};
    // A full turn covers 2 * DX in MAXPASSTIME: with DX 800, a remaining 1200 pixels take 0.375 s,
    // or 11.25 frames at 30 per second.
    const double seconds = MAXPASSTIME * distance(sheetPos, end) / (2.0 * DX);
    report("SHEETPASS_INIT");
    const double fps = stage ? stage->frameRate() : 30;
    animateSheetTo(target, seconds * fps, false, 0, [this, dead] {
        // The sheet stays in view and onPaging stays set, so a further pass returns at once, as
        // does a return that is not forced.
        if (dead) {
            report("SHEETPASS_DEAD_COMPLETE");
            return;
        }
        // SHEETMOVING_COMPLETE goes out while onPaging is still set; by SHEETPASS_COMPLETE it is
        // cleared and a new pass can start.
        setSheetOnMovement(false);
        onPaging = false;
        report("SHEETPASS_COMPLETE");
    });
}

// returnTime is in seconds, but delaytime is in frames. During a pass an unforced call is ignored,
// while a forced one takes over and shows the sheet again.
void Pager::sheetReturn(double returnTime, bool forced, std::function<void()> actionOnComplete, bool fastEase,
                        double delaytime) {
    if (forced) {
        onPaging = false;
        setSheetOnMovement(true);
    }
    if (onPaging) return;
    sheetPos = rP[0];
    report("SHEETRETURN_INIT");
    // Twice the time per pixel of a pass: with DX 800, 400 pixels take 0.25 s, 7.5 frames at 30
    // per second, or 3.75 with fastEase.
    if (returnTime < 0) returnTime = MAXPASSTIME * distance(sheetPos, {double(DX), double(DY)}) / DX;
    // A pass cut short here never reports its completion.
    rt::tweens().killTweensOf(&sheetPos);
    const double fps = stage ? stage->frameRate() : 30;
    const double frames = returnTime * fps * (fastEase ? 0.5 : 1.0);
    animateSheetTo({DX - 0.1, DY - 0.1}, frames, fastEase, delaytime, [this, action = std::move(actionOnComplete)] {
        if (action) action();
        setSheetOnMovement(false);
        onPaging = false;
        report("SHEETRETURN_COMPLETE");
    });
}

void Pager::sheetHint(rt::Point lifted, double framesUp, double framesHeld, double framesDown,
                      std::function<void()> onComplete) {
    sheetPos = rP[0];
    animateSheetTo(lifted, framesUp, false, 0, [this, framesHeld, framesDown, done = std::move(onComplete)] {
        animateSheetTo({DX - 0.1, DY - 0.1}, framesDown, false, framesHeld, [this, done] {
            setSheetOnMovement(false);
            if (done) done();
        });
    });
}

void Pager::sheetHintEnd(bool rest) {
    // Passes and returns animate the same sheetPos, so this stops them as well and leaves onPaging
    // as it is.
    rt::tweens().killTweensOf(&sheetPos);
    if (!rest) return;
    sheetMoveTo(DX - 0.1, DY - 0.1);
    setSheetOnMovement(false);
}

void Pager::updateSensorSize(const std::vector<double>& d, double alpha) {
    if (d.size() < 4) return;
    changeSensorSize(0, d[0], d[1], alpha);
    changeSensorSize(1, d[2], d[3], alpha);
}

bool Pager::stripTakesFinger(unsigned sensor) const {
    if (sensor > 1 || !enabledSensorPages) return false;
    const double percent = pagerPercentDimension[2 * sensor];
    // Zero or less means full height to changeSensorSize, so such a strip counts too.
    return percent <= 0 || percent >= kFingerStripPercent;
}

// Replaces the strip when its height or top changes; alpha is not compared. With DY 600, 25 and 50
// give a strip 150 high from y = 300, and a height of 0 or less gives all of DY.
void Pager::changeSensorSize(unsigned sensor, double Percent_DY, double Percent_y, double alpha) {
    if (sensor > 1) return;
    if (pagerPercentDimension[2 * sensor] == Percent_DY && pagerPercentDimension[2 * sensor + 1] == Percent_y) return;
    upEvents(false);
    const int h = Percent_DY > 0 ? static_cast<int>(Percent_DY * DY / 100) : DY;
    const double y0 = Percent_y >= 0 ? Percent_y * DY / 100 : 0;
    pagerPercentDimension[2 * sensor] = Percent_DY;
    pagerPercentDimension[2 * sensor + 1] = Percent_y;

    rt::SpritePtr& strip = sensor == 0 ? sensorPager : sensorPagerGoBack;
    if (strip) strip->removeFromParent();
    strip = std::make_shared<rt::Sprite>();
    const double width = sensorPagerWidth * DX / 100;
    strip->graphics().beginFill(0x000000, 1);
    strip->graphics().drawRect(0, 0, width, h);
    strip->graphics().endFill();
    strip->setPosition(sensor == 0 ? DX - width : 0, y0);
    strip->setAlpha(alpha);
    strip->setDoubleClickEnabled(false);
    strip->setName(sensor == 0 ? "sensorPager" : "sensorPagerGoBack");
    pagerContainer->addChild(strip);
    // The listener ids belonged to the strip just replaced.
    if (sensor == 0) sensorListener_ = 0; else backSensorListener_ = 0;
    upEvents(true);
}

// A nonzero id marks a strip that already listens, so repeated calls add no second listener.
// messageModeOn only blocks attaching; listeners already on stay until a call with false.
void Pager::upEvents(bool up) {
    auto attach = [this](rt::SpritePtr& strip, rt::ListenerId& id, const char* event) {
        if (!strip || id) return;
        id = strip->addEventListener(rt::EventType::TOUCH_DOWN, [this, event](rt::Event&) { report(event); });
    };
    auto detach = [](rt::SpritePtr& strip, rt::ListenerId& id) {
        if (strip && id) strip->removeEventListener(id);
        id = 0;
    };
    if (up && !messageModeOn) {
        attach(sensorPager, sensorListener_, "SHEETSENSOR_TOUCH");
        attach(sensorPagerGoBack, backSensorListener_, "SHEETSENSOR_TOUCH_BACK");
    } else if (!up) {
        detach(sensorPager, sensorListener_);
        detach(sensorPagerGoBack, backSensorListener_);
    }
}

void Pager::enableSensorPages(bool enable) {
    enabledSensorPages = enable;
    if (sensorPager) sensorPager->setVisible(enable);
    if (sensorPagerGoBack) sensorPagerGoBack->setVisible(enable);
    upEvents(enable);
}

void Pager::freezePages(bool freeze) {
    if (page1) page1->freezeBookContainerOverPager(freeze);
    if (page2) page2->freezeBookContainerOverPager(freeze, false);
}

void Pager::report(const char* event) {
    if (eventsCallback) eventsCallback(event);
}

void Pager::describeState(rt::Json& out) const {
    rt::Json sheet;
    sheet["onMovement"] = _sheetOnMovement;
    sheet["onPaging"] = onPaging;
    sheet["onBackPaging"] = onBackPaging;
    sheet["enabledSensorPages"] = enabledSensorPages;
    sheet["messageModeOn"] = messageModeOn;
    sheet["page1"] = page1 ? page1->pageNum : -1;
    sheet["page2"] = page2 ? page2->pageNum : -1;
    rt::Json points = rt::Json::array();
    // Rounded so the line is stable across libm implementations.
    auto round3 = [](double v) { return std::isfinite(v) ? std::round(v * 1000) / 1000 : v; };
    for (const auto& p : rP) points.push_back({round3(p.x), round3(p.y)});
    sheet["rP"] = points;
    sheet["pagerPercentDimension"] = pagerPercentDimension;
    out["sheet"] = sheet;
}

}  // namespace orv
