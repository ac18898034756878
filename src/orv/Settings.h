#pragma once
// The book's settings, "settings.xml" in the install folder: the product's store and
// service entries (social-network application id, app-store id, tracking address and
// key, web-site address, share picture address). Some are secrets: never log them.
//   <settings><setting key="trackingUrl">…</setting>…</settings>
#include <map>
#include <string>

namespace orv {

class Settings {
public:
    // Throws rt::FileError naming the file when it is missing or not XML.
    static Settings load();

    // The value of a setting; empty when the file does not set it.
    std::string get(const std::string& key) const;
    bool has(const std::string& key) const { return values.count(key) != 0; }

    std::map<std::string, std::string> values;
};

}  // namespace orv
