/*
 * Ties the buttons of a ButtonBox to their actions and runs the composers behind them. A tap on a
 * channel first asks the platform's sharing service whether it can serve it. If not, an alert says
 * so; otherwise the box closes, the opening is tracked, and a message built from the book's
 * sentences goes to the service with a callback that tracks the result. Rating is handed on as an
 * event through `eventsCallback`. Facebook on Android has its own route through that app's dialog.
 */
#include "orv/SocialBox.h"

#include "orv/Content.h"
#include "orv/PageCommonAssets.h"
#include "orv/Tracking.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/native/Native.h"

namespace orv {

SocialBox::SocialBox(double width, double height, rt::Stage* stage, Content* bookContent, Device* device)
    : width(width), height(height), stage(stage), bookContent(bookContent), device(device),
      box(width, height, stage, device, {"RateAPP", "E-mail", "SMS", "Facebook", "Twitter", "Cancel"}) {
    // Actions follow the caption given here; a later caption change keeps them.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& label = labels[i];
        if (label == "RateAPP") {
            // The callback is read at the tap, so it may be set after construction; while it is
            // unset, the tap does nothing. The box is not closed here.
            box.onTap(i, [this] {
                EventData data;
                data.msg = "RATE_APP";
                if (eventsCallback) eventsCallback("PAGE_CONTENT_EVENT", data);
            });
        } else if (label == "E-mail") {
            box.onTap(i, [this] { emailcomposer(); });
        } else if (label == "SMS") {
            box.onTap(i, [this] { smscomposer(); });
        } else if (label == "Facebook") {
            box.onTap(i, [this] { facebookcomposer(); });
        } else if (label == "Twitter") {
            box.onTap(i, [this] { twittercomposer(); });
        } else if (label == "Cancel") {
            box.onTap(i, [this] { close(); });
        }
    }
}

// Only the button's own caption changes; `labels` keeps the old word. An index outside the buttons
// is ignored: with six buttons, 0 to 5 have an effect.
void SocialBox::changeLabelButton(int index, const std::string& label) {
    if (index >= 0 && static_cast<std::size_t>(index) < buttons.size())
        buttons[static_cast<std::size_t>(index)]->setCaption(label);
}

void SocialBox::show(bool _show) { box.show(_show); }

std::function<void(const std::string&, const std::string&)> SocialBox::reportOutcome(const std::string& appclass) {
    // The report goes out even if the box is gone by then: it holds nothing of the box.
    return [appclass](const std::string& kind, const std::string& result) { Tracking::sendData(kind, appclass, result); };
}

// Without book content the title is empty and the message is just the channel's name and a colon,
// such as "SMS:".
void SocialBox::missingChannel(const std::string& channelName) {
    rt::Alert alert;
    alert.title = bookContent ? bookContent->getSentence("1012") : "";
    alert.message = channelName + ":" + (bookContent ? bookContent->getSentence("1010") : "");
    alert.buttons = {"OK"};
    alert.onButton = [](int) {};
    rt::native().showAlert(std::move(alert));
}

void SocialBox::emailcomposer() {
    rt::SharingService* sharing = rt::native().sharing();
    if (!sharing || !sharing->canSendMail()) {
        missingChannel("E-mail");
        return;
    }
    // Closing comes after the check, because the early return above must leave the box as it was.
    close();
    Tracking::sendData("ORVEvent", "emailcomposer", "OPEN");
    rt::MailDraft draft;
    draft.subject = bookContent->getSentence("1000");
    draft.body = bookContent->getSentence("1001");
    draft.bodyIsHtml = true;
    draft.picture = PageCommonAssets::PromoEmailImage;
    sharing->mailComposer(draft, reportOutcome("emailcomposer"));
}

// `channelName` is used only in the alert, while `appclass` labels both the opening and the
// outcome in tracking, so the two reports can be matched. `sentence` is the key of the message
// text, not the text itself.
void SocialBox::postComposer(rt::SocialChannel channel, const std::string& channelName, const std::string& appclass,
                             const std::string& sentence) {
    rt::SharingService* sharing = rt::native().sharing();
    if (!sharing || !sharing->isChannelAvailable(channel)) {
        missingChannel(channelName);
        return;
    }
    close();
    Tracking::sendData("ORVEvent", appclass, "OPEN");
    rt::SocialPost post;
    post.channel = channel;
    post.message = bookContent->getSentence(sentence);
    post.picture = PageCommonAssets::PromoEmailImage;
    post.link = bookContent->getSentence("1002");
    sharing->socialComposer(post, reportOutcome(appclass));
}

void SocialBox::facebookcomposer() {
    rt::SharingService* sharing = rt::native().sharing();
    // Other platforms take the common composer. So does Android when the service or the channel is
    // missing: postComposer repeats the check and shows the alert.
    if (!rt::isAndroid() || !sharing || !sharing->isChannelAvailable(rt::SocialChannel::Facebook)) {
        postComposer(rt::SocialChannel::Facebook, "Facebook", "facebookcomposer", "1003");
        return;
    }
    Tracking::sendData("ORVEvent", "facebookcomposer", "OPEN");
    // The Facebook app's own dialog; without it the box stays open. Its outcome is not
    // reported, only a failure is told.
    if (!sharing->isFacebookDialogAvailable()) return;
    close();
    rt::FacebookShare share{"Gloamwick", "Gloamwick", bookContent->getSentence("1003"),
                            bookContent->getSentence("1002"), sharePictureUrl};
    // The callback captures nothing, so it can still run after the box is destroyed.
    sharing->facebookDialog(share, [](const std::string& result) {
        if (result != rt::SharingService::FAILED) return;
        rt::Alert alert;
        alert.title = "Alert";
        alert.message = "Update Facebook App";
        alert.buttons = {"OK"};
        alert.onButton = [](int) {};
        rt::native().showAlert(std::move(alert));
    });
}

void SocialBox::twittercomposer() { postComposer(rt::SocialChannel::Twitter, "Twitter", "twittercomposer", "1007"); }

void SocialBox::smscomposer() { postComposer(rt::SocialChannel::Sms, "SMS", "smscomposer", "1003"); }

}  // namespace orv
