/*
 * Maps asset paths to files and turns their bytes into pictures, clips, style sheets or XML. Files
 * are read on the calling thread, so a read error throws to the caller at once. Pictures and clips
 * are decoded later, and the loader already returned is filled when the completion runs.
 * Completions hold that loader weakly and check it before delivering. The handles decoded ahead
 * are made from the same path and bytes that the later load brings.
 */
#include "orv/FileUtils.h"

#include <iostream>

#include "runtime/async/AsyncQueue.h"
#include "runtime/clip/ClipAhead.h"
#include "runtime/clip/ClipLoader.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/device/AppLifecycle.h"
#include "runtime/display/Bitmap.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "runtime/render/Image.h"
#include "runtime/render/ImageAhead.h"

namespace orv {

namespace {
bool comesFromExpansion(const std::string& path) {
    // Matches anywhere in the path, so a prefix before the folder name does not matter.
    return path.find("assets/images") != std::string::npos || path.find("assets/movieclips") != std::string::npos;
}

// A still picture can stand in for an animation and is named with its own ending.
std::string animationFile(const std::string& path) {
    // Needs at least one character before the ending and respects case: "a.png" stays as it is,
    // while "a.PNG" and ".png" get the clip ending.
    const bool still = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    return still ? path : path + rt::kClipExtension;
}
}  // namespace

FileUtils::Loaded FileUtils::getFile(const std::string& path, const std::string& type, FileLoaded fileLoaded) {
    // Only the two loader kinds take fileLoaded; a style sheet or document is complete on return
    // and the callback is not called.
    if (type == IMAGE) return getImage(path, std::move(fileLoaded));
    if (type == ANIMATION) return getAnimation(path, std::move(fileLoaded));
    if (type == STYLE) return getStyle(path);
    if (type == XML) return std::make_shared<rt::xml::Document>(getXml(path));
    return {};
}

std::filesystem::path FileUtils::baseFolder(const std::string& path) {
    // Both settings are read on each call, so they must be in place before an asset of the archive
    // is asked for.
    if (extensionFileForAndroid && rt::isAndroid() && comesFromExpansion(path))
        return rt::folders().documents / andExensionBaseDir;
    return rt::folders().install;
}

std::filesystem::path FileUtils::resolve(const std::string& path) { return baseFolder(path) / path; }

std::shared_ptr<rt::StyleSheet> FileUtils::getStyle(const std::string& path) {
    auto file = resolve(path);
    std::string text = rt::readTextFile(file);
    try {
        return std::make_shared<rt::StyleSheet>(rt::StyleSheet::parse(text, path));
    } catch (const rt::StyleSheetError& e) {
        // The parser sees only the text; rethrowing adds the full file path and leaves callers one
        // error type to catch.
        throw rt::FileError(file, "not a valid style sheet: line " + std::to_string(e.line()) + ", column " +
                                      std::to_string(e.column()) + ": " + e.reason());
    }
}

LoaderPtr FileUtils::getImage(const std::string& path, FileLoaded fileLoaded) {
    auto file = resolve(path);
    auto bytes = std::make_shared<rt::Bytes>(rt::readFile(file));
    auto loader = std::make_shared<Loader>(path);
    // A strong reference in the job would keep the loader alive, and dropping it would no longer
    // cancel the delivery.
    std::weak_ptr<Loader> weak = loader;
    auto ahead = rt::render::ImageAhead::claim(path, *bytes);
    // A claimed picture brings its own decode, so the raw bytes are released before the job is
    // queued; from here on the job must test ahead, not bytes.
    if (ahead) bytes.reset();
    rt::asyncQueue().run([bytes, ahead, weak, file, done = std::move(fileLoaded)]() mutable -> rt::AsyncQueue::Completion {
        rt::BitmapDataPtr picture;
        try {
            picture = ahead ? ahead->take() : rt::render::decodeImage(*bytes);
        } catch (const rt::render::ImageError& e) {
            // Copied because e ends with this handler, while the returned completion runs later.
            std::string why = e.what();
            return [file, why] { std::cerr << "gloamwick: " << file.string() << ": cannot decode: " << why << "\n"; };
        }
        // The callback travels on to the main thread, where its captures are released.
        return [weak, picture, done = std::move(done)] {
            auto loader = weak.lock();
            // Checked at delivery, not on the worker, since the owner may let go at any moment
            // until then.
            if (!loader || loader->unloaded()) return;
            loader->bitmapData = picture;
            loader->content = std::make_shared<rt::Bitmap>(picture);
            if (done) done(loader->content, loader);
        };
    });
    return loader;
}

LoaderPtr FileUtils::getAnimation(const std::string& path, FileLoaded fileLoaded, std::function<void()> failed) {
    auto file = resolve(animationFile(path));
    auto loader = std::make_shared<Loader>(path);
    std::weak_ptr<Loader> weak = loader;
    // Kept in the loader so that its unload() can reach the clip and stop it.
    loader->animation = rt::ClipLoader::load(
        path, rt::readFile(file),
        [weak, done = std::move(fileLoaded)](const rt::MovieClipPtr& clip, const rt::ClipLoaderPtr& clipLoader) {
            auto owner = weak.lock();
            if (!owner || owner->unloaded()) {
                clipLoader->unloadAndStop();  // nobody wants it: it must not play unseen
                return;
            }
            // Filled before done runs, so the callback finds the loader loaded.
            owner->content = clip;
            if (done) done(owner->content, owner);
        },
        [file, weak, failed = std::move(failed)](const rt::ClipLoadError& e) {
            std::cerr << "gloamwick: " << file.string() << ": cannot decode: " << e.reason << "\n";
            auto owner = weak.lock();
            if (failed && owner && !owner->unloaded()) failed();
        });
    return loader;
}

std::shared_ptr<rt::ClipAhead> FileUtils::decodeAnimationAhead(const std::string& path) {
    // Builds the file name just as getAnimation does, the ".png" case included, so that both read
    // the same bytes.
    return rt::ClipAhead::decode(path, rt::readFile(resolve(animationFile(path))));
}

std::shared_ptr<rt::ClipAhead> FileUtils::keepAnimation(const std::string& path, const rt::MovieClip& root) {
    // Hands over the library that root already shares, with the file's bytes read afresh to stand
    // beside it.
    return rt::ClipAhead::kept(path, rt::readFile(resolve(animationFile(path))), root.sharedLibrary());
}

std::shared_ptr<rt::render::ImageAhead> FileUtils::decodeImageAhead(const std::string& path) {
    return rt::render::ImageAhead::decode(path, rt::readFile(resolve(path)));
}

rt::xml::Document FileUtils::getXml(const std::string& path) {
    auto file = resolve(path);
    std::string text = rt::readTextFile(file);
    try {
        return rt::xml::Document::parse(text);
    } catch (const rt::xml::ParseError& e) {
        throw rt::FileError(file, std::string("not valid XML: ") + e.what());
    }
}

}  // namespace orv
