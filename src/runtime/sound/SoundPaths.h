#pragma once
// Where a sound's asset path lives on disk.
#include <string>

namespace rt {

// `path` relative to the book's folder; an absolute path stands as it is.
std::string resolveSoundPath(const std::string& bookDir, const std::string& path);

}  // namespace rt
