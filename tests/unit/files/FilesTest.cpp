/*
 * Checks the file helpers, the desktop folder layout and the zlib wrappers against real files and
 * bytes. Each file test works in a temporary directory of its own, so these tests share no files.
 * Failures come back in two ways that the tests keep apart: readFile throws a FileError with path
 * and reason, while readFileAtMost and zlibDecompress return nullopt. The Folders test is the one
 * that changes process-wide state, through setFolders.
 */
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "runtime/files/Zlib.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

#include "support/TempDir.h"

namespace {

rt::Bytes bytesOf(const std::string& s) { return rt::Bytes(s.begin(), s.end()); }

TEST(Files, WriteCreatesFoldersAndReplacesTheWholeFile) {
    gwtest::TempDir dir;
    auto p = dir / "a/b/c.bin";
    // The first text is 21 bytes and the second 6, so a file overwritten in place without being
    // cut would keep a tail of the first.
    rt::writeFile(p, bytesOf("first content, longer"));
    rt::writeFile(p, bytesOf("second"));
    EXPECT_EQ(rt::readTextFile(p), "second");
    EXPECT_TRUE(rt::fileExists(p));
    EXPECT_FALSE(rt::folderExists(p));
    EXPECT_TRUE(rt::folderExists(dir / "a/b"));
    // Only the file itself is left behind, no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "a/b"), {}), 1);
}

TEST(Files, ReadErrorsNameThePathAndReason) {
    gwtest::TempDir dir;
    try {
        rt::readFile(dir / "missing.xml");
        FAIL() << "no error";
    } catch (const rt::FileError& e) {
        EXPECT_EQ(e.path(), dir / "missing.xml");
        EXPECT_EQ(e.reason(), "file not found");
        EXPECT_NE(std::string(e.what()).find("missing.xml"), std::string::npos);
    }
    EXPECT_THROW(rt::readFile(dir.path()), rt::FileError);
}

TEST(Files, BoundedReadRefusesLargerFiles) {
    gwtest::TempDir dir;
    rt::writeFile(dir / "f", bytesOf("12345"));
    EXPECT_EQ(rt::readFileAtMost(dir / "f", 5), bytesOf("12345"));
    // The limit is inclusive: five bytes pass at 5. At 4 the result is nullopt, not the first four
    // bytes, and a missing file or a folder gives the same.
    EXPECT_EQ(rt::readFileAtMost(dir / "f", 4), std::nullopt);
    EXPECT_EQ(rt::readFileAtMost(dir / "none", 100), std::nullopt);
    EXPECT_EQ(rt::readFileAtMost(dir.path(), 100), std::nullopt);
}

TEST(Files, RemoveFolderTakesEverythingAndIgnoresAbsence) {
    gwtest::TempDir dir;
    rt::writeFile(dir / "t/x/1", bytesOf("1"));
    rt::writeFile(dir / "t/2", bytesOf("2"));
    rt::removeFolder(dir / "t");
    EXPECT_FALSE(std::filesystem::exists(dir / "t"));
    EXPECT_NO_THROW(rt::removeFolder(dir / "t"));
}

TEST(Files, LeftoverTemporariesOfEndedWritersAreRemoved) {
    gwtest::TempDir dir;
    // A pid far above any the kernel hands out: its writer is surely gone.
    const std::vector<std::string> stale = {"store.sqlite.tmp4999999-0", "thumbPages/thumbPage3.bmd.tmp4999999-12"};
    const std::vector<std::string> kept = {
        "thumbPages/thumbPage4.bmd",
        "notes.tmp",                                              // not one of writeFile's names
        "a.tmp12x-1",                                             // nor this
        "live.bmd.tmp" + std::to_string(::getpid()) + "-3",  // a writer that still runs
    };
    for (const auto& name : stale) rt::writeFile(dir / name, bytesOf("x"));
    for (const auto& name : kept) rt::writeFile(dir / name, bytesOf("x"));
    // A temporary is known by .tmp, a pid, a dash and a number at the end of its name, in
    // subfolders too. It goes only if its writer has ended, which is why this test's own pid
    // protects live.bmd.
    EXPECT_EQ(rt::removeLeftoverTemporaries(dir.path()), stale.size());
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_EQ(rt::removeLeftoverTemporaries(dir / "absent"), 0u);
}

TEST(Folders, DesktopDocumentsLieBelowTheDataFolder) {
    rt::Folders f = rt::desktopFolders("/book", "/data");
    EXPECT_EQ(f.install, "/book");
    EXPECT_EQ(f.privateData, "/data");
    EXPECT_EQ(f.documents, "/data/documents");
    rt::setFolders(f);
    EXPECT_EQ(rt::folders().documents, "/data/documents");
}

TEST(Zlib, RoundTripsAndWritesAStandardStream) {
    std::mt19937 rng(7);
    rt::Bytes data(100000);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng() % 16);
    rt::Bytes z = rt::zlibCompress(data);
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(z[0] & 0x0F, 8);                   // deflate
    // The first two bytes, read as one big-endian number, must divide by 31: 0x78 0x9C, for
    // example, is 30876 = 31 * 996.
    EXPECT_EQ(((z[0] << 8) | z[1]) % 31, 0);     // header check bits
    // A limit equal to the exact size is enough, and empty data comes back as an empty value, not
    // as nullopt.
    EXPECT_EQ(rt::zlibDecompress(z, data.size()), data);
    EXPECT_EQ(rt::zlibDecompress(rt::zlibCompress({}), 0), rt::Bytes{});
}

TEST(Zlib, RejectsDamagedStreams) {
    rt::Bytes data(5000, 42);
    rt::Bytes z = rt::zlibCompress(data);
    struct Case {
        const char* what;
        rt::Bytes input;
        std::size_t limit;
    };
    // A zlib stream ends in a four-byte checksum. Cutting three bytes leaves the compressed data
    // whole but the checksum incomplete; flipping a bit of the last byte, below, makes it wrong.
    rt::Bytes truncated(z.begin(), z.end() - 3);
    rt::Bytes trailing = z;
    trailing.push_back(0);
    rt::Bytes badCheck = z;
    badCheck.back() ^= 1;
    const Case cases[] = {
        {"empty", {}, 1 << 20},
        {"not zlib", bytesOf("plain text, not compressed"), 1 << 20},
        {"truncated", truncated, 1 << 20},
        {"trailing bytes", trailing, 1 << 20},
        {"bad checksum", badCheck, 1 << 20},
        {"over the limit", z, data.size() - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::zlibDecompress(c.input, c.limit), std::nullopt) << c.what;
}

}  // namespace
