#pragma once
// `gloamwick check`: loads everything a book must hold for the reader and says, file by
// file, what is missing or wrong. What is needed comes from the pages' and overlays'
// own declarations (declareAssets), so the check follows the code.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct BookProblem {
    std::string file;  // relative to the book folder
    std::string what;
};

// Every problem found in the book folder; empty when the book is whole. Sets the
// install folder to `book` for the duration of the check.
std::vector<BookProblem> checkBook(const std::filesystem::path& book);

// Prints the problems (or that the book is whole) and returns the exit status: 0 only
// when there is none.
int runBookCheck(const std::filesystem::path& book, std::ostream& out);

}  // namespace app
