#include "app/DefaultBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// An unpacked package: <root>/usr/bin/gloamwick and, maybe, its book.
struct Unpacked {
    fs::path root = fs::temp_directory_path() / ("gw_default_book_" + std::to_string(::getpid()));
    fs::path exe = root / "usr/bin/gloamwick";
    fs::path book = root / "usr/share/gloamwick/book";
    Unpacked() {
        fs::remove_all(root);
        fs::create_directories(exe.parent_path());
        fs::create_directories(book);
        std::ofstream(exe) << "";
    }
    ~Unpacked() { fs::remove_all(root); }
};

TEST(DefaultBook, TheInstalledBookBesideTheExecutableWinsOverTheSourceTree) {
    Unpacked u;
    // An empty folder where the book should be is not a book.
    EXPECT_EQ(app::defaultBookDir(u.exe.string(), "../share/gloamwick/book", "/src/book"), "/src/book");
    std::ofstream(u.book / "application.xml") << "<application/>";
    EXPECT_EQ(app::defaultBookDir(u.exe.string(), "../share/gloamwick/book", "/src/book"), u.book.string());
    // Unknown own path: the source tree's book.
    EXPECT_EQ(app::defaultBookDir("", "../share/gloamwick/book", "/src/book"), "/src/book");
}

TEST(DefaultBook, ThisProgramKnowsItsOwnPath) {
    const fs::path self = app::executablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.filename(), "test_app");
    EXPECT_TRUE(fs::is_regular_file(self));
}

}  // namespace
