#include "orv/SelectionBinary.h"

#include "orv/Content.h"
#include "orv/GeomUtils.h"
#include "orv/Page.h"
#include "orv/PageCommonAssets.h"
#include "orv/Path.h"
#include "orv/SoundControl.h"
#include "orv/Style.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/tween/Tweener.h"

namespace orv {

namespace {

constexpr double kBandTop = 100 - SelectionBinary::HEIGHT_PERCENT;  // percent of the page height
constexpr double kTextWidth = 42, kTextHeight = 25;
constexpr double kLeftTextMargin = 5, kRightTextMargin = 53;

}  // namespace

SelectionBinary::SelectionBinary(Page& page, const std::array<std::string, 2>& texts,
                                 std::array<int, 2> defaultPageNum, SoundControl* soundcontrol, double yDesp,
                                 bool addCenefa, double yDespText, bool whiteCenefa, bool blackBackground)
    : page(page), defaultPageNum(defaultPageNum), soundcontrol(soundcontrol) {
    const double textTop = kBandTop + yDesp + yDespText;
    leftText_ = makeText(texts[LEFT], kLeftTextMargin, textTop);
    rightText_ = makeText(texts[RIGHT], kRightTextMargin, textTop);
    leftSensor_ = makeSensor(leftCover_, LEFT, blackBackground);
    rightSensor_ = makeSensor(rightCover_, RIGHT, blackBackground);

    // Hits on the ornament fall through to the sensors beneath it.
    container->setMouseEnabled(false);
    container->addChild(leftText_);
    container->addChild(rightText_);
    container->addChild(leftSensor_);
    container->addChild(rightSensor_);

    if (addCenefa) {
        cenefa_ = rt::make<rt::Bitmap>(
            whiteCenefa ? PageCommonAssets::SelectionBinaryDecorationWhite : PageCommonAssets::SelectionBinaryDecoration,
            true);
        cenefa_->setPosition(0, page.pageHeight * (kBandTop + yDesp) / 100);
        // Keeps its proportions on screen inside the squeezed book area.
        GeomUtils::seNewDimension(cenefa_.get(), page.pageWidth, 0, page.appContainerScaleX);
        container->addChild(cenefa_);
    }

    leftSensor_->addEventListener(rt::EventType::TOUCH_TAP, [this](rt::Event&) { choose(LEFT); });
    rightSensor_->addEventListener(rt::EventType::TOUCH_TAP, [this](rt::Event&) { choose(RIGHT); });
}

SelectionBinary::~SelectionBinary() {
    // The page may keep the container a little longer than the widget lives.
    leftSensor_->removeAllEventListeners();
    rightSensor_->removeAllEventListeners();
    container->removeFromParent();
}

rt::TextFieldPtr SelectionBinary::makeText(const std::string& text, double leftMargin, double topMargin) const {
    const double W = page.pageWidth, H = page.pageHeight, s = page.appContainerScaleX;
    auto field = page.bookContent && page.bookContent->cssStyle
                     ? Style::getTextFieldFormated(text, leftMargin, topMargin, kTextWidth, kTextHeight, W, H,
                                                   page.bookContent->cssStyle, s)
                     : Style::getTextFieldFormated(text, leftMargin, topMargin, kTextWidth, kTextHeight, W, H,
                                                   rt::StyleSheet{}, s);
    page.keepClearOfFrame(*field);
    return field;
}

rt::SpritePtr SelectionBinary::makeSensor(rt::BitmapPtr& cover, Side side, bool blackBackground) {
    const double W = page.pageWidth, H = page.pageHeight;
    const double wide = W / page.appContainerScaleX;
    cover = rt::make<rt::Bitmap>(blackBackground ? PageCommonAssets::BackC512LR : PageCommonAssets::BackA512LR, true);
    cover->setWidth(wide);
    cover->setHeight(H);
    cover->setPosition(-(wide - W) / 2, 0);  // spans the whole screen, like the page's background

    // The clip is drawn in the page's own coordinates, so it follows the squeeze of the
    // book area and any turn of the stage.
    const double left = side == LEFT ? 0 : W / 2, right = side == LEFT ? W / 2 : W, top = kBandTop / 100 * H;
    auto clip = rt::make<rt::Shape>();
    clip->graphics().beginFill(0x000000);
    clip->graphics().drawPolygon({{left, top}, {right, top}, {right, H}, {left, H}});
    clip->graphics().endFill();
    GeomUtils::applyMask(cover.get(), nullptr, clip);
    cover->setAlpha(0);
    if (rt::isAndroid()) cover->setCacheAsBitmap(true);

    auto sensor = rt::make<rt::Sprite>();
    sensor->setName(side == LEFT ? "leftSensor" : "rightSensor");
    sensor->addChild(cover);
    return sensor;
}

void SelectionBinary::choose(Side side) {
    const int chosen = defaultPageNum[side];
    if (chosen == page.defaultPageNum) return;
    page.defaultPageNum = chosen;
    if (soundcontrol) soundcontrol->loadSoundAndPlay(SELECTION_SOUND, SoundControl::CHANNEL_EXTRASOUNDS1, true);
    if (page.pathInfo) page.pathInfo->updateNextPage(page);
    // The chosen option stays readable; the other goes under the page background.
    fadeCover(leftCover_, side == LEFT ? 0 : 1, FADE_SECONDS);
    fadeCover(rightCover_, side == RIGHT ? 0 : 1, FADE_SECONDS);
}

void SelectionBinary::unselectAll() {
    page.defaultPageNum = -1;
    fadeCover(leftCover_, 0, FADE_SECONDS);
    fadeCover(rightCover_, 0, FADE_SECONDS);
}

void SelectionBinary::selectWhenPage(unsigned pageNum) {
    const int num = static_cast<int>(pageNum);
    if (num == defaultPageNum[LEFT]) {
        fadeCover(leftCover_, 0, 0);
        page.defaultPageNum = defaultPageNum[LEFT];
    } else if (num == defaultPageNum[RIGHT]) {
        fadeCover(rightCover_, 0, 0);
        page.defaultPageNum = defaultPageNum[RIGHT];
    } else {
        page.defaultPageNum = -1;
    }
}

void SelectionBinary::fadeCover(const rt::BitmapPtr& cover, double alpha, double seconds) {
    // A new choice takes over from a fade still running, as a new tween of the same
    // property would.
    rt::tweens().killTweensOf(cover.get());
    rt::tweenTo(cover, seconds, {rt::prop::alpha(cover, alpha)});
}

}  // namespace orv
