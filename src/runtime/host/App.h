#pragma once
// What a host runs: the reader, or a test's own app.
// A host owns the stage, the clock, the tweener and the async queue, and calls the
// app between frames.
#include <memory>
#include <string>
#include <vector>

#include "runtime/device/AppLifecycle.h"
#include "runtime/display/Stage.h"
#include "runtime/host/Json.h"

namespace rt {

struct HostOptions {
    std::string bookDir;   // the book's install folder
    std::string dataDir;   // the reader's private data folder
    int width = 0;         // portrait screen size in pixels; 0: the host's default
    int height = 0;
    DevicePlatform platform = DevicePlatform::Desktop;
    bool headless = false;
    std::string script;    // robot script path, "-" for standard input
    int loadFrames = 1;    // headless: frames between starting a load and its completion
    bool drawFrames = false;  // headless: draw every frame as the window does
};

class App {
public:
    virtual ~App() = default;
    // The stage exists and is empty; build everything on it.
    virtual void start(Stage& stage, const HostOptions& options) = 0;
    // Tear everything down (before a relaunch or at exit); the stage is emptied afterwards.
    virtual void stop() = 0;
    // Adds the app's fields to the robot's `state` line (after "frame").
    virtual void describeState(Json& /*state*/) {}
    // A robot command the host does not know itself ("store set ...", "alert 0", ...).
    // `line` is the whole command without its comment. Returns false when the command is
    // unknown to the app too; sets error on bad arguments.
    virtual bool robotCommand(const std::vector<std::string>& /*words*/, const std::string& /*line*/,
                              std::string& /*error*/) { return false; }
    // Something still to come that `settle` should wait for (beyond loads, tweens and timers).
    virtual bool busy() const { return false; }
};

using AppFactory = std::unique_ptr<App> (*)();

}  // namespace rt
