/*
 * Checks the thumbnail format and how page thumbnails are saved, found and removed. A file is a
 * zlib stream holding a four-byte width and then the pixels; the height is not stored but follows
 * from the length. The tests first encode and decode in memory, with damaged variants, then go
 * through Status, which looks in two folders.
 */
#include "orv/ThumbnailFile.h"

#include <gtest/gtest.h>

#include "StateFixture.h"
#include "orv/Status.h"
#include "runtime/files/Zlib.h"

namespace {

rt::Bytes bigEndian(std::uint32_t v) {
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// The decompressed content: width, then the pixels.
rt::Bytes rawThumb(std::uint32_t width, std::size_t pixelBytes, std::uint8_t fill = 0xFF) {
    // The width and the number of pixel bytes are set independently, so that contents whose length
    // does not fit their width can be built.
    rt::Bytes raw = bigEndian(width);
    raw.resize(4 + pixelBytes, fill);
    return raw;
}

std::shared_ptr<rt::BitmapData> opaquePicture(int w, int h) {
    auto b = std::make_shared<rt::BitmapData>(w, h, true, 0);
    // The colour depends on both x and y, so shifted or swapped rows would show up when the pixels
    // are compared.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | std::uint32_t(x * 2) << 16 | std::uint32_t(y * 3) << 8 | std::uint32_t((x ^ y) & 0xFF));
    return b;
}

TEST(ThumbnailFile, LayoutIsBigEndianWidthThenArgbRows) {
    // Six pixels at width 3 make 24 bytes after the width, and 24 / (3 * 4) gives the height of 2.
    const std::uint32_t px[] = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF, 0x01020304, 0xAABBCCDD};
    rt::Bytes file = orv::encodeThumbnail(3, px);
    auto raw = rt::zlibDecompress(file, 1000);
    ASSERT_TRUE(raw);
    rt::Bytes expected = {0, 0, 0, 3, 0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0, 0, 0, 0,
                          0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(*raw, expected);
    auto back = orv::decodeThumbnail(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->argb, std::vector<std::uint32_t>(std::begin(px), std::end(px)));
}

TEST(ThumbnailFile, DamagedFilesReadAsNone) {
    rt::Bytes good = rt::zlibCompress(rawThumb(108, 4 * 108 * 192));
    ASSERT_TRUE(orv::decodeThumbnail(good));
    EXPECT_EQ(orv::decodeThumbnail(good)->height, 192);
    struct Case {
        const char* what;
        rt::Bytes file;
    };
    // At width 10 a row takes 40 bytes, so 36 bytes hold no row and 128 hold three rows and 8
    // bytes over. The largest width times four does not fit in 32 bits, so the row size must not
    // be computed there. The 64 MiB case has width 1 and whole rows, which leaves its size as the
    // only reason to refuse it.
    const Case cases[] = {
        {"empty", {}},
        {"truncated", rt::Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"not zlib", rawThumb(2, 16)},
        {"width 0", rt::zlibCompress(rawThumb(0, 64))},
        {"shorter than the width", rt::zlibCompress(rt::Bytes{0, 0})},
        {"no whole row", rt::zlibCompress(rawThumb(10, 36))},
        {"a partial last row", rt::zlibCompress(rawThumb(10, 4 * 10 * 3 + 8))},
        {"huge width", rt::zlibCompress(rawThumb(0xFFFFFFFF, 64))},
        // A few kilobytes that would inflate to far more than any thumbnail.
        {"decompression bomb", rt::zlibCompress(rawThumb(1, 64 * 1024 * 1024, 0))},
    };
    for (const Case& c : cases) EXPECT_EQ(orv::decodeThumbnail(c.file), std::nullopt) << c.what;
}

TEST(Thumbnails, SaveAndLoadRoundTripByteExact) {
    gwtest::StateFolders f;
    orv::Status s("com.test.thumbs");
    auto picture = opaquePicture(108, 192);
    ASSERT_TRUE(s.saveThumb(7, *picture));
    const auto file = f.folders.documents / "thumbPages/thumbPage7.bmd";
    rt::Bytes saved = rt::readFile(file);

    // The requested size only sets the scale: the bitmap keeps its 108 by 192 pixels and is shown
    // at 54 / 108 = 0.5 and 96 / 192 = 0.5.
    rt::BitmapPtr shown = s.loadThumb(7, 54, 96);
    ASSERT_TRUE(shown);
    const auto& data = *shown->bitmapData();
    EXPECT_EQ(data.width(), 108);
    EXPECT_EQ(data.height(), 192);
    EXPECT_DOUBLE_EQ(shown->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(shown->scaleY(), 0.5);
    EXPECT_EQ(data.getPixels({0, 0, 108, 192}), picture->getPixels({0, 0, 108, 192}));

    // Saving what was loaded must give the same file again, so repeated saving does not wear the
    // picture down.
    ASSERT_TRUE(s.saveThumb(7, data));
    EXPECT_EQ(rt::readFile(file), saved);
}

TEST(Thumbnails, ReadyMadeOnesWinAndRemovingTakesOnlyTheDocumentsFolder) {
    gwtest::StateFolders f;
    orv::Status s("com.test.thumbs");
    EXPECT_NO_THROW(s.removeThumb());  // no folder yet
    for (unsigned p = 0; p <= 120; ++p) EXPECT_EQ(s.loadThumb(p, 10, 10), nullptr);

    s.saveThumb(3, *opaquePicture(4, 4));
    // Given another width than the saved one, 6 against 4, so the width of the loaded thumbnail
    // tells which folder it came from.
    auto readyMade = opaquePicture(6, 2);
    rt::writeFile(f.folders.privateData / "assets/images/thumbPages/thumbPage3.bmd",
                  orv::encodeThumbnail(6, readyMade->getPixels({0, 0, 6, 2})));
    rt::BitmapPtr t = s.loadThumb(3, 6, 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->bitmapData()->width(), 6);

    s.saveThumb(4, *opaquePicture(4, 4));
    f.write(f.folders.documents / "thumbPages/thumbPage5.bmd", "garbage");
    EXPECT_EQ(s.loadThumb(5, 4, 4), nullptr);
    // Larger than any thumbnail can be: refused without reading it all.
    rt::Bytes huge = rt::zlibCompress(rawThumb(4, 16));
    // The file begins with a well-formed thumbnail of one row and is then padded to one byte past
    // the limit.
    huge.resize(orv::THUMBNAIL_MAX_FILE_BYTES + 1);
    rt::writeFile(f.folders.documents / "thumbPages/thumbPage6.bmd", huge);
    EXPECT_EQ(s.loadThumb(6, 4, 4), nullptr);
    s.removeThumb();
    EXPECT_FALSE(rt::folderExists(f.folders.documents / "thumbPages"));
    EXPECT_EQ(s.loadThumb(4, 4, 4), nullptr);
    EXPECT_TRUE(s.loadThumb(3, 6, 2));  // the ready-made one is not ours to remove
}

}  // namespace
