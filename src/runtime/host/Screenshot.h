#pragma once
// What the reader sees, as a PNG file.
#include <string>

#include "runtime/display/Stage.h"

namespace rt {

// Draws the whole screen and writes it to `path`. On failure returns false and says why.
bool writeScreenshot(const Stage& stage, const std::string& path, std::string& error);

}  // namespace rt
