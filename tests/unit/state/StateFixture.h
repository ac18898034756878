#pragma once
// A reader's folders for one test: install, data and documents under a temp folder.
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "support/TempDir.h"

namespace gwtest {

struct StateFolders {
    TempDir dir;
    rt::Folders folders = rt::desktopFolders(dir / "book", dir / "data");
    StateFolders() { rt::setFolders(folders); }
    ~StateFolders() { rt::setFolders({}); }

    void write(const std::filesystem::path& p, const std::string& text) const {
        rt::writeFile(p, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void writeBook(const std::string& relative, const std::string& text) const { write(folders.install / relative, text); }
};

}  // namespace gwtest
