/*
 * Builds the screen shown in place of a book that will not open: a filled background with one
 * block of wrapped text. Sizes are fractions of the width and height passed in, so the layout
 * scales with the window.
 */
#include "app/ErrorScreen.h"

#include <filesystem>

#include "runtime/text/Fonts.h"
#include "runtime/text/TextField.h"

namespace app {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives an empty name when the font file is absent, cannot be registered or holds no family. The
// caller then keeps the text field's default font, so a font failure does not stop the error from
// being shown.
std::string fallbackFamily() {
    try {
        if (std::filesystem::exists(kFallbackFont)) {
            const auto families = rt::registerFontFile(kFallbackFont);
            if (!families.empty()) return families.front();
        }
    } catch (const rt::FontError&) {
    }
    return {};
}

}  // namespace

rt::SpritePtr makeErrorScreen(double width, double height, const std::string& message) {
    auto screen = rt::make<rt::Sprite>();
    screen->setName("errorScreen");
    screen->graphics().beginFill(0x1A1414, 1);
    screen->graphics().drawRect(0, 0, width, height);
    screen->graphics().endFill();

    auto text = rt::make<rt::TextField>();
    rt::TextFormat format = text->defaultTextFormat();
    if (auto family = fallbackFamily(); !family.empty()) format.font = family;
    format.size = width / 24;
    format.color = 0xE8DCC8;
    text->setDefaultTextFormat(format);
    text->setWordWrap(true);
    text->setMultiline(true);
    // The margins are even: 0.08 + 0.84 + 0.08 of the width and 0.1 + 0.8 + 0.1 of the height. At
    // 1080 wide the text is 45 in size and starts at x = 86.4.
    text->setBoxSize(width * 0.84, height * 0.8);
    text->setPosition(width * 0.08, height * 0.1);
    text->setText("The book cannot be opened.\n\n" + message);
    screen->addChild(text);
    return screen;
}

}  // namespace app
