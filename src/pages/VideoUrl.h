#pragma once
// The file URL a video page hands its stream: the asset below the folder its kind is
// read from (the unpacked archive on Android when one is in use, else the install
// folder), with every byte but letters, digits, "-._~/" escaped.
#include <string>

#include "orv/FileUtils.h"

namespace pages {

inline std::string videoUrl(const std::string& assetPath) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : orv::FileUtils::resolve(assetPath).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

}  // namespace pages
