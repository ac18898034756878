/*
 * Wraps a libzip archive, opened read-only for the lifetime of the object, and addresses entries
 * by index. A caller walks the indexes up to entryCount, asks what kind of entry each one is, maps
 * its name to a path with safeEntryPath, then reads it into memory or extracts it to disk.
 * extractEntry does not check the path or the kind of entry itself, so those questions come first.
 */
#include "runtime/files/ZipReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

namespace rt {

struct ZipReader::Impl {
    zip_t* archive = nullptr;
};

ZipReader::ZipReader(const std::filesystem::path& archive) : path_(archive), impl_(std::make_unique<Impl>()) {
    int err = 0;
    impl_->archive = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    // Throwing here means that no ZipReader exists without an open archive, which the other
    // methods rely on.
    if (!impl_->archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        // The text belongs to the error object, so it is copied before zip_error_fini.
        std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw FileError(archive, "cannot open as zip: " + why);
    }
}

ZipReader::~ZipReader() {
    // Closes the archive without writing anything back.
    if (impl_->archive) zip_discard(impl_->archive);
}

std::size_t ZipReader::entryCount() const {
    zip_int64_t n = zip_get_num_entries(impl_->archive, 0);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::string ZipReader::entryName(std::size_t index) const {
    const char* name = zip_get_name(impl_->archive, index, ZIP_FL_ENC_GUESS);
    // A name that cannot be read becomes empty, which safeEntryPath refuses.
    return name ? name : "";
}

bool ZipReader::isFolderEntry(std::size_t index) const {
    std::string n = entryName(index);
    return !n.empty() && n.back() == '/';
}

std::uint64_t ZipReader::entrySize(std::size_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    // An unknown size also gives 0, and extractEntry then refuses the entry as soon as it yields a
    // byte.
    if (zip_stat_index(impl_->archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
    return st.size;
}

bool ZipReader::isLinkEntry(std::size_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(impl_->archive, index, 0, &system, &attributes) != 0) return false;
    // Unix archivers keep the file mode in the upper 16 bits. A link with mode 0120777 is stored
    // as 0xA1FF0000; the shift gives 0xA1FF and the mask 0xA000, which is S_IFLNK.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

void ZipReader::extractEntry(std::size_t index, const std::filesystem::path& file) const {
    const std::string name = entryName(index);
    const std::uint64_t declared = entrySize(index);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw FileError(file.parent_path(), "cannot create the folder: " + ec.message());
    const std::filesystem::path temporary = file.string() + ".unpacking";
    // O_TRUNC empties a leftover from an earlier run, and O_NOFOLLOW makes the open fail when a
    // link stands at this name, so nothing is written through it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(temporary, std::string("cannot write: ") + std::strerror(errno));
    // Never returns. Callers close the entry first and pass finished text, because the cleanup may
    // change errno. It must not run once fd has been closed.
    const auto fail = [&](const std::filesystem::path& which, const std::string& why) {
        ::close(fd);
        std::filesystem::remove(temporary, ec);
        throw FileError(which, why);
    };
    zip_file_t* f = zip_fopen_index(impl_->archive, index, 0);
    if (!f) fail(path_, "cannot open entry \"" + name + "\": " + zip_strerror(impl_->archive));
    std::uint8_t chunk[64 * 1024];
    std::uint64_t total = 0;
    zip_int64_t n;
    while ((n = zip_fread(f, chunk, sizeof chunk)) > 0) {
        total += static_cast<std::uint64_t>(n);
        // Checked before the chunk is written, so no more than the declared size reaches the disk:
        // with 100 declared and a first chunk of 150, nothing is written.
        if (total > declared) {
            zip_fclose(f);
            fail(path_, "entry \"" + name + "\" holds more than the " + std::to_string(declared) + " bytes it declares");
        }
        // A write may take fewer bytes than offered, so the loop goes on from where it stopped.
        for (zip_int64_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, chunk + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                const std::string why = std::string("cannot write: ") + std::strerror(errno);
                zip_fclose(f);
                fail(file, why);
            }
            done += w;
        }
    }
    if (n < 0) {
        // The text belongs to the open entry, so it is copied before zip_fclose.
        const std::string why = zip_file_strerror(f);
        zip_fclose(f);
        fail(path_, "cannot read entry \"" + name + "\": " + why);
    }
    zip_fclose(f);
    if (total != declared) fail(path_, "entry \"" + name + "\" ends before the bytes it declares");
    // On disk before it takes the file's name: a power cut leaves the old state or the new.
    if (::fsync(fd) != 0) fail(file, std::string("cannot write: ") + std::strerror(errno));
    // Closing can still report a write error. The lambda is not used here, as it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        std::filesystem::remove(temporary, ec);
        throw FileError(file, std::string("cannot write: ") + std::strerror(errno));
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw FileError(file, "cannot put the file in place: " + ec.message());
    }
}

// Holds the whole entry in memory, where extractEntry holds one chunk at a time.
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
    // Compares whole components: "a/../b" is refused although it would stay inside, while "a..b/c"
    // passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return destination / rel;
}

}  // namespace rt
