/*
 * Checks the key and value store kept in an SQLite file: types, replacement, grouped writes, and
 * what happens when the file is damaged or cannot be opened. Most tests write through one Store
 * and read through another on the same file, since what counts is what reached the file. Where a
 * file must be spoiled or a write refused, the test goes to SQLite directly, behind the store's
 * back. A damaged file is kept under another name and a fresh one takes its place, while an
 * unusable location leads to a store in memory.
 */
#include "runtime/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>

#include "runtime/files/Files.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

namespace {

using rt::StoreValue;

TEST(Store, ValuesKeepTheirTypeAcrossReopening) {
    gwtest::TempDir dir;
    // The values sit at the edges of each type, such as INT_MIN, UINT_MAX and an empty list. The
    // last key is a piece of SQL, which must be stored as plain text and not run.
    const std::vector<std::pair<std::string, StoreValue>> values = {
        {"text", std::string("Ann \"O'Neil\" é")},
        {"empty", std::string()},
        {"real", 2.5},
        {"nan", std::nan("")},
        {"int", -7},
        {"zero", 0},
        {"bool", true},
        {"false", false},
        {"ints", std::vector<int>{0, -1, INT_MAX, INT_MIN}},
        {"uints", std::vector<unsigned>{0, 3, UINT_MAX}},
        {"noInts", std::vector<int>{}},
        {"x'); DROP TABLE store_values; --", 1},
    };
    {
        // The folder "deep" does not exist yet, so the store has to create it.
        rt::Store s(dir / "deep/app.sqlite");
        for (const auto& [k, v] : values) ASSERT_TRUE(s.set(k, v)) << k;
    }
    rt::Store s(dir / "deep/app.sqlite");
    EXPECT_FALSE(s.movedAside());
    for (const auto& [k, v] : values) {
        auto got = s.get(k);
        ASSERT_TRUE(got) << k;
        // The index tells which type came back. It keeps 0, false and an empty string apart, and a
        // list of int apart from a list of unsigned.
        ASSERT_EQ(got->index(), v.index()) << k;
        if (k == "nan") EXPECT_TRUE(std::isnan(std::get<double>(*got)));
        else EXPECT_EQ(*got, v) << k;
    }
    EXPECT_EQ(s.keys().size(), values.size());
    EXPECT_EQ(s.get("absent"), std::nullopt);
}

TEST(Store, LiteralsKeepTheirNaturalType) {
    gwtest::TempDir dir;
    rt::Store s(dir / "s.sqlite");
    // A string literal is a pointer, which C++ converts readily to bool, so this guards against
    // "en" being stored as true.
    s.set("text", "en");
    s.set("zero", 0);
    s.set("real", 0.5);
    s.set("flag", false);
    EXPECT_EQ(s.get("text"), StoreValue(std::string("en")));
    EXPECT_EQ(s.get("zero"), StoreValue(0));
    EXPECT_EQ(s.get("real"), StoreValue(0.5));
    EXPECT_EQ(s.get("flag"), StoreValue(false));
}

TEST(Store, ReplaceRemoveAndClear) {
    gwtest::TempDir dir;
    rt::Store s(dir / "s.sqlite");
    s.set("a", 1);
    // The new value has another type than the old one, so the stored type has to be replaced along
    // with the value.
    s.set("a", "now text");
    EXPECT_EQ(s.get("a"), StoreValue(std::string("now text")));
    s.set("b", true);
    EXPECT_TRUE(s.remove("b"));
    EXPECT_EQ(s.get("b"), std::nullopt);
    s.set("c", 3.0);
    EXPECT_TRUE(s.clear());
    EXPECT_TRUE(s.keys().empty());
    // Opened while the first store is still open, to show that clear emptied the file and not only
    // the first object's view.
    rt::Store again(dir / "s.sqlite");
    EXPECT_TRUE(again.keys().empty());
}

// A child writes values and reports each one whose set() has returned; it is killed
// in the middle of its writes. Every reported value must be there afterwards, also
// when its wait for the disk was left to the store's own thread.
TEST(Store, AKillDuringWritesLosesNoReturnedWrite) {
    for (const auto sync : {rt::Store::Sync::Now, rt::Store::Sync::Soon}) {
        const char* how = sync == rt::Store::Sync::Now ? "synced now" : "synced soon";
        gwtest::TempDir dir;
        const auto file = dir / "kill.sqlite";
        // Numbering goes on from round to round in the same file, so each round also checks the
        // keys that survived the earlier kills.
        int next = 0;
        for (int round = 0; round < 3; ++round) {
            auto run = gwtest::killWriterAfter(40, 0, [&](const auto& report) {
                rt::Store s(file);
                std::string padding(3000, 'p');
                for (int i = next;; ++i) {
                    // A refused write ends the child by itself, and the check of run.killed then
                    // fails the test.
                    if (!s.setAll({{"k" + std::to_string(i), std::vector<int>(200, i)}}, sync)) return;
                    // Rewrites one large value each time, so there is more writing under way for
                    // the kill to land in. Its result does not matter and is not checked.
                    s.setAll({{"pad", padding + std::to_string(i)}}, sync);
                    report(i);
                }
            });
            ASSERT_TRUE(run.killed) << how << ": the writer ended by itself";
            const int reported = run.lastReported;
            // The first report of a round is next itself, so the fortieth is next + 39.
            ASSERT_GE(reported, next + 39) << how;

            rt::Store s(file);
            EXPECT_FALSE(s.movedAside()) << how;
            for (int i = 0; i <= reported; ++i)
                ASSERT_EQ(s.get("k" + std::to_string(i)), StoreValue(std::vector<int>(200, i)))
                    << how << ", round " << round << " key " << i;
            // The key after the last reported one may already be in the file, written but not
            // reported. Writing it again stores the same value, so that does no harm.
            next = reported + 1;
        }
    }
}

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    rt::writeFile(p, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST(Store, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& f) { writeBytes(f, std::string(5000, 'g')); }},
        {"a table of another shape",
         [](const std::filesystem::path& f) {
             // This table has the store's table name but a single column, so finding the name
             // alone is not enough to accept a file.
             sqlite3* db;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE store_values(a)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        // Files with our table and something more, or with values that are not text.
        {"a trigger",
         [](const std::filesystem::path& f) {
             { rt::Store s(f); s.set("language", "en"); }
             sqlite3* db;
             sqlite3_open(f.c_str(), &db);
             // The file stays a valid database with the right table. The extra trigger alone must
             // be enough to have it moved aside, as it would run on each insert.
             sqlite3_exec(db, "CREATE TABLE log(x); CREATE TRIGGER t AFTER INSERT ON store_values BEGIN INSERT INTO log VALUES(1); END",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a key that is NULL",
         [](const std::filesystem::path& f) {
             // SQLite allows NULL in a primary key that is not an integer one, so this row goes
             // in, and the store has to look for it in the keys it reads.
             sqlite3* db;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE store_values(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value); "
                              "INSERT INTO store_values VALUES(NULL, 0, 'x')", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"text that is not UTF-8",
         [](const std::filesystem::path& f) {
             { rt::Store s(f); s.set("userName", "Ann"); }
             sqlite3* db;
             sqlite3_open(f.c_str(), &db);
             // The three bytes are "A", FF and "B". FF never occurs in UTF-8, yet SQLite accepts
             // the cast without checking.
             sqlite3_exec(db, "UPDATE store_values SET value = CAST(X'41FF42' AS TEXT) WHERE key = 'userName'", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"pages overwritten",
         [](const std::filesystem::path& f) {
             {
                 rt::Store s(f);
                 // 300 values of 100 bytes come to about 30000 bytes, enough for the table to fill
                 // several pages, so the overwrite below hits pages in use.
                 for (int i = 0; i < 300; ++i) s.set("key" + std::to_string(i), std::string(100, 'v'));
             }
             // Fold the log into the main file, then spoil its tree pages.
             sqlite3* db;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // With SQLite's usual page size of 4096 this skips the first page and overwrites the
             // next two. The header and the table's definition stay readable, so simply opening
             // the file does not show the damage.
             io.seekp(4096);
             std::string junk(8192, '\x5A');
             io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };
    for (const Case& c : cases) {
        gwtest::TempDir dir;
        const auto file = dir / "app.sqlite";
        c.damage(file);
        // Read before the store opens the file, as opening moves it aside; the kept copy is
        // compared with these bytes.
        auto before = rt::readFile(file);
        testing::internal::CaptureStderr();
        rt::Store s(file);
        std::string warning = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(s.movedAside()) << c.what << ": " << warning;
        EXPECT_NE(warning.find("damaged"), std::string::npos) << c.what << ": " << warning;
        EXPECT_NE(warning.find(s.movedAside()->string()), std::string::npos) << c.what;
        EXPECT_EQ(rt::readFile(*s.movedAside()), before) << c.what << ": the damaged file is kept as it was";
        EXPECT_TRUE(s.keys().empty()) << c.what;
        EXPECT_TRUE(s.set("language", "es")) << c.what;
        // A second opening must find the fresh file in order, or each start would move the
        // reader's values aside again.
        rt::Store reopened(file);
        EXPECT_FALSE(reopened.movedAside()) << c.what;
        EXPECT_EQ(reopened.get("language"), StoreValue(std::string("es"))) << c.what;
    }
}

TEST(Store, SetAllWritesEverythingOrNothing) {
    gwtest::TempDir dir;
    rt::Store s(dir / "all.sqlite");
    ASSERT_TRUE(s.setAll({{"a", 1}, {"b", std::vector<int>{1, 2}}}));
    EXPECT_EQ(s.get("a"), StoreValue(1));
    EXPECT_EQ(s.get("b"), StoreValue(std::vector<int>{1, 2}));
    // A write refused half way leaves both as they were.
    sqlite3* db;
    sqlite3_open((dir / "all.sqlite").c_str(), &db);
    // Added after the store has opened, because a trigger found on opening would have the whole
    // file moved aside. It refuses only key "b", so the new value 2 for "a" has to be undone when
    // "b" fails.
    sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON store_values WHEN NEW.key = 'b' BEGIN SELECT RAISE(ABORT, 'no'); END",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.setAll({{"a", 2}, {"b", std::vector<int>{3}}}));
    // Ends the capture and drops the text, which is expected here and would only clutter the test
    // output.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.get("a"), StoreValue(1));
    EXPECT_EQ(s.get("b"), StoreValue(std::vector<int>{1, 2}));
}

TEST(Store, CopyAsideKeepsEveryValue) {
    gwtest::TempDir dir;
    rt::Store s(dir / "app.sqlite");
    s.set("userName", "Ann");
    testing::internal::CaptureStderr();
    // Unlike a damaged file, a store copied aside stays in use: the original keeps its values, and
    // the copy opens as a store of its own. The warning has to carry both the copy's path and the
    // reason given here.
    auto copy = s.copyAside("holds something odd");
    std::string warning = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(copy);
    EXPECT_NE(warning.find(copy->string()), std::string::npos);
    EXPECT_NE(warning.find("holds something odd"), std::string::npos);
    rt::Store kept(*copy);
    EXPECT_FALSE(kept.movedAside());
    EXPECT_EQ(kept.get("userName"), StoreValue(std::string("Ann")));
    EXPECT_EQ(s.get("userName"), StoreValue(std::string("Ann")));
}

TEST(Store, AStoreThatCannotBeOpenedRunsInMemoryWithAWarning) {
    gwtest::TempDir dir;
    std::filesystem::create_directories(dir / "taken.sqlite");  // a folder stands where the file should be
    testing::internal::CaptureStderr();
    rt::Store s(dir / "taken.sqlite");
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("will not outlive this run"), std::string::npos) << warning;
    // Nothing is moved aside here: the folder in the way is not a damaged store, and it must still
    // stand there at the end.
    EXPECT_FALSE(s.movedAside());
    // Writes still succeed and can be read back during this run, so callers need no special case
    // for a store without a file.
    EXPECT_TRUE(s.set("language", std::string("es")));
    EXPECT_EQ(s.get("language"), StoreValue(std::string("es")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.sqlite"));
}

}  // namespace
