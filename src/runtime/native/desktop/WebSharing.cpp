/*
 * Turns mail drafts and social posts into addresses and passes them to the `open` callback given
 * to makeWebSharing. A composer builds its address, calls the callback at once, and queues the
 * outcome through the tweener, so the caller hears back only after the composer has returned. HTML
 * mail bodies are first reduced to plain text by a small tag scanner that relies on the attribute
 * and entity helpers.
 */
#include <utility>

#include "runtime/native/Sharing.h"
#include "runtime/net/Net.h"
#include "runtime/tween/Tweener.h"

namespace rt {

namespace {

// The networks' own public pages for sharing a link from a browser.
constexpr const char* kTwitterShare = "https://twitter.com/intent/tweet?";
constexpr const char* kFacebookShare = "https://www.facebook.com/sharer/sharer.php?";

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The value of attribute `name` inside one tag's text, or empty.
std::string attributeOf(const std::string& tag, const std::string& name) {
    // The lowercase copy serves only the search. The value is cut from the original tag at the
    // same offsets, so the case of an address survives.
    const std::string low = lower(tag);
    auto at = low.find(name + "=");
    if (at == std::string::npos) return {};
    at += name.size() + 1;
    if (at >= tag.size()) return {};
    const char quote = tag[at];
    if (quote == '"' || quote == '\'') {
        const auto end = tag.find(quote, at + 1);
        return tag.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    // An unquoted value ends at the first white space, or with the tag.
    const auto end = tag.find_first_of(" \t\r\n>", at);
    return tag.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Works in a single pass and never rereads its own output, so "&amp;lt;" becomes "&lt;" and not
// "<". An entity outside the table is kept as written.
std::string decodeEntities(const std::string& s) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&') {
            for (const auto& [entity, text] : kEntities) {
                const std::string e(entity);
                if (s.compare(i, e.size(), e) == 0) {
                    out += text;
                    i += e.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += s[i++];
    }
    return out;
}

class WebSharing : public SharingService {
public:
    explicit WebSharing(std::function<bool(const std::string&)> open) : open_(std::move(open)) {}

    bool canSendMail() const override { return true; }
    bool isChannelAvailable(SocialChannel channel) const override { return channel != SocialChannel::Sms; }

    void mailComposer(const MailDraft& draft, ShareOutcome outcome) override {
        report(std::move(outcome), MAIL_RESULT, open_(mailtoAddress(draft)));
    }

    void socialComposer(const SocialPost& post, ShareOutcome outcome) override {
        const std::string address = webShareAddress(post);
        // SMS has no address, so `open_` is not called and the outcome is FAILED.
        report(std::move(outcome), SHARE_RESULT, !address.empty() && open_(address));
    }

private:
    // Static, with everything captured by value, so a queued outcome does not depend on this
    // object still existing. `kind` is kept as a bare pointer and must therefore be a string that
    // lives on, as the service's constants do.
    static void report(ShareOutcome outcome, const char* kind, bool opened) {
        if (!outcome) return;
        tweens().delayedCall(0, [outcome = std::move(outcome), kind, opened] {
            outcome(kind, opened ? HANDED_OVER : FAILED);
        });
    }

    // Must hold a callable, since calling an empty std::function throws.
    std::function<bool(const std::string&)> open_;
};

}  // namespace

void SharingService::facebookDialog(const FacebookShare&, std::function<void(const std::string&)> done) {
    // A service without the dialog: it fails, as the dialog of an outdated app would.
    if (done) tweens().delayedCall(0, [done = std::move(done)] { done(FAILED); });
}

const char* socialChannelName(SocialChannel channel) {
    switch (channel) {
        case SocialChannel::Facebook: return "facebook";
        case SocialChannel::Twitter: return "twitter";
        case SocialChannel::Sms: return "sms";
    }
    return "";
}

// Alternates between runs of text and tags. Text is decoded and copied, and also gathered in
// `linkText` while inside a link, so that the closing tag can compare it with the address. Tags
// without a branch below vanish, but the text between them stays. A tag that is never closed
// swallows the rest of the input.
std::string plainTextOfHtml(const std::string& html) {
    std::string out;
    std::string pendingLink;
    std::string linkText;
    bool inLink = false;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            const auto next = html.find('<', i);
            const std::string text = decodeEntities(html.substr(i, next == std::string::npos ? std::string::npos : next - i));
            out += text;
            if (inLink) linkText += text;
            i = next == std::string::npos ? html.size() : next;
            continue;
        }
        const auto end = html.find('>', i);
        const std::string tag = html.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        i = end == std::string::npos ? html.size() : end + 1;
        const std::string low = lower(tag);
        // The search skips a leading slash so that a closing tag keeps it: "/p" stays "/p", while
        // "br/" is cut to "br".
        const std::string name = low.substr(0, low.find_first_of(" \t\r\n/", low[0] == '/' ? 1 : 0));
        if (name == "br" || name == "br/") {
            out += '\n';
        } else if (name == "/p" || name == "/div" || name == "/h1" || name == "/h2" || name == "/li") {
            // Adds a break only if the line is not already ended, so a paragraph closing inside a
            // div gives one break, not two.
            if (!out.empty() && out.back() != '\n') out += '\n';
        } else if (name == "a") {
            inLink = true;
            linkText.clear();
            pendingLink = decodeEntities(attributeOf(tag, "href"));
        } else if (name == "/a") {
            // A link with text T and address U becomes "T (U)"; when both are the same it is
            // written once.
            if (inLink && !pendingLink.empty() && pendingLink != linkText) out += " (" + pendingLink + ")";
            inLink = false;
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string mailtoAddress(const MailDraft& draft) {
    std::string to;
    for (const auto& r : draft.recipients) {
        if (!to.empty()) to += ',';
        // Each recipient is encoded alone, so the commas between them remain separators. With no
        // recipients the address begins "mailto:?".
        to += percentEncode(r);
    }
    // Appended one by one: g++ 12 at -O3 reports a false overlap in a chain of operator+.
    std::string address = "mailto:";
    address += to;
    address += '?';
    address += formEncode({{"subject", draft.subject},
                           {"body", draft.bodyIsHtml ? plainTextOfHtml(draft.body) : draft.body}});
    return address;
}

std::string webShareAddress(const SocialPost& post) {
    switch (post.channel) {
        case SocialChannel::Twitter: return kTwitterShare + formEncode({{"text", post.message}, {"url", post.link}});
        // Only the link goes to Facebook; the post's message is not part of the address.
        case SocialChannel::Facebook: return kFacebookShare + formEncode({{"u", post.link}});
        case SocialChannel::Sms: break;
    }
    return {};
}

std::unique_ptr<SharingService> makeWebSharing(std::function<bool(const std::string&)> open) {
    return std::make_unique<WebSharing>(std::move(open));
}

}  // namespace rt
