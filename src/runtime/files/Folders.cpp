/*
 * Keeps one process-wide Folders value, with empty paths until setFolders replaces it, and lends
 * it out by reference.
 */
#include "runtime/files/Folders.h"

namespace rt {

namespace {
Folders& current() {
    static Folders f;
    return f;
}
}  // namespace

Folders desktopFolders(const std::filesystem::path& book, const std::filesystem::path& data) {
    return {book, data, data / "documents"};
}

void setFolders(Folders f) { current() = std::move(f); }

const Folders& folders() { return current(); }

}  // namespace rt
