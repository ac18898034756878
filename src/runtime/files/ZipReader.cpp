#include "runtime/files/ZipReader.h"

#include <zip.h>

namespace rt {

struct ZipReader::Impl {
    zip_t* archive = nullptr;
};

ZipReader::ZipReader(const std::filesystem::path& archive) : path_(archive), impl_(std::make_unique<Impl>()) {
    int err = 0;
    impl_->archive = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!impl_->archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw FileError(archive, "cannot open as zip: " + why);
    }
}

ZipReader::~ZipReader() {
    if (impl_->archive) zip_discard(impl_->archive);
}

std::size_t ZipReader::entryCount() const {
    zip_int64_t n = zip_get_num_entries(impl_->archive, 0);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::string ZipReader::entryName(std::size_t index) const {
    const char* name = zip_get_name(impl_->archive, index, ZIP_FL_ENC_GUESS);
    return name ? name : "";
}

bool ZipReader::isFolderEntry(std::size_t index) const {
    std::string n = entryName(index);
    return !n.empty() && n.back() == '/';
}

std::uint64_t ZipReader::entrySize(std::size_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(impl_->archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
    return st.size;
}

Bytes ZipReader::readEntry(std::size_t index) const {
    std::string name = entryName(index);
    zip_file_t* f = zip_fopen_index(impl_->archive, index, 0);
    if (!f) throw FileError(path_, "cannot open entry \"" + name + "\": " + zip_strerror(impl_->archive));
    Bytes out;
    std::uint8_t chunk[64 * 1024];
    zip_int64_t n;
    while ((n = zip_fread(f, chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
    std::string why = n < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (n < 0) throw FileError(path_, "cannot read entry \"" + name + "\": " + why);
    return out;
}

std::optional<std::filesystem::path> ZipReader::safeEntryPath(const std::filesystem::path& destination,
                                                              const std::string& entryName) {
    if (entryName.empty() || entryName.front() == '/' || entryName.find('\\') != std::string::npos)
        return std::nullopt;
    std::filesystem::path rel(entryName);
    if (rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return destination / rel;
}

}  // namespace rt
