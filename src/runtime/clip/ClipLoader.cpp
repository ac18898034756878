#include "runtime/clip/ClipLoader.h"

#include <deque>
#include <mutex>

#include "runtime/async/AsyncQueue.h"
#include "runtime/clip/ClipAhead.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/ClipLimits.h"
#include "runtime/files/Files.h"

namespace rt {

namespace {

// The libraries loaded lately, kept for the next load of the same bytes: a page started
// again (its sheet let go, a turn back) gets the pictures it had, decoded and copied to
// the screen's scale already, instead of decoding them again while its frame waits.
constexpr std::size_t kKeptLibraries = 3;
struct KeptLibrary {
    std::string path;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    ClipLibraryPtr library;
};
struct KeptLibraries {
    std::mutex lock;  // loads run on the queue's workers
    std::deque<KeptLibrary> all;  // the latest last
};
KeptLibraries& keptLibraries() {
    static KeptLibraries* kept = new KeptLibraries;  // a worker may still load at exit
    return *kept;
}

ClipLibraryPtr keptFor(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    KeptLibraries& kept = keptLibraries();
    const std::lock_guard<std::mutex> hold(kept.lock);
    for (auto it = kept.all.begin(); it != kept.all.end(); ++it)
        if (it->path == path && *it->bytes == bytes) {
            KeptLibrary found = std::move(*it);
            kept.all.erase(it);
            kept.all.push_back(found);
            return found.library;
        }
    return nullptr;
}

ClipLibraryPtr keep(const std::string& path, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                    ClipLibraryPtr library) {
    KeptLibraries& kept = keptLibraries();
    const std::lock_guard<std::mutex> hold(kept.lock);
    std::erase_if(kept.all, [&](const KeptLibrary& k) { return k.path == path; });
    kept.all.push_back({path, std::move(bytes), library});
    while (kept.all.size() > kKeptLibraries) kept.all.pop_front();
    return library;
}

}  // namespace

ClipLoader::ClipLoader(std::string path, Loaded onLoaded, Failed onFailed)
    : path_(std::move(path)), onLoaded_(std::move(onLoaded)), onFailed_(std::move(onFailed)) {}

ClipLoaderPtr ClipLoader::load(std::string path, std::vector<std::uint8_t> bytes, Loaded onLoaded, Failed onFailed) {
    auto loader = std::make_shared<ClipLoader>(path, std::move(onLoaded), std::move(onFailed));
    auto ahead = ClipAhead::claim(path, bytes);
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    if (ahead) {
        loader->start([ahead, shared, path] { return keep(path, shared, ahead->take()); });
        return loader;
    }
    loader->start([shared, path] {
        if (auto library = keptFor(path, *shared)) return library;
        return keep(path, shared, loadClipLibrary(*shared, path));
    });
    return loader;
}

ClipLoaderPtr ClipLoader::loadFile(std::filesystem::path file, std::string path, Loaded onLoaded, Failed onFailed) {
    auto loader = std::make_shared<ClipLoader>(path, std::move(onLoaded), std::move(onFailed));
    loader->start([file, path]() -> std::shared_ptr<const ClipLibrary> {
        if (!fileExists(file)) throw ClipFormatError("no such file");
        auto bytes = readFileAtMost(file, cliplimits::kMaxFileBytes);
        if (!bytes) throw ClipFormatError("the file cannot be read or is larger than 64 MiB");
        return loadClipLibrary(*bytes, path);
    });
    return loader;
}

void ClipLoader::start(std::function<std::shared_ptr<const ClipLibrary>()> work) {
    // The queue holds the loader until it reports: a caller need not keep the handle.
    auto self = shared_from_this();
    asyncQueue().run([self, work = std::move(work)]() -> AsyncQueue::Completion {
        std::shared_ptr<const ClipLibrary> lib;
        std::string reason;
        try {
            lib = work();
        } catch (const std::exception& e) {
            reason = e.what();
        }
        return [self, lib, reason] {
            if (self->state_ != State::Loading) return;  // released meanwhile
            if (!lib) {
                self->state_ = State::Failed;
                if (self->onFailed_) self->onFailed_({self->path_, reason});
            } else {
                self->state_ = State::Loaded;
                self->content_ = MovieClip::createRoot(lib);
                if (self->onLoaded_) self->onLoaded_(self->content_, self);
            }
            // Callbacks often hold the caller's own objects: let them go.
            self->onLoaded_ = nullptr;
            self->onFailed_ = nullptr;
        };
    });
}

void ClipLoader::unloadAndStop() {
    if (content_) content_->unloadAndStop();
    state_ = State::Released;
    onLoaded_ = nullptr;
    onFailed_ = nullptr;
}

}  // namespace rt
