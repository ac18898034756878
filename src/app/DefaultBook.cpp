#include "app/DefaultBook.h"

#include <filesystem>
#include <system_error>

namespace app {

std::string defaultBookDir(const std::string& executable, const std::string& installedBook,
                           const std::string& sourceBook) {
    namespace fs = std::filesystem;
    if (!executable.empty()) {
        const fs::path installed = (fs::path(executable).parent_path() / installedBook).lexically_normal();
        std::error_code ec;
        // A book is a folder with its application.xml; a stray empty folder is not one.
        if (fs::is_regular_file(installed / "application.xml", ec)) return installed.string();
    }
    return sourceBook;
}

std::string executablePath() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

}  // namespace app
