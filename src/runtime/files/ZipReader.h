#pragma once
// Reading a zip archive's entries (for the Android expansion archive).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/Files.h"

namespace rt {

class ZipReader {
public:
    explicit ZipReader(const std::filesystem::path& archive);  // throws FileError
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    std::size_t entryCount() const;
    std::string entryName(std::size_t index) const;  // as stored, '/'-separated
    bool isFolderEntry(std::size_t index) const;     // the name ends in '/'
    std::uint64_t entrySize(std::size_t index) const;
    // A symbolic link made by a Unix archiver (its target is the entry's bytes).
    bool isLinkEntry(std::size_t index) const;
    Bytes readEntry(std::size_t index) const;        // throws FileError
    // Streams the entry into `file` through a temporary file beside it, then puts it in
    // place whole, so a failure (a damaged entry, a full disk) leaves no partial file.
    // Refuses more than the size the archive declares for the entry. Throws FileError
    // naming the archive and entry (bad data) or the file and the system's reason (write).
    void extractEntry(std::size_t index, const std::filesystem::path& file) const;

    // Where an entry belongs below `destination`, or nothing when its name would
    // leave it (absolute, "..", empty): an archive must not write outside its folder.
    static std::optional<std::filesystem::path> safeEntryPath(const std::filesystem::path& destination,
                                                              const std::string& entryName);

private:
    std::filesystem::path path_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
