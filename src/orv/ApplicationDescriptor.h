#pragma once
// The book's application descriptor, "application.xml" in the install folder:
// <application><id>…</id><version>a.b.c</version><name>…</name></application>
#include <string>

namespace orv {

struct ApplicationDescriptor {
    std::string id;
    std::string version;
    std::string name;

    // Throws rt::FileError naming the file when it is missing, not XML, or lacks its
    // identifier or version.
    static ApplicationDescriptor load();
};

}  // namespace orv
