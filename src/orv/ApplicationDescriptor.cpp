/*
 * Reads the descriptor into a plain struct, checking the root element first and then the fields
 * the book cannot do without. A missing name is let through, unlike an empty id or version.
 */
#include "orv/ApplicationDescriptor.h"

#include "orv/FileUtils.h"
#include "runtime/files/FileError.h"
#include "runtime/files/Folders.h"

namespace orv {

namespace {
constexpr const char* kFile = "application.xml";
}

ApplicationDescriptor ApplicationDescriptor::load() {
    rt::xml::Document doc = FileUtils::getXml(kFile);
    rt::xml::Element root = doc.root();
    // Builds the exception without throwing it, so each check has its own visible throw.
    auto fail = [](const std::string& why) { return rt::FileError(rt::folders().install / kFile, why); };
    if (root.name() != "application") throw fail("the root element is <" + root.name() + ">, not <application>");
    ApplicationDescriptor d{root.child("id").text(), root.child("version").text(), root.child("name").text()};
    if (d.id.empty()) throw fail("no <id>");
    if (d.version.empty()) throw fail("no <version>");
    return d;
}

}  // namespace orv
