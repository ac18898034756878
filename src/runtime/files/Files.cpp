/*
 * Reads and replaces whole files through POSIX descriptors and deletes what interrupted writes
 * leave behind. Both readers share readUpTo and differ in how they report failure. writeFile puts
 * its process id into the name of each temporary file, and removeLeftoverTemporaries reads it back
 * to tell abandoned files from those still being written, so the two must agree on the name
 * format.
 */
#include "runtime/files/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

// Call it before anything else that may change errno.
std::string errnoText() { return std::strerror(errno); }

// writeFile's temporary files are "<target>.tmp<pid>-<serial>".
const std::string kTemporaryMark = ".tmp";

// The writer's process id when the name is one of writeFile's temporary files.
std::optional<long> temporaryWriter(const std::string& name) {
    // Searches from the end, since the target's own name may contain the mark. For
    // "page.png.tmp4312-7" the mark is at 8, the rest is "4312-7" and the result is 4312. A mark
    // at 0 leaves no target name, so it does not count.
    const auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    const std::string rest = name.substr(mark + kTemporaryMark.size());
    const auto dash = rest.find('-');
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return std::nullopt;
    return std::stol(rest.substr(0, dash));
}

// Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it exists
// but may not be signalled, so it counts as running.
bool processRuns(long pid) { return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Closes the descriptor when it goes out of scope.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads until end of file or `limit` bytes; false on a read error.
bool readUpTo(int fd, std::size_t limit, Bytes& out) {
    std::uint8_t chunk[64 * 1024];
    while (out.size() < limit) {
        // Never asks for more than the limit leaves: with a limit of 100,000 the first read wants
        // 65,536 bytes and, if that is filled, the next 34,464.
        std::size_t want = std::min(sizeof chunk, limit - out.size());
        ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

}  // namespace

bool fileExists(const fs::path& p) {
    // With an error_code, a path that cannot be examined answers false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool folderExists(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

Bytes readFile(const fs::path& p) {
    // Opening a folder read-only can succeed and fail only at the read, so it is ruled out first
    // to give a clear reason.
    if (folderExists(p)) throw FileError(p, "is a folder, not a file");
    Fd f{::open(p.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) throw FileError(p, errno == ENOENT ? "file not found" : "cannot open: " + errnoText());
    Bytes out;
    if (!readUpTo(f.fd, static_cast<std::size_t>(-1), out)) throw FileError(p, "cannot read: " + errnoText());
    return out;
}

std::string readTextFile(const fs::path& p) {
    Bytes b = readFile(p);
    return std::string(b.begin(), b.end());
}

std::optional<Bytes> readFileAtMost(const fs::path& p, std::size_t maxBytes) {
    if (!fileExists(p)) return std::nullopt;
    Fd f{::open(p.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) return std::nullopt;
    Bytes out;
    // The extra byte tells a file at the limit from a longer one: with maxBytes 10, a 10-byte file
    // gives 10 bytes and passes, a longer one gives 11 and is refused.
    if (!readUpTo(f.fd, maxBytes + 1, out) || out.size() > maxBytes) return std::nullopt;
    return out;
}

void writeFile(const fs::path& p, std::span<const std::uint8_t> bytes, Durability durability) {
    std::error_code ec;
    if (p.has_parent_path()) {
        fs::create_directories(p.parent_path(), ec);
        if (ec) throw FileError(p, "cannot create its folder: " + ec.message());
    }
    // Written beside the target, then renamed over it: a crash leaves the old file.
    static std::atomic<unsigned> serial{0};
    fs::path tmp = p;
    // The process id keeps two processes apart, the serial two calls within one process.
    tmp += kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    {
        Fd f{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (f.fd < 0) throw FileError(p, "cannot create: " + errnoText());
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // Copied before the removal, which may change errno.
                std::string why = errnoText();
                fs::remove(tmp, ec);
                throw FileError(p, "cannot write: " + why);
            }
            // A write may take only part of the bytes; the next round continues after them.
            done += static_cast<std::size_t>(n);
        }
        // The sync comes before the rename, so the new name does not reach the disk ahead of its
        // content.
        if (durability == Durability::OnDisk && ::fsync(f.fd) != 0) {
            std::string why = errnoText();
            fs::remove(tmp, ec);
            throw FileError(p, "cannot write: " + why);
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw FileError(p, "cannot replace: " + ec.message());
    }
}

std::size_t removeLeftoverTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows links, so a link to a file has to be excluded separately.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        auto writer = temporaryWriter(it->path().filename().string());
        if (!writer || processRuns(*writer)) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

void removeFolder(const fs::path& p) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as present and is
    // deleted.
    if (!fs::exists(fs::symlink_status(p, ec))) return;
    fs::remove_all(p, ec);
    if (ec) throw FileError(p, "cannot delete: " + ec.message());
}

}  // namespace rt
