#pragma once
// The platform's social-sharing service: an e-mail composer and composers for a few
// social channels. Each composer reports how it ended once, on the main thread at a
// later frame, never inside the call that opened it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"

namespace rt {

enum class SocialChannel { Facebook, Twitter, Sms };
const char* socialChannelName(SocialChannel channel);  // "facebook", "twitter", "sms"

struct MailDraft {
    std::string subject;
    std::vector<std::string> recipients;  // empty: the reader fills them in
    std::string body;
    bool bodyIsHtml = false;
    BitmapDataPtr picture;  // attached where the composer can attach one
};

struct SocialPost {
    SocialChannel channel = SocialChannel::Twitter;
    std::string message;
    BitmapDataPtr picture;
    std::string link;
};

// What the Android share dialog of the Facebook app shows.
struct FacebookShare {
    std::string name, caption, description, link;
    std::string pictureUrl;  // the share picture's web address
};

// How a composer ended: `kind` names the sort of result (MAIL_RESULT, SHARE_RESULT),
// `result` the outcome in the service's words.
using ShareOutcome = std::function<void(const std::string& kind, const std::string& result)>;

class SharingService {
public:
    static constexpr const char* MAIL_RESULT = "MAIL_RESULT";
    static constexpr const char* SHARE_RESULT = "SHARE_RESULT";
    // The composer was handed to another program (mail client, browser): whether the
    // reader sent anything there is not known here.
    static constexpr const char* HANDED_OVER = "HANDED_OVER";
    static constexpr const char* FAILED = "FAILED";

    virtual ~SharingService() = default;
    virtual bool canSendMail() const = 0;
    virtual bool isChannelAvailable(SocialChannel channel) const = 0;
    // The Android share dialog of the Facebook app.
    virtual bool isFacebookDialogAvailable() const { return false; }

    virtual void mailComposer(const MailDraft& draft, ShareOutcome outcome) = 0;
    virtual void socialComposer(const SocialPost& post, ShareOutcome outcome) = 0;
    // Only where isFacebookDialogAvailable(); `result` is FINISHED, CANCELLED or FAILED.
    virtual void facebookDialog(const FacebookShare& share, std::function<void(const std::string& result)> done);
    static constexpr const char* FINISHED = "FINISHED";
    static constexpr const char* CANCELLED = "CANCELLED";
};

// Sharing through addresses a desktop opens: e-mail as a mailto: address (subject and
// body; an HTML body goes as its plain text, a picture cannot travel), Facebook and
// Twitter as their public web share pages. No SMS. `open` gives the address to the
// desktop and says whether it could.
std::unique_ptr<SharingService> makeWebSharing(std::function<bool(const std::string& address)> open);

// The address makeWebSharing opens for a draft or a post (empty for SMS).
std::string mailtoAddress(const MailDraft& draft);
std::string webShareAddress(const SocialPost& post);
// The text a reader sees of an HTML body: tags dropped, paragraphs and breaks as line
// breaks, a link's address after its text when they differ, entities decoded.
std::string plainTextOfHtml(const std::string& html);

}  // namespace rt
