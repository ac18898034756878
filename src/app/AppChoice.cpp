/*
 * Picks the reader's factory, uncalled, as the app to run.
 */
#include "app/AppChoice.h"

#include "app/ReaderApp.h"

namespace app {

rt::AppFactory chooseApp() { return &makeReaderApp; }
bool readerBuilt() { return true; }

}  // namespace app
