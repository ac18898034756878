/*
 * Keeps what the app asks of the platform in memory instead of showing it. An alert waits in
 * `open_` until press() answers it, and accepted addresses and share requests pile up until the
 * take methods empty them. The sharing service records each request, then runs the real web
 * sharing with an opener that leads back to openUrl(), so one share leaves both a record and an
 * address.
 */
#include "runtime/native/Native.h"

#include <iostream>
#include <utility>

#include "runtime/common/Installed.h"
#include "runtime/tween/Tweener.h"

namespace rt {

bool openableAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
}

// The desktop's sharing, with what each composer was asked to send written down.
class RecordedNative::Recording : public SharingService {
public:
    // The opener captures `this`, so the object must stay where it was created; the owner holds it
    // by pointer.
    explicit Recording(RecordedNative& owner)
        : owner_(owner), web_(makeWebSharing([this](const std::string& address) {
              owner_.openUrl(address);
              return true;
          })) {}

    bool canSendMail() const override { return web_->canSendMail(); }
    bool isChannelAvailable(SocialChannel channel) const override { return web_->isChannelAvailable(channel); }

    void mailComposer(const MailDraft& draft, ShareOutcome outcome) override {
        // Recorded before the address is built, so the body is kept as given, with any HTML
        // intact.
        owner_.shares_.push_back(
            {"email", draft.subject, draft.recipients, draft.body, draft.bodyIsHtml, {}, draft.picture != nullptr});
        web_->mailComposer(draft, std::move(outcome));
    }
    void socialComposer(const SocialPost& post, ShareOutcome outcome) override {
        owner_.shares_.push_back(
            {socialChannelName(post.channel), {}, {}, post.message, false, post.link, post.picture != nullptr});
        web_->socialComposer(post, std::move(outcome));
    }

private:
    RecordedNative& owner_;
    std::unique_ptr<SharingService> web_;
};

RecordedNative::RecordedNative() = default;
RecordedNative::~RecordedNative() = default;

void RecordedNative::offerDesktopSharing(bool offer) {
    if (offer) {
        // Offering again keeps the existing service. Withdrawing destroys it, and pointers
        // obtained from sharing() go stale.
        if (!sharing_) sharing_ = std::make_unique<Recording>(*this);
    } else {
        sharing_.reset();
    }
}

void RecordedNative::showAlert(Alert alert) {
    if (alert.buttons.empty()) alert.buttons = {ALERT_DEFAULT_BUTTON};
    // A second alert replaces one still open, whose handler is then never called.
    open_ = std::move(alert);
}

void RecordedNative::openUrl(const std::string& url) {
    if (!openableAddress(url)) {
        std::cerr << "gloamwick: not a web or mail address, not opened\n";
        return;
    }
    urls_.push_back(url);
}

bool RecordedNative::press(int index, std::string& error) {
    if (!open_) {
        error = "no alert is open";
        return false;
    }
    if (index < 0 || index >= static_cast<int>(open_->buttons.size())) {
        error = "the open alert has " + std::to_string(open_->buttons.size()) + " button(s)";
        return false;
    }
    // The handler is taken out and the alert closed before the call, so a handler may show a new
    // alert. Resetting afterwards would wipe that one.
    auto onButton = std::move(open_->onButton);
    open_.reset();
    if (onButton) onButton(index);
    return true;
}

std::vector<std::string> RecordedNative::takeOpenedUrls() {
    std::vector<std::string> out;
    // The swap leaves the list empty, so each address is returned once.
    out.swap(urls_);
    return out;
}

std::vector<ShareRecord> RecordedNative::takeShares() {
    std::vector<ShareRecord> out;
    out.swap(shares_);
    return out;
}

NativeServices& native() { return Installed<NativeServices, RecordedNative>::get(); }
void setNative(NativeServices* services) { Installed<NativeServices, RecordedNative>::set(services); }

}  // namespace rt
