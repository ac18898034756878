#pragma once
// Work cut into parts that run at once on a few threads besides the caller's: for one
// piece of work that must be done within a frame (a picture drawn a band per part).
#include <functional>

namespace rt {

// Runs part(0) .. part(parts - 1) on the caller's thread and on up to three helper
// threads, and returns when every part has run. Parts must not touch what another part
// touches. Called again from inside a part, or from a second thread while a run is on,
// it runs its parts one after the other on the caller's thread. An exception thrown by
// a part is thrown again here, once every part has ended.
void inParallel(int parts, const std::function<void(int)>& part);

// The threads parts run on at once, the caller's included.
int parallelThreads();

}  // namespace rt
