#pragma once
// Fetching a page's pictures and animations: a file that cannot be opened is reported
// in one line and the page goes on without it.
#include <functional>
#include <string>

#include "orv/FileUtils.h"
#include "runtime/clip/MovieClip.h"

namespace pages {

using AnimationArrived = std::function<void(const rt::MovieClipPtr&, const orv::LoaderPtr&)>;

// nullptr when the file could not be opened. `unavailable`, when given, runs when the
// animation will not come: at once for a file that cannot be opened, later for one that
// does not decode (unless the load was dropped first).
orv::LoaderPtr fetchPageAnimation(const std::string& path, AnimationArrived arrived,
                                  std::function<void()> unavailable = nullptr);
orv::LoaderPtr fetchPagePicture(const std::string& path, orv::FileLoaded arrived);

}  // namespace pages
