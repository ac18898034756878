/*
 * Shows the closing animation and turns taps on its two buttons into events for the shell. load()
 * builds the layers and asks for the clip; animation_loaded() later fits it, writes the texts,
 * attaches the listeners and only then adds it to the bottom layer. A failed fetch leaves the page
 * usable without the clip. unload() first drops a load still under way, then the clip, then the
 * layers.
 */
#include "pages/ClosingPage.h"

#include <iostream>

#include "orv/Content.h"
#include "orv/FileUtils.h"
#include "orv/PageCommonAssets.h"
#include "orv/Pager.h"
#include "orv/Status.h"
#include "pages/IllustrationFit.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/files/FileError.h"
#include "runtime/text/TextField.h"

namespace pages {

const IllustrationAssets ClosingPage::kAssets{
    "Anime_Page104",
    Snapshot::None,
    {{"t1", 0}, {"t2", 0}, {"t4", 0}, {"but1", 0}, {"but1.t3", 0}, {"but2", 0}, {"but2.t5", 0}, {"logo", 0},
     {"logo_eng", 0}, {"en", 0}, {"es", 0}},
};

ClosingPage::~ClosingPage() { pending_.reset(); }

void ClosingPage::load() {
    isSelection = false;
    // Assigned even when the row has no sensors, unlike in CataloguePage::load(), so an empty list
    // replaces the base page's strips.
    pagerPercentDimension = row().sensors;
    // A plain sprite rather than makeTextLayer(), which switches touches off: the buttons of the
    // clip live in this layer.
    auto illustration = rt::make<rt::Sprite>();
    for (int index : row().backgrounds)
        addBackgroundBookContainer(nullptr, illustration.get(), static_cast<unsigned>(index));
    auto frame = makeTextLayer();
    addFrameBookContainer(orv::PageCommonAssets::Frame512, frame.get());
    layers = {illustration, makeTextLayer(), frame};
    // The callback captures this, so it checks the token first; a delivery after the page is
    // destroyed does nothing.
    std::weak_ptr<void> alive = lifetime_.token();
    try {
        pending_ = orv::FileUtils::getAnimation(
            kAssets.animationPath(), [this, alive](const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
                if (!alive.expired()) animation_loaded(content, handle);
            });
    } catch (const rt::FileError& e) {
        // The page stays its dark paper; it can still be turned back.
        std::cerr << "gloamwick: " << e.what() << "\n";
    }
    orv::Page::load();
}

void ClosingPage::animation_loaded(const rt::DisplayObjectPtr& content, const orv::LoaderPtr& handle) {
    // Only the handle still being waited for is cleared, so a late delivery cannot drop a newer
    // load.
    if (handle == pending_) pending_.reset();
    auto root = std::dynamic_pointer_cast<rt::MovieClip>(content);
    // Content that is not a movie clip is ignored, as is a clip that arrives when the layers are
    // gone.
    if (!root || layers.empty() || !layers[0]) return;
    loader = handle;
    anime = root;
    const double s = appContainerScaleX;
    const Placement fit = illustrationFit(anime->naturalWidth(), anime->naturalHeight(), kAnimationWidth,
                                          kAnimationHeight, pageWidth, pageHeight, s);
    anime->setWidth(fit.width);
    anime->setHeight(fit.height);
    anime->setPosition(fit.x, 0);

    for (const char* name : {"logo", "logo_eng"}) {
        if (auto logo = anime->find(name)) {
            logo->setWidth(LOGO_SIDE);
            // With s = 0.8 the logo becomes 280 wide and 350 high in the animation's units.
            logo->setHeight(LOGO_SIDE / s);
        }
    }
    if (auto logo = anime->find("logo")) logo->setVisible(false);
    if (auto logo = anime->find("logo_eng")) logo->setVisible(true);

    writeTexts(*anime);
    if (auto share = anime->find("but1")) {
        // The listener holds a plain pointer to its own button; a shared one would make the button
        // keep itself alive.
        share->addEventListener(rt::EventType::TOUCH_TAP, [this, share = share.get()](rt::Event& e) {
            e.stopPropagation();
            sendContentEvent("SHARE_APP", share);
        });
    }
    if (auto rate = anime->find("but2")) {
        rate->addEventListener(rt::EventType::TOUCH_TAP, [this, rate = rate.get()](rt::Event& e) {
            e.stopPropagation();
            sendContentEvent("RATE_APP", rate);
        });
    }
    // The English part shows in both languages, as the book was made.
    if (auto en = anime->find("en")) en->setVisible(true);
    if (auto es = anime->find("es")) es->setVisible(false);

    layers[0]->addChild(anime);
    // Set only once the clip is in place, so a failed load does not count as shown.
    if (status) status->setValue("VideoShowed", rt::StoreValue(true));
}

// The paragraphs carry the reader's name already escaped, so they go in as markup.
void ClosingPage::writeTexts(rt::MovieClip& root) {
    if (!bookContent) return;
    // The rating button's text is paragraph 5 on Android and paragraph 4 elsewhere.
    const char* rating = rt::isAndroid() ? "5" : "4";
    const std::pair<const char*, const char*> texts[] = {
        {"t1", "0"}, {"t2", "1"}, {"but1.t3", "2"}, {"t4", "3"}, {"but2.t5", rating},
    };
    for (const auto& [field, paragraph] : texts) {
        if (auto f = root.findAs<rt::TextField>(field)) {
            f->setHtmlText(bookContent->getParagraph("104", paragraph));
            // On a page taller than 16:9 the animation is widened past the screen's sides.
            keepClearOfFrame(*f, layers.empty() ? nullptr : layers[0].get());
        }
    }
}

void ClosingPage::playPage(bool play, bool rewind) {
    // Starting the page switches the turning strips on, whatever state an earlier page left them
    // in.
    if (play && pager) pager->enableSensorPages(true);
    orv::Page::playPage(play, rewind);
}

void ClosingPage::unload() {
    pending_.reset();
    // The clip and its loader are handed over before the two resets below, which would leave
    // nothing to remove.
    removeAnimation(loader, anime);
    anime.reset();
    loader.reset();
    orv::Page::unload();
}

void ClosingPage::sendContentEvent(const char* msg, rt::DisplayObject* target) {
    if (!eventsCallback) return;
    orv::EventData data;
    data.page = pageNum;
    data.currentTarget = target;
    data.msg = msg;
    eventsCallback("PAGE_CONTENT_EVENT", data);
}

void ClosingPage::describeState(rt::Json& out) const {
    // "playing" says only that the clip is present, not that it is moving.
    out["anime"] = anime ? "playing" : (pending_ ? "loading" : "none");
}

}  // namespace pages
