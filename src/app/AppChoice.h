#pragma once
// Which app the hosts run.
#include "runtime/host/App.h"

namespace app {

rt::AppFactory chooseApp();
// Whether the reader itself is what runs (false while the sample scene stands in for it).
bool readerBuilt();

}  // namespace app
