// Sharing on a desktop: what the mail client and the browser are handed.
#include <gtest/gtest.h>

#include "runtime/native/Native.h"
#include "runtime/native/Sharing.h"
#include "runtime/tween/Tweener.h"

namespace {

// Each row pairs an HTML body with its exact plain text, so stray whitespace fails too. Paragraphs
// are parted by one newline with none left after the last, and a lone "<" at the end is dropped
// along with the space before it.
TEST(WebSharing, HtmlBodiesTravelAsTheTextAReaderSees) {
    struct Case {
        const char* html;
        const char* text;
    };
    // The two link rows differ because a link whose text already is its address is written once,
    // while "our site" gets the address after it in parentheses, with &amp; in the href decoded to
    // &.
    const Case cases[] = {
        {"<p>One</p><p>Two</p>", "One\nTwo"},
        {"a<br>b<BR/>c", "a\nb\nc"},
        {"<b>Bold</b> &amp; &lt;plain&gt; &quot;x&quot; &#39;y&#39;", "Bold & <plain> \"x\" 'y'"},
        {"<a href=\"https://x.example/\">https://x.example/</a>", "https://x.example/"},
        {"<a href='https://x.example/?a=1&amp;b=2'>our site</a>", "our site (https://x.example/?a=1&b=2)"},
        {"<html><body><p>Hi</p></body></html>", "Hi"},
        {"no tags at all", "no tags at all"},
        {"<p>unclosed", "unclosed"},
        {"trailing <", "trailing"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::plainTextOfHtml(c.html), c.text) << c.html;
}

// The body is turned into plain text first and percent-encoded afterwards:
// "<p>Line</p><p>Two?</p>" becomes "Line", a newline and "Two?", then Line%0ATwo%3F.
TEST(WebSharing, MailtoCarriesRecipientsSubjectAndBody) {
    rt::MailDraft draft;
    draft.subject = "Hi & bye";
    draft.body = "<p>Line</p><p>Two?</p>";
    draft.bodyIsHtml = true;
    EXPECT_EQ(rt::mailtoAddress(draft), "mailto:?subject=Hi%20%26%20bye&body=Line%0ATwo%3F");
    // The comma between recipients stays literal because it separates them, while characters
    // inside each one are escaped, @ included. With bodyIsHtml off the same body is plain text, so
    // its tags survive as %3Cp%3E and so on.
    draft.recipients = {"a@x.example", "b c@x.example"};
    draft.bodyIsHtml = false;
    EXPECT_EQ(rt::mailtoAddress(draft),
              "mailto:a%40x.example,b%20c%40x.example?subject=Hi%20%26%20bye&body=%3Cp%3ELine%3C%2Fp%3E%3Cp%3ETwo%3F%3C%2Fp%3E");
}

TEST(WebSharing, ChannelsAndTheirOutcomes) {
    rt::Tweener tweener;
    rt::setTweens(&tweener);
    std::vector<std::string> opened;
    bool opens = true;
    // The opener holds `opens` by reference, so changing the flag later makes the same sharing
    // object meet a failing desktop.
    auto sharing = rt::makeWebSharing([&](const std::string& a) {
        opened.push_back(a);
        return opens;
    });
    EXPECT_TRUE(sharing->canSendMail());
    EXPECT_TRUE(sharing->isChannelAvailable(rt::SocialChannel::Twitter));
    EXPECT_TRUE(sharing->isChannelAvailable(rt::SocialChannel::Facebook));
    EXPECT_FALSE(sharing->isChannelAvailable(rt::SocialChannel::Sms));
    EXPECT_FALSE(sharing->isFacebookDialogAvailable());

    std::vector<std::string> outcomes;
    const auto note = [&](const std::string& kind, const std::string& result) { outcomes.push_back(kind + " " + result); };
    sharing->socialComposer({rt::SocialChannel::Twitter, "Read it", nullptr, "https://x.example/"}, note);
    // Never inside the call that opened it.
    EXPECT_TRUE(outcomes.empty());
    // Outcomes wait on the installed tweener, so one frame's advance is what delivers them.
    tweener.advance(1.0 / 30);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"SHARE_RESULT HANDED_OVER"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://twitter.com/intent/tweet?text=Read%20it&url=https%3A%2F%2Fx.example%2F");

    // A desktop that cannot open the address: the composer failed.
    opens = false;
    outcomes.clear();
    sharing->mailComposer({}, note);
    tweener.advance(1.0 / 30);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"MAIL_RESULT FAILED"}));
    // The tweener is local to this test, so the global pointer to it has to go before it does.
    rt::setTweens(nullptr);
}

TEST(RecordedNative, OpensOnlyWebAndMailAddresses) {
    rt::RecordedNative native;
    for (const char* a : {"https://x.example/", "http://x.example/", "mailto:?subject=a", "file:///etc/passwd",
                          "javascript:alert(1)", "x.example"})
        native.openUrl(a);
    // Refused addresses leave no entry at all, and the accepted ones keep their order.
    EXPECT_EQ(native.takeOpenedUrls(),
              (std::vector<std::string>{"https://x.example/", "http://x.example/", "mailto:?subject=a"}));
    EXPECT_EQ(native.sharing(), nullptr);
    native.offerDesktopSharing(true);
    EXPECT_NE(native.sharing(), nullptr);
}

}  // namespace
