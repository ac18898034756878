#pragma once
// The three folders the app reads and writes, set once by the host at start-up:
//   install     the book (--book): assets, languages, descriptor, settings; read only
//   privateData the reader's own data (--data): the store, ready-made thumbnails
//   documents   the user's documents: thumbnails and, on Android, the unpacked
//               expansion archive. On desktop it is <data>/documents; on Android
//               it is the shared storage root.
#include <filesystem>

namespace rt {

struct Folders {
    std::filesystem::path install;
    std::filesystem::path privateData;
    std::filesystem::path documents;
};

// The desktop layout: documents below the data folder.
Folders desktopFolders(const std::filesystem::path& book, const std::filesystem::path& data);

void setFolders(Folders f);
const Folders& folders();

}  // namespace rt
