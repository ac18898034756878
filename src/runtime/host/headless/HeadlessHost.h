#pragma once
// The headless host: no window and no audio device, a virtual clock that moves only in
// the robot's commands, and runs that repeat exactly (a fixed random seed, loads that
// complete a fixed number of frames after they start).
#include <cstdint>
#include <iosfwd>

#include "runtime/host/App.h"

namespace rt {

// Runs options.script (a path, or "-" for standard input); `state` lines go to `out`,
// faults to `err` as "SCRIPT:LINE: message". Returns the process exit code.
int runHeadless(AppFactory factory, HostOptions options, std::ostream& out, std::ostream& err);

constexpr std::uint64_t kHeadlessRandomSeed = 0x6C6F616D7769636Bull;

}  // namespace rt
