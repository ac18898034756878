#pragma once
// Whole-file reading and writing. Errors that a caller must handle throw FileError;
// the bounded read answers "nothing" instead, for files that may be damaged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/files/FileError.h"

namespace rt {

using Bytes = std::vector<std::uint8_t>;

bool fileExists(const std::filesystem::path& p);    // a regular file
bool folderExists(const std::filesystem::path& p);  // a directory

Bytes readFile(const std::filesystem::path& p);         // throws FileError
std::string readTextFile(const std::filesystem::path& p);  // throws FileError
// The whole file if it can be read and holds at most maxBytes; never reads more
// than maxBytes + 1 bytes.
std::optional<Bytes> readFileAtMost(const std::filesystem::path& p, std::size_t maxBytes);

// Replaces the file as a whole (a reader sees the old or the new content, never a
// mix), creating missing folders. Throws FileError. The new content is on the disk
// when it returns, unless the file is one that can be made again (a cache): that
// one skips the wait, and a power cut soon after may leave it empty or missing.
enum class Durability { OnDisk, Remakeable };
void writeFile(const std::filesystem::path& p, std::span<const std::uint8_t> bytes,
               Durability durability = Durability::OnDisk);

// Deletes the temporary files that writeFile left below the folder when its process
// was killed mid-write (never those of a process still running); the count removed.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& folder);

// Deletes a folder with everything in it; nothing happens when it does not exist.
// Throws FileError when something could not be removed.
void removeFolder(const std::filesystem::path& p);

}  // namespace rt
