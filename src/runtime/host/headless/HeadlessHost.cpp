#include "runtime/host/headless/HeadlessHost.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "runtime/host/AppRunner.h"
#include "runtime/host/headless/Robot.h"
#include "runtime/tween/Random.h"

namespace rt {
namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;

bool readScript(const std::string& path, std::string& text) {
    std::ostringstream buf;
    if (path == "-") {
        buf << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        buf << in.rdbuf();
    }
    text = buf.str();
    return true;
}

}  // namespace

int runHeadless(AppFactory factory, HostOptions options, std::ostream& out, std::ostream& err) {
    if (options.width <= 0 || options.height <= 0) {
        options.width = kDefaultWidth;
        options.height = kDefaultHeight;
    }
    options.headless = true;
    const std::string name = options.script == "-" ? "<stdin>" : options.script;
    std::string text;
    if (!readScript(options.script, text)) {
        err << "gloamwick: cannot read the script " << name << "\n";
        return 1;
    }
    int line = 0;
    try {
        const auto script = parseRobotScript(text);
        random().reseed(kHeadlessRandomSeed);
        // Each frame waits for the video pictures it shows, so runs repeat exactly.
        AppRunner runner(factory, options, makeNullSoundSystem(options.bookDir),
                         [](Stage& stage) { return makeFfmpegVideoSystem(stage, VideoClock::Virtual); });
        runner.start();
        Robot(runner, out).run(script);
        return 0;
    } catch (const RobotError& e) {
        line = e.line();
        err << name << ":" << line << ": " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << name << ": " << e.what() << "\n";
    }
    return 1;
}

}  // namespace rt
