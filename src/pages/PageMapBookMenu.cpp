// The map's fixed furniture: the menu column, the Start button, the progress label and
// the credits animation.
#include <algorithm>
#include <iostream>

#include "orv/Content.h"
#include "orv/Device.h"
#include "orv/FileUtils.h"
#include "orv/PageUtils.h"
#include "orv/Status.h"
#include "orv/PageCommonAssets.h"
#include "pages/PageMapBook.h"
#include "runtime/files/FileError.h"
#include "runtime/render/Render.h"
#include "runtime/tween/Tweener.h"

namespace pages {

namespace {

using Assets = orv::PageCommonAssets;

rt::SpritePtr namedButton(const char* name) {
    auto button = rt::make<rt::Sprite>();
    button->setName(name);
    return button;
}

// The picture turned left to right, in a new transparent picture of the same size.
rt::BitmapDataPtr mirrored(const rt::BitmapDataPtr& picture) {
    // Nothing to mirror: the same picture, possibly null, goes back to the caller.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return picture;
    auto out = std::make_shared<rt::BitmapData>(picture->width(), picture->height(), true, 0x00000000);
    rt::Bitmap source(picture, true);
    // Maps x to width - x: in a picture 100 wide, 10 lands on 90. Without the shift by the width,
    // the mirrored picture would fall to the left of the target.
    rt::render::drawInto(*out, source, {-1, 0, 0, 1, double(picture->width()), 0});
    return out;
}

}  // namespace

rt::BitmapPtr PageMapBook::icon(const rt::BitmapDataPtr& picture, double x, double y, double w, double h) const {
    auto bitmap = rt::make<rt::Bitmap>(picture, true);
    // Width and height are scaled separately, so the picture is stretched to w x h. The test
    // avoids a division by zero for a missing or empty picture.
    if (picture && picture->width() > 0 && picture->height() > 0) {
        bitmap->setScaleX(w / picture->width());
        bitmap->setScaleY(h / picture->height());
    }
    bitmap->setPosition(x, y);
    return bitmap;
}

void PageMapBook::makeMenu() {
    // s is an icon's side and g half the gap between two icons. With menuWidth 200 they are 80 and
    // 5, so the left icon covers 15 to 95 and the right one 105 to 185, evenly about the middle.
    const double s = MAPMENUICONDEFAULTWIDTH / 100.0 * menuWidth;
    const double g = MAPMENUICONSPACING / 200.0 * menuWidth;
    mapMenuContainer->addChild(icon(Assets::MapBackMenu, 0, 0, menuWidth, DY));
    btnLogo = namedButton("LOGO");
    mapMenuContainer->addChild(btnLogo);
    setOnOff("LOGO", false);
    btnSpanish = namedButton("SPANISH");
    btnEnglish = namedButton("ENGLISH");
    mapMenuContainer->addChild(btnSpanish);
    mapMenuContainer->addChild(btnEnglish);
    btnShare = namedButton("SHARE");
    btnShare->addChild(icon(Assets::MapShare, menuWidth / 2.0 - s - g, 3.0 * DY / 4 + g, s, s));
    mapMenuContainer->addChild(btnShare);
    btnInfo = namedButton("INFO");
    btnInfo->addChild(icon(Assets::MapInfo, menuWidth / 2.0 + g, 3.0 * DY / 4 + g, s, s));
    mapMenuContainer->addChild(btnInfo);
    // Registers the buttons that take taps; touchEventsModeMap() attaches the listeners later. The
    // logo is left out and so gets none. The list holds plain pointers, which the btn members keep
    // alive.
    for (rt::Sprite* button : {btnSpanish.get(), btnEnglish.get(), btnShare.get(), btnInfo.get()})
        menuButtons_.push_back({button});
}

// Stores the state under the button's name and redraws that button alone. Changing the language
// therefore takes two calls, one for each flag; the stored language changes just on the call that
// turns a flag on.
void PageMapBook::setOnOff(const std::string& btnName, bool on) {
    if (status_) status_->setValue(btnName, rt::StoreValue(on));
    const double s = MAPMENUICONDEFAULTWIDTH / 100.0 * menuWidth;
    const double g = MAPMENUICONSPACING / 200.0 * menuWidth;
    const double flagsY = 3.0 * DY / 4 - s - g;
    if (btnName == "LOGO") {
        const double side = 0.9 * menuWidth;
        btnLogo->addChild(icon(Assets::MapLogo, (menuWidth - side) / 2, DY / 4.0 - side / 2, side, side));
    } else if (btnName == "ENGLISH") {
        btnEnglish->removeChildren();
        btnEnglish->addChild(icon(on ? Assets::MapEnglishOn : Assets::MapEnglishOff, menuWidth / 2.0 + g, flagsY, s, s));
        if (on && status_) status_->setValue("language", rt::StoreValue(std::string("en")));
        // Runs for a flag turned off too, so the Start caption is read again after either call.
        refreshStartCaption();
    } else if (btnName == "SPANISH") {
        btnSpanish->removeChildren();
        btnSpanish->addChild(
            icon(on ? Assets::MapSpanishOn : Assets::MapSpanishOff, menuWidth / 2.0 - s - g, flagsY, s, s));
        if (on && status_) status_->setValue("language", rt::StoreValue(std::string("es")));
        refreshStartCaption();
    }
}

void PageMapBook::menuTap(rt::Sprite& button) {
    if (!eventsMap_) return;
    orv::EventData data;
    data.source = &button;
    // The sprite's name doubles as the event name, so renaming a button changes what the shell
    // receives.
    eventsMap_(button.name(), data);
}

// Called from paintAllNode() when it meets the initial page. The button is half the left margin
// wide, ends at the marker's x and is centred on its y: with DX 1000 it is 200 wide and starts at
// x - 200.
void PageMapBook::makeStartButton(unsigned x, unsigned y) {
    const auto& picture = Assets::MapStart;
    const double w = DX * MAPMARGINLEFT / 100.0 / 2;
    const double h = picture && picture->width() > 0 ? w * picture->height() / picture->width() : 0;
    btnStart = namedButton("STARTAPP");
    btnStart->setPosition(x - w, y - h / 2);
    btnStart->addChild(icon(picture, 0, 0, w, h));
    textoStart = rt::make<rt::TextField>();
    textoStart->setStyleSheet(bookContent_ ? bookContent_->cssStyle : nullptr);
    textoStart->setWordWrap(true);
    textoStart->setMultiline(true);
    textoStart->setSelectable(false);
    textoStart->setBoxSize(0.9 * w, h);
    btnStart->addChild(textoStart);
    refreshStartCaption();
    btnStart->setCacheAsBitmap(true);
    mapPathNodesContainer->addChild(btnStart);
    menuButtons_.push_back({btnStart.get()});
}

void PageMapBook::refreshStartCaption() {
    // The caption does not exist when the grid had no initial page, and the language flags still
    // call this.
    if (!textoStart || !bookContent_) return;
    // Child 0 is the picture, so it must stay the first child of btnStart.
    const double pictureHeight = btnStart->getChildAt(0)->height();
    textoStart->setBoxSize(textoStart->boxWidth(), pictureHeight);
    textoStart->setHtmlText(bookContent_->getSentence("15"));
    // Centres the caption vertically, measured after the text is set. A picture 60 high with text
    // 20 high gives top 20 and a final box of 40; text taller than the picture starts at 0.
    const double top = std::max(0.0, (pictureHeight - textoStart->textHeight()) / 2);
    textoStart->setPosition(0, top);
    // The box ends where the picture does, so the button keeps the picture's size.
    textoStart->setBoxSize(textoStart->boxWidth(), pictureHeight - top);
}

void PageMapBook::makeProgress() {
    progressInfo = rt::make<rt::TextField>();
    progressInfo->setName("progressInfo");
    progressInfo->setDefaultTextFormat(textStyle);
    progressInfo->setSelectable(false);
    progressInfo->setWordWrap(false);
    progressInfo->setMultiline(false);
    // The label is measured with three digits in it, so the box is sized for the longest
    // percentage before the real figure arrives.
    setProgressPercent(100);
    const double width = progressInfo->textWidth() + 12;
    const double height = progressInfo->textHeight() + 12;
    progressInfo->setBoxSize(width, height);
    // Centres the label in the space to the right of the menu: with DX 1000, menuWidth 250 and
    // width 150, x is 250 + 600 / 2 = 550.
    const double x = menuWidth + (double(DX) - menuWidth - width) / 2;
    const double y = DY - progressInfo->textHeight() - MAPPROGRESSMARGINBOTTOM / 100.0 * DY;
    progressInfo->setPosition(x, y);

    const auto& ornament = Assets::MapProgressDecoration;
    const double oh = height / 2;
    const double ow = ornament && ornament->height() > 0 ? oh * ornament->width() / ornament->height() : 0;
    mapTopContainer->addChild(progressInfo);
    mapTopContainer->addChild(icon(ornament, x - ow, y + height / 2, ow, oh));
    mapTopContainer->addChild(icon(mirrored(ornament), x + width, y + height / 2, ow, oh));
}

void PageMapBook::setProgressPercent(unsigned percent) {
    if (!progressInfo) return;
    progressInfo->setText(std::to_string(percent) + "% " + (bookContent_ ? bookContent_->getSentence("11") : ""));
}

void PageMapBook::showCredits() {
    // Ignores the request while the credits are showing or a loader is still in use, so a second
    // tap starts no second load.
    if (animeCredits || (loaderCredits && !loaderCredits->unloaded())) return;
    // Released again when the fade-in ends, or on either failure: a file that cannot be read or an
    // animation without the needed children.
    if (device_) device_->setLocked(true);
    std::weak_ptr<void> alive = lifetime_.token();
    try {
        loaderCredits = orv::FileUtils::getAnimation(
            CREDITS_ANIMATION, [this, alive](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& loader) {
                // The animation may arrive after the map is gone; the token is tested before
                // anything of this object is touched.
                if (!alive.expired()) creditsLoaded(content, loader);
            });
    } catch (const rt::FileError& e) {
        // No credits to show: the reader keeps the map and can tilt again.
        std::cerr << "gloamwick: " << e.what() << "\n";
        loaderCredits.reset();
        if (device_) device_->setLocked(false);
    }
}

void PageMapBook::creditsLoaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& loader) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(content);
    auto block = clip ? clip->clip("creditos") : nullptr;
    auto back = clip ? clip->clip("volverbtn") : nullptr;
    if (!block || !back) {
        std::cerr << "gloamwick: " << CREDITS_ANIMATION << ": needs the children creditos and volverbtn\n";
        if (loader) loader->unload();
        loaderCredits.reset();
        if (device_) device_->setLocked(false);
        return;
    }
    animeCredits = clip;
    loaderCredits = loader;
    animationW = clip->naturalWidth();
    animationH = clip->naturalHeight();
    // The clip is scaled to the landscape size DX x DY and then given a quarter turn to lie on the
    // portrait stage. A turn of 90 sends it leftwards from its origin, so it starts at x = DY; a
    // turn of -90 sends it upwards, so it starts at y = DX.
    clip->setScaleX(DX / CREDITS_FRAME_WIDTH);
    clip->setScaleY(DY / CREDITS_FRAME_HEIGHT);
    if (device_ && device_->deviceOrientation == "rotatedLeft") {
        clip->setX(DY);
        clip->setRotation(90);
    } else {
        clip->setY(DX);
        clip->setRotation(-90);
    }
    // After the quarter turn the clip's vertical runs along the stage's horizontal, which is why
    // an X scale is applied to scaleY.
    block->setScaleY(block->scaleY() * appContainerScaleX);
    back->setScaleY(back->scaleY() * appContainerScaleX);

    // A language that is not stored counts as not Spanish, so the English part is shown.
    const bool spanish = status_ && status_->getValueAs<std::string>("language").value_or("") == "es";
    if (auto es = block->find("app_es")) es->setVisible(spanish);
    if (auto en = block->find("app_en")) en->setVisible(!spanish);
    static const char* const kFields[][2] = {{"t1", "4000"}, {"c1", "4001"}, {"t2", "4002"}, {"c2", "4003"},
                                             {"t3", "4004"}, {"c3", "4005"}, {"t4", "4006"}, {"c4", "4007"},
                                             {"t5", "4008"}, {"c5", "4009"}, {"t6", "4010"}};
    for (const auto& [name, sentence] : kFields) {
        // A field missing from the animation is skipped, unlike the two children checked above.
        if (auto field = block->findAs<rt::TextField>(name)) {
            if (bookContent_) field->setStyleSheet(bookContent_->cssStyle);
            field->setHtmlText(bookContent_ ? bookContent_->getSentence(sentence) : "");
        }
    }
    if (auto caption = back->findAs<rt::TextField>("Volver"))
        caption->setText(bookContent_ ? bookContent_->getSentence("4011") : "");
    block->setCacheAsBitmap(true);
    back->addEventListener(rt::EventType::TOUCH_TAP, [this](rt::Event& e) {
        e.stopPropagation();
        closeCredits();
    });
    block->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event& e) {
        if (auto* touch = dynamic_cast<rt::TouchEvent*>(&e)) creditsDragStart(touch->stageX);
    });

    clip->setAlpha(0);
    rt::TweenOptions opts;
    opts.delay = 0.5;
    opts.onStart = [this] {
        // The clip joins the stage when the delayed fade starts, not when it is loaded, so it
        // cannot catch touches during the half second before.
        if (animeCredits && stage_) stage_->addChild(animeCredits);
    };
    opts.onComplete = [this] {
        if (device_) device_->setLocked(false);
    };
    rt::tweenTo(clip, 1, {rt::prop::alpha(clip, 1)}, std::move(opts));
}

void PageMapBook::closeCredits() {
    if (!animeCredits) return;
    auto clip = animeCredits;
    // Ends a fade-in that is still running or waiting, so that it does not work against the
    // fade-out.
    rt::tweens().killTweensOf(clip.get());
    rt::TweenOptions opts;
    std::weak_ptr<void> alive = lifetime_.token();
    opts.onComplete = [this, alive, clip] {
        if (alive.expired()) return;
        // Must run before animeCredits is reset, since it reaches the block through it to remove
        // the move listener. Until that reset, showCredits() refuses to open the credits again.
        creditsDragEnd();
        clip->setVisible(false);
        orv::PageUtils::removeAnimation(loaderCredits, clip);
        animeCredits.reset();
        loaderCredits.reset();
    };
    rt::tweenTo(clip, 1, {rt::prop::alpha(clip, 0)}, std::move(opts));
}

void PageMapBook::creditsDragStart(double touchX) {
    auto block = animeCredits ? animeCredits->clip("creditos") : nullptr;
    if (!block) return;
    const bool left = device_ && device_->deviceOrientation == "rotatedLeft";
    // The same scheme as the strip's drag, with stageX moving the block's y. With the block at
    // -100 and a touch at 300, rotatedLeft gives 200 and otherwise -400; moving to 250 then gives
    // -50 or -150.
    credits_offset = left ? block->y() + touchX : block->y() - touchX;
    if (!creditsMoveListener_) {
        creditsMoveListener_ = block->addEventListener(rt::EventType::TOUCH_MOVE, [this](rt::Event& e) {
            if (auto* touch = dynamic_cast<rt::TouchEvent*>(&e)) creditsDragTo(touch->stageX);
        });
    }
    if (!creditsUpListener_ && stage_) {
        creditsUpListener_ = stage_->addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event& e) {
            // The release position counts as a last move before the listeners go.
            if (auto* touch = dynamic_cast<rt::TouchEvent*>(&e)) creditsDragTo(touch->stageX);
            creditsDragEnd();
        });
    }
}

void PageMapBook::creditsDragTo(double touchX) {
    auto block = animeCredits ? animeCredits->clip("creditos") : nullptr;
    if (!block) return;
    const bool left = device_ && device_->deviceOrientation == "rotatedLeft";
    const double t = left ? credits_offset - touchX : touchX + credits_offset;
    // Positions outside the range are ignored, not clamped: with DY 768 and a block 2000 high, t
    // must lie between -1232 and 60, both ends excluded. A block no taller than DY - 60 could not
    // be dragged at all.
    if (!(t < 60 && t > double(DY) - block->height())) return;
    rt::tweens().killTweensOf(block.get());
    rt::TweenOptions opts;
    opts.ease = rt::Ease::ExpoOut;
    rt::tweenTo(block, 1, {rt::prop::y(block, t)}, std::move(opts));
}

void PageMapBook::creditsDragEnd() {
    auto block = animeCredits ? animeCredits->clip("creditos") : nullptr;
    // The block may already be gone; its listener is then left alone, and the ids are still
    // cleared so the next drag attaches new ones.
    if (creditsMoveListener_ && block) block->removeEventListener(creditsMoveListener_);
    if (creditsUpListener_ && stage_) stage_->removeEventListener(creditsUpListener_);
    creditsMoveListener_ = creditsUpListener_ = 0;
}

}  // namespace pages
