#pragma once
// The robot's script: one command a line, `#` at the start of a word begins a comment.
// Parsing checks the commands the host knows (their names and arguments) before anything
// runs; any other command is left for the app to judge when it comes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

// A script fault, with the line it is on (1-based; 0 when no line is to blame).
class RobotError : public std::runtime_error {
public:
    RobotError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

struct RobotCommand {
    int line = 0;
    std::vector<std::string> words;  // words[0] is the command
    std::string text;                // the command without its comment, trimmed
    // Everything after the command word, as written (for `type` and `shot`).
    std::string rest() const;
    // What `type` types: the rest, or inside double quotes exactly what they hold (so
    // blanks at either end can be typed), with \" and \\ for a quote and a backslash.
    std::string typedText() const;
    bool hostCommand = false;        // one the host runs itself
};

std::vector<RobotCommand> parseRobotScript(const std::string& source);

// A number argument: the whole word, finite. Throws RobotError naming `what`.
double robotNumber(const RobotCommand& c, std::size_t index, const char* what);
int robotCount(const RobotCommand& c, std::size_t index, const char* what);  // integer >= 0

}  // namespace rt
