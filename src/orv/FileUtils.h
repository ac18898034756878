#pragma once
// The one place that turns an asset path into loaded content, and the one place
// that knows where an asset lives: on Android, pictures and animations come from the
// unpacked expansion archive below the documents folder; everything else, and every
// asset elsewhere, from the install folder.
//
// A file that is missing, cannot be read or does not parse raises rt::FileError
// naming the full path and the reason.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "orv/Loader.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/xml/Xml.h"

namespace rt {
class ClipAhead;
class MovieClip;
namespace render {
class ImageAhead;
}
}

namespace orv {

class FileUtils {
public:
    // Load kinds of getFile.
    static constexpr const char* IMAGE = "image";
    static constexpr const char* STYLE = "style";
    static constexpr const char* XML = "xml";
    static constexpr const char* ANIMATION = "animation";

    static inline bool extensionFileForAndroid = false;
    // Folder of the unpacked archive, relative to the documents folder.
    static inline std::string andExensionBaseDir;

    // What getFile returns by kind: a loader (pictures), a style sheet, an XML
    // document, or nothing for a kind it does not know.
    using Loaded = std::variant<std::monostate, LoaderPtr, std::shared_ptr<rt::StyleSheet>,
                                std::shared_ptr<rt::xml::Document>>;

    static Loaded getFile(const std::string& path, const std::string& type, FileLoaded fileLoaded);

    // The folder an asset path is read below, and the full path.
    static std::filesystem::path baseFolder(const std::string& path);
    static std::filesystem::path resolve(const std::string& path);

    // Reads the file at once and decodes it on a worker; fileLoaded runs on the main
    // thread with the picture and its loader. A picture that does not decode is
    // logged in one line and not delivered.
    static LoaderPtr getImage(const std::string& path, FileLoaded fileLoaded);
    static std::shared_ptr<rt::StyleSheet> getStyle(const std::string& path);
    static rt::xml::Document getXml(const std::string& path);

    // An animation: the clip file of the asset path plus ".clip", read at once and
    // decoded on a worker; fileLoaded runs on the main thread with the root clip and its
    // loader, whose unload() stops every timeline and sound inside. A file that does
    // not decode is logged in one line and not delivered; `failed`, when given, then
    // runs on the main thread, unless the loader was dropped or unloaded. A path ending
    // in ".png" is read as it stands and delivered as a one-frame clip of that picture.
    static LoaderPtr getAnimation(const std::string& path, FileLoaded fileLoaded,
                                  std::function<void()> failed = nullptr);
    // The animation of `path` decoded ahead, so that a getAnimation of it while the
    // handle lives finds it decoded: for a page that is loaded before it is shown.
    // Throws rt::FileError as getAnimation does.
    static std::shared_ptr<rt::ClipAhead> decodeAnimationAhead(const std::string& path);
    // The library of an animation loaded from `path`, kept so that the next getAnimation
    // of the same file takes it instead of decoding it again: for a page started again.
    static std::shared_ptr<rt::ClipAhead> keepAnimation(const std::string& path, const rt::MovieClip& root);
    // The same for a picture getImage will load: for a page about to be loaded.
    static std::shared_ptr<rt::render::ImageAhead> decodeImageAhead(const std::string& path);
};

}  // namespace orv
