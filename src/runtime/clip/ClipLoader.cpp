/*
 * Turns bytes or a file into a playable root clip without holding up the caller. Each factory
 * packs its decoding into a function that start() runs on the async queue, and the completion then
 * builds the clip and calls back. The loader's state ties the two ends together: a completion acts
 * only while it is still Loading.
 */
#include "runtime/clip/ClipLoader.h"

#include "runtime/async/AsyncQueue.h"
#include "runtime/clip/ClipAhead.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/ClipLimits.h"
#include "runtime/files/Files.h"

namespace rt {

ClipLoader::ClipLoader(std::string path, Loaded onLoaded, Failed onFailed)
    : path_(std::move(path)), onLoaded_(std::move(onLoaded)), onFailed_(std::move(onFailed)) {}

ClipLoaderPtr ClipLoader::load(std::string path, std::vector<std::uint8_t> bytes, Loaded onLoaded, Failed onFailed) {
    auto loader = std::make_shared<ClipLoader>(path, std::move(onLoaded), std::move(onFailed));
    // The claim goes by the bytes as well as the path, so it must come before they are moved away
    // below.
    if (auto ahead = ClipAhead::claim(path, bytes)) {
        loader->start([ahead] { return ahead->take(); });
        return loader;
    }
    // Copying a std::function copies its captures; through the shared pointer such a copy does not
    // duplicate the file's bytes.
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    loader->start([shared, path] { return loadClipLibrary(*shared, path); });
    return loader;
}

ClipLoaderPtr ClipLoader::loadFile(std::filesystem::path file, std::string path, Loaded onLoaded, Failed onFailed) {
    auto loader = std::make_shared<ClipLoader>(path, std::move(onLoaded), std::move(onFailed));
    loader->start([file, path]() -> std::shared_ptr<const ClipLibrary> {
        // What is thrown in here is caught in start(), and its text becomes the reason given to
        // onFailed.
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
        // The root is made here and not in the work, because createRoot adds to the ticker's list
        // of roots, which has no lock.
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
    // While the load is pending there is no content yet; the Released state alone then makes the
    // completion return early.
    if (content_) content_->unloadAndStop();
    state_ = State::Released;
    onLoaded_ = nullptr;
    onFailed_ = nullptr;
}

}  // namespace rt
