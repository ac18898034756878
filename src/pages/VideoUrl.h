#pragma once
// The file URL a video page hands its stream: the asset below the folder its kind is
// read from (the unpacked archive on Android when one is in use, else the install
// folder), with every byte but letters, digits, "-._~/" escaped.
#include <string>

#include "orv/FileUtils.h"
#include "runtime/net/Net.h"

namespace pages {

inline std::string videoUrl(const std::string& assetPath) {
    return "file://" + rt::percentEncode(orv::FileUtils::resolve(assetPath).string(), "/");
}

}  // namespace pages
