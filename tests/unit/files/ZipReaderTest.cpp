/*
 * Writes small archives into a temporary folder with libzip itself, then reads them back through
 * the reader under test, so the expected names, sizes and bytes come from an independent writer.
 * The failure and path tests need no valid archive: one feeds two plain bytes, the other calls a
 * static function on strings alone.
 */
#include "runtime/files/ZipReader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "support/TempDir.h"

namespace {

void makeZip(const std::filesystem::path& p, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        // A name must not be empty, since back() reads its last character; a trailing slash makes
        // a folder entry, whose content is ignored.
        if (name.back() == '/') {
            zip_dir_add(z, name.c_str(), 0);
            continue;
        }
        // The last argument 0 leaves the bytes owned by the caller, and libzip reads them only in
        // zip_close, so `entries` must live until then.
        zip_source_t* s = zip_source_buffer(z, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST(ZipReader, ReadsEntriesAndFolders) {
    gwtest::TempDir dir;
    std::string big(200000, 'x');
    makeZip(dir / "a.zip", {{"assets/", ""}, {"assets/images/p.png", "PNGDATA"}, {"big.bin", big}});
    rt::ZipReader zip(dir / "a.zip");
    ASSERT_EQ(zip.entryCount(), 3u);
    EXPECT_TRUE(zip.isFolderEntry(0));
    EXPECT_EQ(zip.entryName(1), "assets/images/p.png");
    EXPECT_EQ(zip.entrySize(1), 7u);
    rt::Bytes b = zip.readEntry(1);
    EXPECT_EQ(std::string(b.begin(), b.end()), "PNGDATA");
    EXPECT_EQ(zip.readEntry(2).size(), big.size());
}

TEST(ZipReader, NotAnArchiveNamesThePath) {
    gwtest::TempDir dir;
    rt::writeFile(dir / "bad.zip", rt::Bytes{'n', 'o'});
    try {
        rt::ZipReader zip(dir / "bad.zip");
        FAIL();
    } catch (const rt::FileError& e) {
        EXPECT_EQ(e.path(), dir / "bad.zip");
    }
}

TEST(ZipReader, EntryNamesCannotLeaveTheDestination) {
    const std::filesystem::path dest = "/sd/Android/data/app";
    EXPECT_EQ(rt::ZipReader::safeEntryPath(dest, "assets/images/a.png"), dest / "assets/images/a.png");
    // "assets/../../x" goes down one and up two, ending outside `dest`; "assets/.." climbs no
    // higher than `dest` itself, yet is refused too.
    for (const char* bad : {"", "/etc/passwd", "../x", "assets/../../x", "a\\..\\b", "assets/.."})
        EXPECT_EQ(rt::ZipReader::safeEntryPath(dest, bad), std::nullopt) << bad;
}

}  // namespace
