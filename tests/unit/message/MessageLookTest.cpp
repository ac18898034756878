// What the reader sees of each message once it has played in, over a parchment page:
// a dark blood band across the middle for the death, a light strip above the options
// for the hint, and the page untouched around them. Writes the pictures beside the test
// (message_<type>_<language>.png) for a look.
#include <gtest/gtest.h>

#include <fstream>

#include "MessageWorld.h"
#include "runtime/render/Png.h"

namespace {

using gwtest::MessageWorld;
using orv::Message;

constexpr std::uint32_t kPage = 0xFFD9C7A0;

struct Look {
    const char* type;
    const char* language;
    double bandCentre;  // percent of the screen height
    double textRow;     // the first line of words
    bool dark;
};

int red(std::uint32_t c) { return (c >> 16) & 0xFF; }
int green(std::uint32_t c) { return (c >> 8) & 0xFF; }
int blue(std::uint32_t c) { return c & 0xFF; }
int luma(std::uint32_t c) { return (2 * red(c) + 5 * green(c) + blue(c)) / 8; }

TEST(MessageLook, EachMessageShowsItsBandWhereItWasDrawnOverTheUntouchedPage) {
    const Look looks[] = {
        {Message::INFO_DEATH, "en", 50.8, 44.0, true},
        {Message::INFO_DEATH, "es", 50.8, 44.0, true},
        {Message::INFO_SELECTION, "en", 61.5, 59.8, false},
        {Message::INFO_SELECTION, "es", 61.5, 59.8, false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(std::string(look.type) + " " + look.language);
        MessageWorld w(look.language);
        w.paintPage(kPage);
        w.message().show(look.type, 1, 5);
        ASSERT_TRUE(w.untilShown());
        w.frames(2 * 30);
        const rt::BitmapData shot = w.screen();
        const auto png = rt::render::encodePng(shot);
        std::ofstream(std::string("message_") + look.type + "_" + look.language + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

        const int H = MessageWorld::H;
        const int centre = static_cast<int>(look.bandCentre / 100 * H);
        // Left of the texts, in the band's body.
        const std::uint32_t band = shot.getPixel32(30, centre);
        if (look.dark) {
            EXPECT_LT(luma(band), 60);
            EXPECT_GT(red(band), 2 * blue(band));
        } else {
            EXPECT_GT(luma(band), 190);
            EXPECT_NE(band, kPage);
        }
        // Well above and below the message the page shows as it is.
        EXPECT_EQ(shot.getPixel32(30, H / 5) | 0xFF000000, kPage);
        EXPECT_EQ(shot.getPixel32(30, H - H / 10) | 0xFF000000, kPage);
        // The words stand out of the band.
        const int row = static_cast<int>(look.textRow / 100 * H);
        int contrast = 0;
        for (int x = 0; x < MessageWorld::W; x += 2)
            contrast = std::max(contrast, std::abs(luma(shot.getPixel32(x, row)) - luma(shot.getPixel32(30, row))));
        EXPECT_GT(contrast, 100);
    }
}

}  // namespace
