/*
 * Loads the settings file into a map and looks values up in it, so callers need no check for a
 * missing key.
 */
#include "orv/Settings.h"

#include "orv/FileUtils.h"
#include "runtime/files/FileError.h"
#include "runtime/files/Folders.h"

namespace orv {

namespace {
constexpr const char* kFile = "settings.xml";
}

Settings Settings::load() {
    rt::xml::Document doc = FileUtils::getXml(kFile);
    if (doc.root().name() != "settings")
        throw rt::FileError(rt::folders().install / kFile, "the root element is <" + doc.root().name() + ">, not <settings>");
    Settings s;
    // An entry without a key is skipped; when a key occurs twice, the later text replaces the
    // earlier.
    for (const auto& e : doc.root().children("setting"))
        if (e.hasAttribute("key")) s.values[e.attribute("key")] = e.text();
    return s;
}

std::string Settings::get(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

}  // namespace orv
