#pragma once
// The handle of one asynchronous load (a picture or an animation). Its owner
// keeps it to reach the content and to unload it; dropping the last reference or
// calling unload() before the load completes cancels the delivery, so a completion
// never reaches an owner that has gone.
#include <functional>
#include <memory>
#include <string>

#include "runtime/clip/ClipLoader.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace orv {

class Loader {
public:
    explicit Loader(std::string path) : path_(std::move(path)) {}

    // The asset path the load was asked for.
    const std::string& path() const { return path_; }

    // The loaded content: a Bitmap for a picture, the root clip for an animation.
    // Empty until loaded and after unload().
    rt::DisplayObjectPtr content;
    // The decoded pixels of a picture.
    rt::BitmapDataPtr bitmapData;
    // The load of an animation.
    rt::ClipLoaderPtr animation;

    bool loaded() const { return content != nullptr; }
    bool unloaded() const { return unloaded_; }
    // Drops the content; a load still under way is not delivered. An animation stops
    // every timeline and sound inside and stays drawn where it is until its page
    // removes it; a picture leaves its parent.
    void unload() {
        unloaded_ = true;
        if (animation)
            animation->unloadAndStop();
        else if (content)
            content->removeFromParent();
        content.reset();
        bitmapData.reset();
    }

private:
    std::string path_;
    bool unloaded_ = false;
};

using LoaderPtr = std::shared_ptr<Loader>;
// Called on the main thread when an asynchronous load has completed.
using FileLoaded = std::function<void(const rt::DisplayObjectPtr& content, const LoaderPtr& loader)>;

}  // namespace orv
