#pragma once
// The windowed host: a portrait window (the mouse as a single finger, the keyboard
// for text and the virtual device), 30 frames per second on the real clock.
#include "runtime/host/App.h"

namespace rt {

// Runs the app until the window is closed; returns the process exit code.
int runWindow(AppFactory factory, HostOptions options);

}  // namespace rt
