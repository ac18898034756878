/*
 * Turns script text into commands: each line loses its comment, is trimmed and split into words,
 * and is then looked up in a table of host commands. The table's entry checks the arguments and
 * throws a RobotError with the line on the first fault; a name not in the table passes unchecked,
 * with hostCommand left false. The number readers serve both these checks and the robot when it
 * runs the command, so both accept the same words.
 */
#include "runtime/host/headless/RobotScript.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "runtime/device/Accelerometer.h"

namespace rt {
namespace {

// The carriage return counts as blank, so lines ending in CR LF parse like those ending in LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string withoutComment(const std::string& line) {
    // Only a # at the start of the line or after a blank begins a comment: `shot page#2.png` keeps
    // its whole name, while `frames 3 # wait` becomes `frames 3 `.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

// Cuts blanks from both ends; a string of nothing but blanks gives an empty one, since the second
// loop stops where the first did.
std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

void expectArgs(const RobotCommand& c, std::size_t least, std::size_t most, const char* usage) {
    // The command word itself is not an argument. The subtraction needs at least one word, which
    // holds because the parser skips lines without words.
    const std::size_t n = c.words.size() - 1;
    if (n < least || n > most) throw RobotError(c.line, "usage: " + std::string(usage));
}

// What each host command takes; checked before the script runs.
using Check = void (*)(const RobotCommand&);
// Each entry only throws or returns; the numbers it reads are dropped and read again when the
// command runs. The table is built on the first call and shared afterwards.
const std::map<std::string, Check>& hostCommands() {
    static const std::map<std::string, Check> table = {
        {"frames", [](const RobotCommand& c) { expectArgs(c, 1, 1, "frames N"); robotCount(c, 1, "frame count"); }},
        {"seconds", [](const RobotCommand& c) {
             // The argument count comes first, since the readers below index into the words.
             expectArgs(c, 1, 1, "seconds S");
             if (robotNumber(c, 1, "seconds") < 0) throw RobotError(c.line, "seconds must not be negative");
         }},
        {"settle", [](const RobotCommand& c) { expectArgs(c, 0, 1, "settle [MAX]"); if (c.words.size() > 1) robotCount(c, 1, "frame limit"); }},
        {"down", [](const RobotCommand& c) { expectArgs(c, 2, 2, "down X Y"); robotNumber(c, 1, "x"); robotNumber(c, 2, "y"); }},
        {"move", [](const RobotCommand& c) { expectArgs(c, 2, 2, "move X Y"); robotNumber(c, 1, "x"); robotNumber(c, 2, "y"); }},
        {"up", [](const RobotCommand& c) { expectArgs(c, 2, 2, "up X Y"); robotNumber(c, 1, "x"); robotNumber(c, 2, "y"); }},
        {"tap", [](const RobotCommand& c) { expectArgs(c, 2, 2, "tap X Y"); robotNumber(c, 1, "x"); robotNumber(c, 2, "y"); }},
        {"drag", [](const RobotCommand& c) {
             expectArgs(c, 5, 5, "drag X1 Y1 X2 Y2 N");
             for (std::size_t i = 1; i <= 4; ++i) robotNumber(c, i, "coordinate");
             // The drag divides by its move count, so 0 is refused here although robotCount
             // accepts it.
             if (robotCount(c, 5, "move count") < 1) throw RobotError(c.line, "drag needs at least one move");
         }},
        {"tilt", [](const RobotCommand& c) {
             expectArgs(c, 1, 1, "tilt default|rotatedLeft|rotatedRight|upsideDown|flat");
             // The robot dereferences the reading for this pose without a test, so an unknown name
             // must stop here.
             if (!poseReading(c.words[1])) throw RobotError(c.line, "unknown pose " + quoted(c.words[1]));
         }},
        {"accel", [](const RobotCommand& c) {
             expectArgs(c, 3, 3, "accel X Y Z");
             for (std::size_t i = 1; i <= 3; ++i) robotNumber(c, i, "acceleration");
         }},
        {"type", [](const RobotCommand& c) { expectArgs(c, 1, SIZE_MAX, "type TEXT"); }},
        {"key", [](const RobotCommand& c) { expectArgs(c, 1, 1, "key NAME"); }},
        {"app", [](const RobotCommand& c) {
             expectArgs(c, 1, 1, "app activate|deactivate");
             if (c.words[1] != "activate" && c.words[1] != "deactivate")
                 throw RobotError(c.line, "usage: app activate|deactivate");
         }},
        {"relaunch", [](const RobotCommand& c) { expectArgs(c, 0, 0, "relaunch"); }},
        {"shot", [](const RobotCommand& c) { expectArgs(c, 1, SIZE_MAX, "shot FILE"); }},
        {"state", [](const RobotCommand& c) { expectArgs(c, 0, 0, "state"); }},
    };
    return table;
}

}  // namespace

std::string RobotCommand::rest() const {
    // The text is already trimmed, so the first blank ends the command word: `shot my page.png`
    // gives `my page.png`, and a command with no blank gives an empty string.
    const auto at = text.find_first_of(" \t");
    return at == std::string::npos ? std::string() : trimmed(text.substr(at));
}

std::string RobotCommand::typedText() const {
    const std::string r = rest();
    // Quotes count only as a pair around everything; a lone quote character, or a quote at one end
    // only, is typed as it stands.
    if (r.size() < 2 || r.front() != '"' || r.back() != '"') return r;
    std::string out;
    for (std::size_t i = 1; i + 1 < r.size(); ++i) {
        // Skips the backslash so that the character after it is added. The bound leaves out the
        // closing quote: in `"a\"` the backslash stands right before it and is kept, giving `a\`.
        // Before any other character a backslash is kept too.
        if (r[i] == '\\' && i + 2 < r.size() && (r[i + 1] == '"' || r[i + 1] == '\\')) ++i;
        out += r[i];
    }
    return out;
}

double robotNumber(const RobotCommand& c, std::size_t index, const char* what) {
    // Throws std::out_of_range, not RobotError, for a missing word, so callers check the word
    // count first.
    const std::string& w = c.words.at(index);
    double v = 0;
    const char* end = w.data() + w.size();
    const auto [ptr, ec] = std::from_chars(w.data(), end, v);
    // from_chars stops at the first character it cannot use, so `12px` fails on the end test. It
    // also reads `inf` and `nan`, which the finite test refuses. A leading plus sign is not
    // accepted.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        throw RobotError(c.line, std::string(what) + " is not a number: " + quoted(w));
    return v;
}

int robotCount(const RobotCommand& c, std::size_t index, const char* what) {
    const std::string& w = c.words.at(index);
    int v = 0;
    const char* end = w.data() + w.size();
    const auto [ptr, ec] = std::from_chars(w.data(), end, v);
    // `-1` parses and is refused by its sign, `2.5` stops at the dot, and a value too large for an
    // int comes back as an error code.
    if (ec != std::errc() || ptr != end || v < 0)
        throw RobotError(c.line, std::string(what) + " is not a whole number from 0: " + quoted(w));
    return v;
}

std::vector<RobotCommand> parseRobotScript(const std::string& source) {
    std::vector<RobotCommand> commands;
    std::istringstream in(source);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted as well, so a fault names the line as an editor
        // shows it.
        ++lineNo;
        RobotCommand c;
        c.line = lineNo;
        c.text = trimmed(withoutComment(line));
        c.words = splitWords(c.text);
        if (c.words.empty()) continue;
        const auto& table = hostCommands();
        if (auto it = table.find(c.words[0]); it != table.end()) {
            // The check throws out of the whole parse, so the caller gets either every command or
            // none.
            it->second(c);
            c.hostCommand = true;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

}  // namespace rt
