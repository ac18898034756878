#pragma once
// The handle of a clip's load. Loading reads and decodes on a worker thread (or takes
// the library a ClipAhead decoded from the same bytes) and hands the new root clip
// back on the main thread (through the async queue). The handle is
// what releases the content: unloadAndStop() stops every timeline and every frame
// sound inside it, and a load released before it completes never calls back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip/MovieClip.h"

namespace rt {

struct ClipLoadError {
    std::string path;    // the asset path asked for
    std::string reason;  // why it could not be loaded, for a person
};

class ClipLoader;
using ClipLoaderPtr = std::shared_ptr<ClipLoader>;

class ClipLoader : public std::enable_shared_from_this<ClipLoader> {
public:
    using Loaded = std::function<void(const MovieClipPtr& clip, const ClipLoaderPtr& loader)>;
    using Failed = std::function<void(const ClipLoadError& error)>;

    // From bytes already read. `path` names the clip in errors.
    static ClipLoaderPtr load(std::string path, std::vector<std::uint8_t> bytes, Loaded onLoaded,
                              Failed onFailed = {});
    // Reads `file` on the worker too; a missing or unreadable file is a load error.
    static ClipLoaderPtr loadFile(std::filesystem::path file, std::string path, Loaded onLoaded,
                                  Failed onFailed = {});

    const std::string& path() const { return path_; }
    bool loading() const { return state_ == State::Loading; }
    // The root clip once loaded (kept after a release: it stays where it is drawn).
    const MovieClipPtr& content() const { return content_; }

    // Stops everything inside and releases the load; a pending load is cancelled.
    void unloadAndStop();
    bool released() const { return state_ == State::Released; }

    ClipLoader(std::string path, Loaded onLoaded, Failed onFailed);  // use load()

private:
    enum class State { Loading, Loaded, Failed, Released };
    void start(std::function<std::shared_ptr<const ClipLibrary>()> work);

    std::string path_;
    Loaded onLoaded_;
    Failed onFailed_;
    State state_ = State::Loading;
    MovieClipPtr content_;
};

}  // namespace rt
