#pragma once
// Unpacks the Android expansion archive (a zip of the book's pictures and animations)
// into a folder of the documents folder, writing only what is missing unless told to
// rewrite, so a first start writes everything and later starts write nothing.
//
// An entry whose name would land outside the folder (an absolute path, "..", a path
// through a link on disk) or that is itself a link is refused: nothing is written for
// it, and it is reported in one line. A damaged or truncated archive, or a file that
// cannot be written (a full disk), stops the unpacking with rt::FileError naming the
// file and the reason; no partial file is left, so the next start tries again.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class ExpansionFile {
public:
    // Paths relative to the documents folder.
    ExpansionFile(std::string packedFile, std::string directoryToUnpack, std::function<void()> callbackFunction);

    std::string packedFile;
    std::string directoryToUnpack;
    std::function<void()> callbackFunction;

    // False when the archive does not exist (the callback is not called); true once it
    // has been unpacked and the callback has run. Throws rt::FileError as above.
    bool unpack(bool rewrite = true);

    // What the last unpack did, entry names as in the archive.
    struct Outcome {
        std::vector<std::string> written;  // files written
        std::vector<std::string> refused;  // entries refused as unsafe
        std::size_t foldersMade = 0;
        std::size_t skipped = 0;           // already there, not rewritten
    };
    Outcome outcome;

    static std::filesystem::path archivePath(const std::string& packedFile);
};

}  // namespace orv
