/*
 * Runs a robot script against an app with a null sound system and the virtual video clock. A
 * script from a file is parsed whole before the app is built; one from standard input is parsed
 * and run line by line against an app already started. Both ways reseed the shared random
 * generator before building the runner, and both turn exceptions into one message on the error
 * stream and exit code 1.
 */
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
    std::ifstream in(path, std::ios::binary);
    // Returning here leaves `text` as it was; an empty file is not a failure and yields an empty
    // script.
    if (!in) return false;
    buf << in.rdbuf();
    text = buf.str();
    return true;
}

std::unique_ptr<VideoSystem> virtualVideo(Stage& stage) {
    // Each frame waits for the video pictures it shows, so runs repeat exactly.
    return makeFfmpegVideoSystem(stage, VideoClock::Virtual);
}

// A script on standard input runs each line as soon as it is read, so a program driving
// the robot can read the state a command printed before it chooses the next one.
int runStreamed(AppFactory factory, const HostOptions& options, std::ostream& out, std::ostream& err,
                const std::string& name) {
    int line = 0;
    try {
        // Reseeded before the runner exists, so numbers drawn while the app is built and started
        // repeat as well.
        random().reseed(kHeadlessRandomSeed);
        AppRunner runner(factory, options, makeNullSoundSystem(options.bookDir), &virtualVideo);
        runner.start();
        Robot robot(runner, out);
        for (std::string text; std::getline(std::cin, text);) {
            ++line;
            std::vector<RobotCommand> commands;
            try {
                commands = parseRobotScript(text);
            } catch (const RobotError& e) {
                throw RobotError(line, e.what());
            }
            // For the same reason each command gets the real line number before it runs; faults
            // while running report it.
            for (auto& c : commands) c.line = line;
            robot.run(commands);
        }
        return 0;
    } catch (const RobotError& e) {
        err << name << ":" << e.line() << ": " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << name << ": " << e.what() << "\n";
    }
    return 1;
}

}  // namespace

int runHeadless(AppFactory factory, HostOptions options, std::ostream& out, std::ostream& err) {
    // One missing dimension replaces both: 800 by 0 becomes 1080 by 1920, not 800 by 1920.
    if (options.width <= 0 || options.height <= 0) {
        options.width = kDefaultWidth;
        options.height = kDefaultHeight;
    }
    options.headless = true;
    const std::string name = options.script == "-" ? "<stdin>" : options.script;
    if (options.script == "-") return runStreamed(factory, options, out, err, name);
    std::string text;
    if (!readScript(options.script, text)) {
        err << "gloamwick: cannot read the script " << name << "\n";
        return 1;
    }
    int line = 0;
    try {
        // Parsing comes first, so a bad argument on the last line stops the run before the app
        // starts.
        const auto script = parseRobotScript(text);
        random().reseed(kHeadlessRandomSeed);
        AppRunner runner(factory, options, makeNullSoundSystem(options.bookDir), &virtualVideo);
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
