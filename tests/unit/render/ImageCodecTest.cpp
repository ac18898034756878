// Picture codecs: decoding PNG and JPEG, refusing bad or absurd input, and
// deterministic PNG encoding.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "runtime/async/AsyncQueue.h"
#include "runtime/render/Image.h"
#include "runtime/render/ImageAhead.h"
#include "runtime/render/Jpeg.h"
#include "runtime/render/Png.h"
#include "tests/unit/render/Probe.h"

using namespace rt;
using render::ImageError;

namespace {

// Feeds fixture files and small hand-made byte vectors to the decoders and the PNG encoder, then
// checks sizes, transparency, pixels and error text. Damaged input is made by cutting a good
// fixture short or patching its header, so a test reaches one chosen refusal. The last test
// decodes ahead through a queue it registers for its own duration, and compares the result with a
// plain decode of the same bytes.
std::vector<std::uint8_t> fixture(const char* name) {
    std::ifstream in(std::string(GW_FIXTURES_DIR) + "/image/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Turns the outcome into text: the ImageError's message, or "decoded" if nothing was thrown, so a
// wrong success shows up in the failed comparison. Other exception types pass through.
std::string errorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        render::decodeImage(bytes);
    } catch (const ImageError& e) {
        return e.what();
    }
    return "decoded";
}

// Writes the highest byte first: 100000 is 0x000186A0 and goes in as 00 01 86 A0. The caller must
// leave four bytes from `at`.
void putBe32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

}  // namespace

TEST(ImageCodec, DecodesPngAndJpegBySignature) {
    const auto png = render::decodeImage(fixture("green6x4.png"));
    EXPECT_EQ(png->width(), 6);
    EXPECT_EQ(png->height(), 4);
    EXPECT_FALSE(png->transparent());
    EXPECT_EQ(png->getPixel32(5, 3), 0xFF00FF00u);

    const auto pal = render::decodeImage(fixture("palette-trns2x2.png"));
    EXPECT_TRUE(pal->transparent());
    EXPECT_EQ(pal->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pal->getPixel32(1, 1) >> 24, 0u);

    const auto jpg = render::decodeImage(fixture("rgb16x8.jpg"));
    EXPECT_EQ(jpg->width(), 16);
    EXPECT_FALSE(jpg->transparent());
    // JPEG is lossy, so colours are compared within 8, at points well to either side of the
    // middle.
    EXPECT_ARGB_NEAR(jpg->getPixel32(2, 4), 0xFFFF0000, 8);
    EXPECT_ARGB_NEAR(jpg->getPixel32(13, 4), 0xFF0000FF, 8);

    const auto grey = render::decodeImage(fixture("gray-progressive4x4.jpg"));
    EXPECT_EQ(grey->height(), 4);
    const std::uint32_t top = grey->getPixel32(1, 0), bottom = grey->getPixel32(1, 3);
    EXPECT_EQ(top & 255, (top >> 16) & 255);  // grey comes out as equal channels
    EXPECT_GT(top & 255, bottom & 255);
}

TEST(ImageCodec, BadBytesGiveAReason) {
    EXPECT_EQ(errorOf({}), "picture is empty (0 bytes)");
    EXPECT_EQ(errorOf({'G', 'I', 'F', '8', '9', 'a'}), "picture is neither PNG nor JPEG (unknown signature)");
    auto png = fixture("green6x4.png");
    png.resize(png.size() / 2);
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(errorOf(png).rfind("bad PNG: ", 0), 0u) << errorOf(png);
    // Begins as a JPEG does, so it gets past the signature check and fails in the decoder.
    std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34};
    EXPECT_EQ(errorOf(jpeg).rfind("bad JPEG: ", 0), 0u) << errorOf(jpeg);
    EXPECT_THROW(render::decodeJpeg({}), ImageError);
}

TEST(ImageCodec, AbsurdDimensionsAreRefusedBeforeDecoding) {
    // PNG: width in the IHDR chunk (bytes 16..19), its CRC recomputed.
    auto png = fixture("green6x4.png");
    putBe32(png, 16, 100000);
    // A PNG chunk's CRC covers its type and data, here 4 + 13 bytes from offset 12, and is stored
    // right after them at 29. A stale CRC could get the file refused for that instead of its size.
    putBe32(png, 29, std::uint32_t(crc32(0, png.data() + 12, 17)));
    EXPECT_NE(errorOf(png).find("PNG picture too large: 100000x4"), std::string::npos) << errorOf(png);
    // JPEG: height and width of the frame header.
    auto jpg = fixture("rgb16x8.jpg");
    // In a baseline frame header the marker is followed by two length bytes and one of precision,
    // so height lies at i + 5 and width at i + 7.
    for (size_t i = 0; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            jpg[i + 5] = jpg[i + 7] = 0xEA;  // 60000 x 60000
            jpg[i + 6] = jpg[i + 8] = 0x60;
            break;
        }
    EXPECT_NE(errorOf(jpg).find("JPEG picture too large: 60000x60000"), std::string::npos) << errorOf(jpg);
}

TEST(ImageCodec, PngEncodingIsDeterministicAndRoundTrips) {
    BitmapData a(5, 3, true, 0);
    a.setPixel32(0, 0, 0xFFFF0000);
    a.setPixel32(4, 2, 0x80FF0000);  // survives premultiplication exactly
    a.setPixel32(2, 1, 0x00000000);
    BitmapData b(5, 3, true, 0);
    // The same pixels arrive by another route, so equal files show that only content counts.
    b.setPixels({0, 0, 5, 3}, a.getPixels({0, 0, 5, 3}));
    const auto bytes = render::encodePng(a);
    EXPECT_EQ(bytes, render::encodePng(b));
    EXPECT_EQ(bytes, render::encodePng(a));
    const auto back = render::decodePng(bytes);
    EXPECT_TRUE(back->transparent());
    EXPECT_EQ(back->getPixels({0, 0, 5, 3}), a.getPixels({0, 0, 5, 3}));

    BitmapData opaque(3, 2, false, 0xFF123456);
    // Written straight into the buffer, bypassing setPixel32.
    opaque.data()[0] = 0x00ABCDEF;  // an undefined alpha byte must not reach the file
    const auto o = render::decodePng(render::encodePng(opaque));
    EXPECT_FALSE(o->transparent());
    EXPECT_EQ(o->getPixel32(0, 0), 0xFFABCDEFu);
    EXPECT_EQ(o->getPixel32(2, 1), 0xFF123456u);
}

// A load takes the picture decoded ahead of the same path and bytes only, with its very
// pixels or its decoding's error; a handle dropped or claimed once is not claimed again.
TEST(ImageCodec, APictureDecodedAheadIsTakenForTheSameBytesOnly) {
    AsyncQueue queue;
    setAsyncQueue(&queue);
    const std::string path = "assets/movieclips/Sample.png";
    const auto png = fixture("green6x4.png"), jpg = fixture("rgb16x8.jpg");
    auto damaged = png;
    damaged.resize(damaged.size() / 2);
    for (const auto& bytes : {png, jpg}) {
        auto ahead = render::ImageAhead::decode(path, bytes);
        // Claims that don't match come first: they must return null and leave the handle
        // claimable.
        EXPECT_EQ(render::ImageAhead::claim(path, bytes == png ? jpg : png), nullptr);
        EXPECT_EQ(render::ImageAhead::claim("assets/other.png", bytes), nullptr);
        const auto claimed = render::ImageAhead::claim(path, bytes);
        ASSERT_EQ(claimed, ahead);
        // `ahead` still holds the handle, so null here comes from the earlier claim, not from a
        // drop.
        EXPECT_EQ(render::ImageAhead::claim(path, bytes), nullptr) << "claimed twice";
        const auto taken = claimed->take();
        const auto plain = render::decodeImage(bytes);
        ASSERT_TRUE(taken);
        ASSERT_EQ(taken->width(), plain->width());
        ASSERT_EQ(taken->height(), plain->height());
        EXPECT_EQ(taken->transparent(), plain->transparent());
        EXPECT_EQ(differingPixels(*taken, *plain), 0);
    }
    auto broken = render::ImageAhead::decode(path, damaged);
    try {
        // The claim itself succeeds for damaged bytes; the decoding's error comes out of take().
        render::ImageAhead::claim(path, damaged)->take();
        ADD_FAILURE() << "damaged bytes decoded";
    } catch (const ImageError& e) {
        EXPECT_EQ(std::string(e.what()), errorOf(damaged));
    }
    render::ImageAhead::decode(path, png);  // dropped at once
    EXPECT_EQ(render::ImageAhead::claim(path, png), nullptr);
    // The queue is a local, so it is unregistered before it goes out of scope.
    setAsyncQueue(nullptr);
}
