// Unpacking the expansion archive: what a first start, a second one and a start after a
// lost file write; entries that would land outside the folder; damaged archives; a disk
// that refuses to take more.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>

#include "orv/ExpansionFile.h"
#include "runtime/files/FileError.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kArchive = "Android/obb/com.gloamwick.demo/main.1000000.com.gloamwick.demo.obb";
constexpr const char* kTarget = "Android/data/com.gloamwick.demo";

struct Entry {
    std::string name;
    std::string bytes;  // ignored for folders (names ending in '/')
    bool link = false;
};

// Builds a real archive with libzip. An ASSERT here returns only from this helper, so the calling
// test goes on after a failure.
void makeZip(const fs::path& file, const std::vector<Entry>& entries) {
    fs::create_directories(file.parent_path());
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            ASSERT_GE(zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0) << e.name;
            continue;
        }
        // libzip does not copy the buffer and reads it only at zip_close, so entries must stay
        // alive until then; the 0 leaves its memory with the caller.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t at = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(at, 0) << e.name << ": " << zip_strerror(z);
        // The high 16 bits of the external attributes hold the Unix mode, and S_IFLNK there marks
        // the entry as a symbolic link whose bytes are the path it points to.
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(at), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Points the process-wide folders into a temporary directory for each test and clears them
// afterwards. dir is a member, so it exists before SetUp and goes only after TearDown.
class ExpansionTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setFolders(rt::desktopFolders(dir / "book", dir / "data")); }
    void TearDown() override { rt::setFolders({}); }

    fs::path documents() const { return rt::folders().documents; }
    fs::path target() const { return documents() / kTarget; }

    gwtest::TempDir dir;
};

// Bytes that do not compress, so the picture fills most of the archive.
std::string noise(std::size_t n) {
    std::string out(n, '\0');
    // A xorshift generator with a fixed start gives the same bytes at each call, so a test can
    // compare a file with a fresh noise(300000). The start must not be zero, or every byte would
    // be zero.
    std::uint32_t x = 2463534242u;
    for (auto& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

// Three folders and two files, five entries in all; the counts expected below come from this list.
const std::vector<Entry> kBook = {
    {"assets/", ""},
    {"assets/movieclips/", ""},
    {"assets/movieclips/Anime_Page008.clip", "GWCL clip bytes"},
    {"assets/images/", ""},
    {"assets/images/backdrop.png", noise(300000)},  // larger than one read
};

TEST_F(ExpansionTest, FirstStartWritesEverythingSecondNothingALostFileComesBack) {
    makeZip(documents() / kArchive, kBook);
    int calls = 0;
    orv::ExpansionFile first(kArchive, kTarget, [&] { ++calls; });
    ASSERT_TRUE(first.unpack(false));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(first.outcome.written,
              (std::vector<std::string>{"assets/movieclips/Anime_Page008.clip", "assets/images/backdrop.png"}));
    EXPECT_EQ(first.outcome.foldersMade, 3u);
    EXPECT_EQ(readAll(target() / "assets/movieclips/Anime_Page008.clip"), "GWCL clip bytes");
    EXPECT_EQ(readAll(target() / "assets/images/backdrop.png"), noise(300000));

    // A file the reader's own tools changed stays as it is: nothing is rewritten.
    std::ofstream(target() / "assets/images/backdrop.png") << "kept";
    orv::ExpansionFile second(kArchive, kTarget, [&] { ++calls; });
    // Presence alone decides: both files and all three folders exist, so five entries are skipped,
    // although one file's content no longer matches the archive. The callback runs all the same.
    ASSERT_TRUE(second.unpack(false));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(second.outcome.written.empty());
    EXPECT_EQ(second.outcome.skipped, 5u);
    EXPECT_EQ(readAll(target() / "assets/images/backdrop.png"), "kept");

    fs::remove(target() / "assets/movieclips/Anime_Page008.clip");
    orv::ExpansionFile third(kArchive, kTarget, [&] { ++calls; });
    ASSERT_TRUE(third.unpack(false));
    EXPECT_EQ(third.outcome.written, (std::vector<std::string>{"assets/movieclips/Anime_Page008.clip"}));
    EXPECT_EQ(readAll(target() / "assets/movieclips/Anime_Page008.clip"), "GWCL clip bytes");

    // Rewriting writes every file again and makes existing folders again without error.
    orv::ExpansionFile again(kArchive, kTarget, nullptr);
    // With true, existing files are overwritten, so the picture that read "kept" gets its archive
    // bytes back. An empty callback is accepted.
    ASSERT_TRUE(again.unpack(true));
    EXPECT_EQ(again.outcome.written.size(), 2u);
    EXPECT_EQ(again.outcome.foldersMade, 3u);
    EXPECT_EQ(readAll(target() / "assets/images/backdrop.png"), noise(300000));
    // No temporary file is left beside what was written.
    for (const auto& e : fs::recursive_directory_iterator(target()))
        EXPECT_EQ(e.path().string().find(".unpacking"), std::string::npos) << e.path();
}

TEST_F(ExpansionTest, NoArchiveNoCallback) {
    int calls = 0;
    // A missing archive is an ordinary result, false, not an exception, and the target folder is
    // not even created.
    orv::ExpansionFile missing(kArchive, kTarget, [&] { ++calls; });
    EXPECT_FALSE(missing.unpack(false));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(target()));
}

TEST_F(ExpansionTest, EntriesLeavingTheFolderWriteNothingAnywhere) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    makeZip(documents() / kArchive,
            {{"../escaped.txt", "x"},
             {"assets/../../../escaped2.txt", "x"},
             {(outside / "absolute.txt").string(), "x"},
             {"assets\\..\\..\\win.txt", "x"},
             {"assets/link", outside.string(), true},   // a link to a folder outside
             {"sneaky/", ""},
             {"assets/good.txt", "fine"}});
    // A link already on disk inside the folder, pointing out of it.
    fs::create_directories(target());
    // This makes the archive's sneaky/ entry land on a link, the sixth refusal, and sets up the
    // second archive, whose file would pass through it.
    fs::create_directory_symlink(outside, target() / "sneaky");
    makeZip(documents() / "second.obb", {{"sneaky/through.txt", "x"}});

    testing::internal::CaptureStderr();
    orv::ExpansionFile unpacking(kArchive, kTarget, nullptr);
    // A refused entry does not stop the run or make it fail: the good file, last in the archive,
    // is still written and the result is true.
    ASSERT_TRUE(unpacking.unpack(false));
    orv::ExpansionFile through("second.obb", kTarget, nullptr);
    ASSERT_TRUE(through.unpack(false));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(unpacking.outcome.written, (std::vector<std::string>{"assets/good.txt"}));
    EXPECT_EQ(unpacking.outcome.refused.size(), 6u);
    EXPECT_EQ(through.outcome.refused, (std::vector<std::string>{"sneaky/through.txt"}));
    EXPECT_TRUE(fs::is_empty(outside)) << "something landed outside the folder";
    for (const char* name : {"escaped.txt", "escaped2.txt", "win.txt"}) {
        EXPECT_FALSE(fs::exists(dir / name)) << name;
        EXPECT_FALSE(fs::exists(documents() / name)) << name;
        EXPECT_FALSE(fs::exists(documents() / "Android" / name)) << name;
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(target() / "assets/link"))) << "the link entry was made";
    // One line for each refused entry, naming it.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7) << log;
    EXPECT_NE(log.find("\"../escaped.txt\" refused"), std::string::npos) << log;
    EXPECT_NE(log.find("\"assets/link\" refused: it is a link"), std::string::npos) << log;
    EXPECT_NE(log.find("\"sneaky/through.txt\" refused: its path runs through a link"), std::string::npos) << log;
}

TEST_F(ExpansionTest, ADamagedOrTruncatedArchiveStopsNamingIt) {
    makeZip(documents() / kArchive, kBook);
    const std::string whole = readAll(documents() / kArchive);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = whole;
    // XOR with a nonzero value is sure to change the byte. Sizes and directory stay intact, so the
    // damage shows only when the picture's data is read and checked.
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x5A);  // inside the picture's data
    const Damage damages[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"cut before its directory's end", whole.substr(0, whole.size() - 10)},
        {"not a zip", "this is not an archive at all"},
        {"empty", ""},
        {"a byte changed", flipped},
    };
    for (const auto& d : damages) {
        // Files left by the previous round would be skipped as present, and their damaged data
        // might go unread.
        fs::remove_all(target());
        {
            std::ofstream out(documents() / kArchive, std::ios::binary | std::ios::trunc);
            out << d.bytes;
        }
        int calls = 0;
        orv::ExpansionFile unpacking(kArchive, kTarget, [&] { ++calls; });
        try {
            // Reaching the next line is the failure: each damage must end in a FileError naming
            // the archive, not the file being written. An empty archive counts as damaged, unlike
            // a missing one.
            unpacking.unpack(false);
            ADD_FAILURE() << d.what << ": unpacked without complaint";
        } catch (const rt::FileError& e) {
            EXPECT_EQ(e.path(), documents() / kArchive) << d.what << ": " << e.what();
        }
        EXPECT_EQ(calls, 0) << d.what;
    }
}

TEST_F(ExpansionTest, AFullDiskStopsWithAClearErrorAndTheNextStartTriesAgain) {
    makeZip(documents() / kArchive, kBook);
    // The process may not write a file beyond 64 KB: the large picture meets a refusing
    // disk half way.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that unpack can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again below.
    limited.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    int calls = 0;
    std::string error;
    try {
        orv::ExpansionFile unpacking(kArchive, kTarget, [&] { ++calls; });
        unpacking.unpack(false);
    } catch (const rt::FileError& e) {
        error = e.what();
    }
    // Limit and handler belong to the whole process, so both are restored before the checks and
    // the next unpack, which must write all 300000 bytes.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    EXPECT_NE(error.find("backdrop.png: cannot write"), std::string::npos) << error;
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(target() / "assets/images/backdrop.png"));
    EXPECT_FALSE(fs::exists(target() / "assets/images/backdrop.png.unpacking"));
    EXPECT_TRUE(fs::exists(target() / "assets/movieclips/Anime_Page008.clip"));  // written before

    // The clip from the broken run is present and skipped, and the picture left neither a file nor
    // a temporary, so it alone is written now.
    orv::ExpansionFile next(kArchive, kTarget, [&] { ++calls; });
    ASSERT_TRUE(next.unpack(false));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(next.outcome.written, (std::vector<std::string>{"assets/images/backdrop.png"}));
    EXPECT_EQ(readAll(target() / "assets/images/backdrop.png"), noise(300000));
}

}  // namespace
