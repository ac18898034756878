/*
 * Runs the name entry screen from the loading of its animation to its removal. The constructor
 * starts the load and animationLoaded() builds the container; show() fades that container, or
 * keeps the request in pending_ until it exists. confirm() stores the name, releases the device
 * lock and the page sensors that show() had taken, and starts the fade out. At the end of that
 * fade fadedOut() tears the screen down and reports to the callback. The loader, fade and alert
 * callbacks can come late, so they test the lifetime token first.
 */
#include "pages/Info.h"

#include <iostream>
#include <utility>

#include "orv/Content.h"
#include "orv/Device.h"
#include "orv/FileUtils.h"
#include "orv/PageUtils.h"
#include "orv/Pager.h"
#include "orv/Status.h"
#include "orv/PageCommonAssets.h"
#include "runtime/display/Stage.h"
#include "runtime/files/FileError.h"
#include "runtime/native/Native.h"
#include "runtime/tween/Tweener.h"

namespace pages {
namespace {

// Field of `Sentences` -> sentence id.
constexpr std::pair<const char*, const char*> kSentenceFields[] = {
    {"s1", "0"}, {"s2", "1"}, {"s3", "2"}, {"s4", "3"}, {"s5", "4"}, {"s6", "5"}, {"s8", "7"}, {"s9", "8"},
};

}  // namespace

Info::Info(rt::Sprite* topContainer, rt::Sprite* bookContainer, orv::Content* bookContent, orv::Status* status,
           orv::Pager* pager, orv::Device* device, unsigned pageWidth, unsigned pageHeight,
           std::function<void(const std::string&)> callbackFunction)
    : topContainer_(topContainer),
      bookContainer_(bookContainer),
      bookContent_(bookContent),
      status_(status),
      pager_(pager),
      device_(device),
      pageWidth_(pageWidth),
      pageHeight_(pageHeight),
      callbackFunction_(std::move(callbackFunction)) {
    layers_[0] = rt::make<rt::Sprite>();
    layers_[1] = rt::make<rt::Sprite>();
    // The white page is widened by the inverse of the book's horizontal scale and centred: a page
    // width of 1000 at scale 0.8 gives a width of 1250 starting at x = -125. A missing parent or a
    // scale that is not positive counts as 1.
    const double s = bookContainer_ && bookContainer_->parent() ? bookContainer_->parent()->scaleX() : 1.0;
    auto back = std::make_shared<rt::Bitmap>(orv::PageCommonAssets::BackPageWhiteLow, true);
    const double wide = pageWidth_ / (s > 0 ? s : 1.0);
    back->setWidth(wide);
    back->setHeight(pageHeight_);
    back->setPosition(-(wide - pageWidth_) / 2, 0);
    layers_[0]->addChild(back);
    layers_[0]->setCacheAsBitmap(true);

    std::weak_ptr<void> alive = lifetime_.token();
    try {
        loader_ = orv::FileUtils::getAnimation(
            ANIMATION,
            [this, alive](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& from) {
                if (!alive.expired()) animationLoaded(content, from);
            },
            [this, alive] {
                if (!alive.expired()) failed();  // a file that does not decode: as if missing
            });
    } catch (const rt::FileError& e) {
        std::cerr << "gloamwick: " << e.what() << "\n";
        failed();
    }
}

// Without its screen the book cannot ask for a name; the reader reads on without one
// rather than being held on the page.
void Info::failed() {
    failed_ = true;
    // Only a kept request has locked the device and switched the sensors off by this point, so
    // without one there is nothing to release.
    PendingShow p = std::exchange(pending_, {});
    if (!p.wanted) return;
    if (p.layer) p.layer->setVisible(true);
    if (pager_) pager_->enableSensorPages(true);
    if (device_) device_->setLocked(false);
}

// Kills a running fade without calling fadedOut(), so destruction never reports ESTABLISHED.
Info::~Info() { removeAnimation(); }

void Info::animationLoaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& from) {
    auto root = std::dynamic_pointer_cast<rt::MovieClip>(content);
    auto menu = root ? root->clip("MenuIntro") : nullptr;
    // Also covers content that is not a movie clip, since root is null then.
    if (!menu) {
        std::cerr << "gloamwick: " << ANIMATION << " has no MenuIntro; the name screen cannot show\n";
        if (from) from->unload();
        failed();
        return;
    }
    loader_ = from;
    anime_ = root;
    menu_ = menu;
    menu_->setPosition(0, 0);
    menu_->setWidth(pageWidth_);
    menu_->setHeight(pageHeight_);
    // The menu is shown on its own, while its root clip stays in anime_ so that removeAnimation()
    // can release it.
    layers_[1]->addChild(menu_);

    inputName = menu_->findAs<rt::TextField>("nameprota");
    if (inputName) {
        inputName->setEditable(true);
        inputName->setSelectable(true);
        inputName->setMaxChars(MAX_NAME_LENGTH);
        const auto stored = status_ ? status_->getValueAs<std::string>("userName") : std::nullopt;
        // Without a stored name the field shows sentence 9, the same text that confirm() refuses
        // as a name.
        inputName->setText(stored.value_or(bookContent_->getSentence("9")));
        placeholderShown_ = !stored;
        inputName->addEventListener(rt::EventType::KEY_DOWN, [this](rt::Event& e) {
            const std::string& key = static_cast<rt::KeyEvent&>(e).key;
            if (key == "Return") {
                confirm();
            } else {
                placeholderShown_ = false;  // the reader edits the placeholder itself
            }
        });
        // Seen before the field's own typing: the first letters replace the placeholder.
        menu_->addEventListener(rt::EventType::TEXT_INPUT, [this](rt::Event& e) { placeholderGivesWay(e); }, true);
    }
    fillTexts(*menu_);
    if (auto go = menu_->clip("go")) {
        go->addEventListener(rt::EventType::TOUCH_TAP, [this](rt::Event& e) {
            e.stopPropagation();
            confirm();
        });
    }

    // From here on show() acts at once instead of keeping the request, so the container is created
    // only after the menu, its field and its texts are ready.
    container = rt::make<rt::Sprite>();
    container->setName("Info");
    container->addChild(layers_[0]);
    container->addChild(layers_[1]);
    container->setVisible(false);
    if (topContainer_) topContainer_->addChild(container);

    if (pending_.wanted) {
        PendingShow p = std::exchange(pending_, {});
        // A name stored meanwhile (another way in) leaves nothing to ask.
        if (!(status_ && status_->getValue("userName"))) {
            show(true, p.name, p.layer);
            if (inputName && topContainer_ && topContainer_->stage()) topContainer_->stage()->setFocus(inputName);
        }
    }
}

// Each field takes the sentence numbered one below it, so s8 shows sentence 7; s7 has no entry in
// the table. Fields that the clip lacks are skipped.
void Info::fillTexts(rt::MovieClip& menu) {
    for (const auto& [field, sentence] : kSentenceFields) {
        if (auto f = menu.findAs<rt::TextField>(std::string("Sentences.") + field))
            f->setText(bookContent_->getSentence(sentence));
    }
    if (auto label = menu.findAs<rt::TextField>("go.label")) label->setText(bookContent_->getSentence("10"));
}

// Input aimed at another object is ignored. Once the flag is down, typing adds to the field as
// usual, so the text is cleared at most once.
void Info::placeholderGivesWay(rt::Event& e) {
    if (!placeholderShown_ || !inputName || e.target != inputName.get()) return;
    placeholderShown_ = false;
    inputName->setText("");
}

// A hide request made before the container exists is ignored and leaves a kept show request in
// place.
void Info::show(bool _show, const std::string& name, rt::DisplayObjectPtr layer) {
    if (!container) {
        if (_show && !removed_ && !failed_) {
            // The book waits for the screen: nothing turns or tilts past the request.
            if (device_) device_->setLocked(true);
            if (pager_) pager_->enableSensorPages(false);
            // A second request made while waiting replaces the first, so the last name and layer
            // win.
            pending_ = {true, name, std::move(layer)};
        }
        return;
    }
    if (!name.empty() && inputName) {
        inputName->setText(name);
        // A name passed in counts as real text, so the first letter typed is added to it and does
        // not clear it.
        placeholderShown_ = false;
    }
    std::weak_ptr<void> alive = lifetime_.token();
    rt::TweenOptions opts;
    if (_show) {
        if (device_) device_->setLocked(true);
        if (pager_) pager_->enableSensorPages(false);
        // Asked again while it is up (the page starts twice): the fade goes on as it was.
        if (shown_ && !hiding_) return;
        shown_ = true;
        hiding_ = false;
        // Stops a fade out in progress; otherwise its end would run fadedOut() and remove the
        // screen that has just been asked for again.
        rt::tweens().killTweensOf(container.get());
        container->setAlpha(0);
        container->setVisible(true);
        // The layer appears only once the screen has reached full opacity. A hide request makes it
        // visible before the fade starts, so that it is there as the screen clears.
        opts.onComplete = [layer, alive] {
            if (!alive.expired() && layer) layer->setVisible(true);
        };
        rt::tweenTo(container, FADE_SECONDS, {rt::prop::alpha(container, 1)}, std::move(opts));
        return;
    }
    // The lock and the sensors are not touched on the way out: confirm() has released them before
    // it calls show(false).
    if (layer) layer->setVisible(true);
    hiding_ = true;
    rt::tweens().killTweensOf(container.get());
    opts.onComplete = [this, alive] {
        if (!alive.expired()) fadedOut();
    };
    rt::tweenTo(container, FADE_SECONDS, {rt::prop::alpha(container, 0)}, std::move(opts));
}

void Info::fadedOut() {
    if (container) container->setVisible(false);
    shown_ = false;
    hiding_ = false;
    removeAnimation();
    // Called last, when the screen is already gone, so the receiver finds canShow() false.
    if (callbackFunction_) callbackFunction_(ESTABLISHED);
}

void Info::confirm() {
    // A second Return or tap during the fade out or while the alert is open does nothing, so a
    // name is not stored twice and alerts do not pile up.
    if (!container || hiding_ || alertOpen_ || !inputName) return;
    const std::string name = inputName->text();
    // Empty text and the placeholder sentence are refused, even if the reader typed that sentence
    // by hand; other text is stored without trimming.
    if (!name.empty() && name != bookContent_->getSentence("9")) {
        if (status_) status_->setValue("userName", rt::StoreValue(name));
        if (auto* stage = inputName->stage(); stage && stage->focus() == inputName.get()) stage->setFocus(nullptr);
        if (pager_) pager_->enableSensorPages(true);
        if (device_) device_->setLocked(false);
        // The handler called next may destroy this object, so the token is taken before the call
        // and tested after it, before show() touches a member.
        std::weak_ptr<void> alive = lifetime_.token();
        if (onNameStored) onNameStored();
        if (alive.expired()) return;
        show(false);
        return;
    }
    rt::Alert alert;
    alert.title = bookContent_->getSentence("0");
    alert.message = bookContent_->getSentence("16");
    std::weak_ptr<void> alive = lifetime_.token();
    // The alert may be answered after the screen has been destroyed, so the flag is cleared only
    // while the token holds.
    alert.onButton = [this, alive](int) {
        if (!alive.expired()) alertOpen_ = false;
    };
    alertOpen_ = true;
    rt::native().showAlert(std::move(alert));
}

// May run more than once, as fadedOut() and later the destructor both call it: the members are
// null by then and their steps are skipped. The fade is killed first so that it cannot act on an
// emptied container.
void Info::removeAnimation() {
    if (inputName) {
        if (auto* stage = inputName->stage(); stage && stage->focus() == inputName.get()) stage->setFocus(nullptr);
    }
    if (container) rt::tweens().killTweensOf(container.get());
    orv::PageUtils::removeAnimation(loader_, anime_);
    // The menu was placed in layers_[1], apart from its root clip, so it is emptied separately.
    if (menu_) menu_->removeChildren();
    menu_.reset();
    anime_.reset();
    loader_.reset();
    inputName.reset();
    pending_ = {};
    if (container) {
        container->removeChildren();
        container->removeFromParent();
        container = nullptr;
        removed_ = true;
    }
}

// A screen that is still fading counts as up, and its alpha tells how far the fade has come.
void Info::describeState(rt::Json& state) const {
    if (!container || !container->visible()) {
        state["nameEntry"] = nullptr;
        return;
    }
    state["nameEntry"] = {{"text", inputName ? inputName->text() : std::string()},
                          {"alert", alertOpen_},
                          {"focused", inputName && inputName->hasFocus()},
                          {"alpha", container->alpha()}};
}

}  // namespace pages
