/*
 * Gives a four-button box its tap handlers and captions. The constructor matches handlers to
 * buttons by label. Opening through show refreshes the captions from the book's sentences before
 * the box appears, and close is the same call with false.
 */
#include "orv/InfoBox.h"

#include <iostream>

#include "orv/Content.h"
#include "runtime/native/Native.h"

namespace orv {

InfoBox::InfoBox(double width, double height, rt::Stage* stage, Content* bookContent,
                 std::function<void()> showCredits, Status* status, Device* device, std::string webSiteUrl)
    : width(width), height(height), stage(stage), bookContent(bookContent), device(device), status(status),
      showCredits(std::move(showCredits)), box(width, height, stage, device, {"Credits", "WWW", "", "Cancel"}),
      webSiteUrl_(std::move(webSiteUrl)) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] == "Credits") {
            // The handlers capture this, so the object must stay at its address while the box can
            // be tapped.
            box.onTap(i, [this] {
                close();
                // The plain name would mean the constructor's parameter, which has been moved from
                // and is not captured.
                if (this->showCredits) this->showCredits();
            });
        } else if (labels[i] == "WWW") {
            box.onTap(i, [this] {
                close();
                if (webSiteUrl_.empty()) {
                    std::cerr << "gloamwick: the book sets no webSiteUrl; there is no web site to open\n";
                    return;
                }
                rt::native().openUrl(webSiteUrl_);
            });
        } else if (labels[i] == "Cancel") {
            box.onTap(i, [this] { close(); });
        }
    }
}

void InfoBox::show(bool _show) {
    if (_show && bookContent) {
        // Set on each opening, so the captions follow the book's present text. Index 2, whose
        // label is empty, gets neither caption nor handler.
        buttons[0]->setCaption(bookContent->getSentence("200"));
        buttons[1]->setCaption(bookContent->getSentence("201"));
        buttons[3]->setCaption(bookContent->getSentence("202"));
    }
    box.show(_show);
}

}  // namespace orv
