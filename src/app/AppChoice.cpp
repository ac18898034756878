#include "app/AppChoice.h"

#include "app/SampleScene.h"

namespace app {

// The reader shell replaces the sample scene here once it exists.
rt::AppFactory chooseApp() { return &makeSampleScene; }
bool readerBuilt() { return false; }

}  // namespace app
