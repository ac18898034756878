/*
 * Lets the reader drag a card about over the text, fills the card's text fields from the book
 * content and sends the card back when the page is left. Arming the loaded clip adds two
 * listeners: a press on the card starts the drag, and a lift, heard on the stage, ends it.
 * disarm() undoes both, and the paths that replace, leave, unload or destroy the card share it.
 * The position noted while arming is the one the card returns to.
 */
#include <cmath>
#include <string>

#include "orv/Content.h"
#include "pages/objects/ObjectPages.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tweener.h"

namespace pages {

const IllustrationAssets CardPage::kAssets53{"Anime_Page053", Snapshot::Picture, {{"Tarjeta", 0}, {"Tarjeta.label", 0}}};
const IllustrationAssets CardPage::kAssets73{
    "Anime_Page073",
    Snapshot::Picture,
    {{"Tarjeta", 0}, {"Tarjeta.t1", 0}, {"Tarjeta.t2", 0}, {"Tarjeta.t3", 0}, {"Tarjeta.t4", 0}, {"Tarjeta.t5", 0},
     {"Tarjeta.t6", 0}, {"Tarjeta.t7", 0}}};

CardPage::CardPage(const PageArgs& args) : IllustratedPage(args, args.pageNum == 73 ? kAssets73 : kAssets53) {
    // The card lies over the text, the frame over both.
    textLayer = 0;
    animationLayer = 1;
    frameLayer = 2;
}

CardPage::~CardPage() { disarm(); }

void CardPage::load() {
    IllustratedPage::load();
    // Only the card takes touches: the text and the snapshot under it do not.
    layers[0]->setMouseEnabled(false);
    layers[0]->setMouseChildren(false);
    layers[1]->setMouseChildren(true);
}

void CardPage::notifyMovieclip(rt::MovieClip&) {
    // Must come before `tarjeta` is replaced: the press listener can only be taken off the clip
    // that holds it.
    disarm();
    tarjeta = child("Tarjeta");
    if (!tarjeta) return;
    const std::string id = std::to_string(pageNum);
    auto write = [&](const char* field, const char* paragraph) {
        if (auto text = tarjeta->findAs<rt::TextField>(field); text && bookContent) {
            text->setText(bookContent->getParagraph(id, paragraph));
        }
    };
    if (fadesIn()) {
        const char* fields[] = {"t1", "t2", "t3", "t4", "t5", "t6", "t7"};
        const char* paragraphs[] = {"1", "2", "3", "4", "5", "6", "7"};
        for (int i = 0; i < 7; ++i) write(fields[i], paragraphs[i]);
        tarjeta->setAlpha(0);
        rt::tweenTo(tarjeta, RETURN_TIME, {rt::prop::alpha(tarjeta, 1)});
    } else {
        write("label", "1");
    }
    // Noted before a drag can move the card; playPage() tweens back to this point.
    tarjetaX = tarjeta->x();
    tarjetaY = tarjeta->y();
    downListener_ = tarjeta->addEventListener(rt::EventType::TOUCH_DOWN, [this](rt::Event& e) {
        if (!tarjeta) return;
        e.stopPropagation();
        // A return tween still running would go on setting x and y against the drag.
        rt::tweens().killTweensOf(tarjeta.get());
        tarjeta->startDrag();
    });
    // Lifted anywhere, not only over the card: a finger let go over a turning strip
    // would otherwise leave the card following the next touch.
    if (stage) {
        upListener_ = stage->addEventListener(rt::EventType::TOUCH_UP, [this](rt::Event&) {
            if (tarjeta && tarjeta->isDragging()) tarjeta->stopDrag();
        });
    }
}

// Leaves `tarjeta` set, because playPage() still has to tween it afterwards. The ids are zeroed,
// so a second call finds nothing to remove.
void CardPage::disarm() {
    if (tarjeta) {
        if (tarjeta->isDragging()) tarjeta->stopDrag();
        if (downListener_) tarjeta->removeEventListener(downListener_);
    }
    if (stage && upListener_) stage->removeEventListener(upListener_);
    downListener_ = upListener_ = 0;
}

void CardPage::playPage(bool play, bool rewind) {
    if (!play && tarjeta) {
        rt::tweens().killTweensOf(tarjeta.get());
        std::vector<rt::TweenProp> back = {rt::prop::x(tarjeta, tarjetaX), rt::prop::y(tarjeta, tarjetaY)};
        // On 73 the card also fades out and loses its listeners until notifyMovieclip() arms a
        // card again. On 53 it keeps them, so it can be caught on its way back.
        if (fadesIn()) {
            disarm();
            back.push_back(rt::prop::alpha(tarjeta, 0));
        } else if (tarjeta->isDragging()) {
            tarjeta->stopDrag();
        }
        rt::tweenTo(tarjeta, RETURN_TIME, std::move(back));
    }
    IllustratedPage::playPage(play, rewind);
}

void CardPage::unload() {
    disarm();
    if (tarjeta) rt::tweens().killTweensOf(tarjeta.get());
    tarjeta = nullptr;
    IllustratedPage::unload();
}

void CardPage::describeReactions(rt::Json& out) const {
    if (!tarjeta) return;
    // 12.34 becomes 123.4, then 123, and is reported as 12.3.
    const auto tenth = [](double v) { return std::round(v * 10) / 10; };
    out["tarjeta"] = {{"x", tenth(tarjeta->x())},
                      {"y", tenth(tarjeta->y())},
                      {"alpha", tenth(tarjeta->alpha())},
                      {"dragging", tarjeta->isDragging()}};
}

}  // namespace pages
