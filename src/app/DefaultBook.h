#pragma once
// Where the bundled book is when no --book is given: installed beside the executable's
// prefix (<prefix>/bin/gloamwick and <prefix>/share/gloamwick/book) when it is there, so
// a package unpacked anywhere finds its own book; else the source tree's, for runs from
// the build folder.
#include <string>

namespace app {

// `executable` is this program's path; `installedBook` is relative to its folder.
std::string defaultBookDir(const std::string& executable, const std::string& installedBook,
                           const std::string& sourceBook);

// This program's path, or "" where the system does not say.
std::string executablePath();

}  // namespace app
