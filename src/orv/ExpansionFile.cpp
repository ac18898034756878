/*
 * Walks a zip's entries in order and refuses, skips or writes each one, keeping the tally in
 * outcome. unpack makes the target folder, screens an entry's name and path, then makes a folder
 * or extracts a file. A refused entry costs only itself, while a folder or file that fails throws
 * and ends the walk, so the callback does not run.
 */
#include "orv/ExpansionFile.h"

#include <iostream>
#include <optional>

#include "runtime/files/FileError.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "runtime/files/ZipReader.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// Whether any folder between `root` (excluded) and `path` is a link on disk: writing
// through it would leave the root.
bool passesThroughLink(const fs::path& root, const fs::path& path) {
    // Tests each step down from root, the last name included: for root/a/b.png both root/a and
    // root/a/b.png. symlink_status looks at the link itself, where status would report what it
    // points to.
    fs::path at = root;
    std::error_code ec;
    const fs::path rel = path.lexically_relative(root);
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        at /= *it;
        const auto st = fs::symlink_status(at, ec);
        if (ec) return false;  // nothing there yet: nothing further can be a link
        if (fs::is_symlink(st)) return true;
    }
    return false;
}

}  // namespace

ExpansionFile::ExpansionFile(std::string packedFile, std::string directoryToUnpack,
                             std::function<void()> callbackFunction)
    : packedFile(std::move(packedFile)), directoryToUnpack(std::move(directoryToUnpack)),
      callbackFunction(std::move(callbackFunction)) {}

fs::path ExpansionFile::archivePath(const std::string& packedFile) { return rt::folders().documents / packedFile; }

bool ExpansionFile::unpack(bool rewrite) {
    // Cleared before the archive is looked for, so a run that finds none does not show the tally
    // of an earlier one.
    outcome = {};
    const fs::path archive = archivePath(packedFile);
    if (!rt::fileExists(archive)) return false;
    rt::ZipReader zip(archive);
    const fs::path target = rt::folders().documents / directoryToUnpack;
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) throw rt::FileError(target, "cannot create the folder: " + ec.message());

    for (std::size_t i = 0; i < zip.entryCount(); ++i) {
        const std::string name = zip.entryName(i);
        const std::optional<fs::path> where = rt::ZipReader::safeEntryPath(target, name);
        // The order matters: where is empty for a name that leads outside, so that test must come
        // before the one that dereferences it.
        const char* why = !where                           ? "its name leads outside the folder"
                          : zip.isLinkEntry(i)             ? "it is a link"
                          : passesThroughLink(target, *where) ? "its path runs through a link"
                                                           : nullptr;
        if (why) {
            std::cerr << "gloamwick: " << archive.string() << ": entry \"" << name << "\" refused: " << why << "\n";
            outcome.refused.push_back(name);
            continue;
        }
        if (zip.isFolderEntry(i)) {
            if (rt::folderExists(*where) && !rewrite) {
                ++outcome.skipped;
                continue;
            }
            // With rewrite, a folder that is already there comes here too and counts as made.
            fs::create_directories(*where, ec);
            if (ec) throw rt::FileError(*where, "cannot create the folder: " + ec.message());
            ++outcome.foldersMade;
            continue;
        }
        if (!rewrite && rt::fileExists(*where)) {
            ++outcome.skipped;
            continue;
        }
        zip.extractEntry(i, *where);
        // Noted only after the extraction returns, so a file that failed is not listed.
        outcome.written.push_back(name);
    }
    if (callbackFunction) callbackFunction();
    return true;
}

}  // namespace orv
