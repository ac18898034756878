// Any bytes as markup: the tokens come out balanced, the styled text is valid UTF-8
// without control characters, and Pango lays it out without a single complaint.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "runtime/text/Fonts.h"
#include "runtime/text/Markup.h"
#include "runtime/text/StyledText.h"
#include "runtime/text/TextLayout.h"
#include "runtime/common/Utf8.h"

namespace {

// Parsed once, on the first input, and shared by later runs, so each run spends its time on the
// markup rather than on this fixed sheet.
const rt::StyleSheet& sheet() {
    static const rt::StyleSheet s = rt::StyleSheet::parse(
        "p { font-size: 20; text-indent: 4 } .name { font-weight: bold; color: #ff0000 }"
        "orv2_title_little { display: block; text-align: center } .gone { display: none } b { color: nope }"
        "p + p { text-indent: 1.5em; margin-top: 0.5em } .name + b { margin-bottom: 3; font-size: 2em }");
    return s;
}

bool fontsReady() {
    static const bool ready = [] {
        // Makes GLib abort on a warning or critical message, which turns a complaint from Pango
        // into a crash the fuzzer can see.
        g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
        rt::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        return true;
    }();
    return ready;
}

// Aborts by itself instead of using assert, so the checks still hold in a build with NDEBUG.
void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view markup(reinterpret_cast<const char*>(data), size);
    rt::MarkupDocument doc = rt::parseMarkup(markup);
    // Holds pointers to the token texts, which stay valid because doc is not changed while the
    // stack is in use.
    std::vector<const std::string*> open;
    for (const auto& t : doc.tokens) {
        if (t.kind == rt::MarkupToken::Kind::Open) open.push_back(&t.text);
        if (t.kind == rt::MarkupToken::Kind::Close) {
            check(!open.empty() && *open.back() == t.text);
            open.pop_back();
        }
    }
    check(open.empty());

    rt::StyledText text = rt::styleMarkup(doc, &sheet(), rt::TextFormat{});
    for (const auto& paragraph : text.paragraphs)
        for (const auto& run : paragraph.runs) {
            check(!run.text.empty());
            check(rt::utf8::sanitized(run.text) == run.text);
            // The loop variable is unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars
            // they would be negative and fail the 0x20 test.
            for (unsigned char c : run.text) check(c >= 0x20 && c != 0x7F);
        }

    // The size is tested first, so fonts are registered only once an input under 2048 bytes
    // arrives; longer ones skip layout and drawing.
    if (size < 2048 && fontsReady()) {
        rt::TextLayout layout(text, 120, true, {10, 4, 12});
        check(layout.textHeight() >= 0 && layout.textWidth() >= 0);
        const rt::Rect lines = layout.linesBounds();
        check(lines.width >= 0 && lines.height >= 0);
        std::vector<std::uint32_t> pixels(64 * 32);
        // The row stride is in bytes: 64 pixels of 4 bytes make 256.
        layout.render({pixels.data(), 64, 32, 64 * 4}, 0.5, {});
    }
    return 0;
}
