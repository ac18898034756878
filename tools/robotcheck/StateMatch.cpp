/*
 * Compares two texts of JSON lines pair by pair and gathers the differences as messages.
 * compareStates pairs the kept lines of both texts by position, parses them and hands them to
 * match, which walks the expected value and appends to one shared fault list. For lists of records
 * match asks matches, which runs match again on a throwaway list to get a yes or no.
 */
#include "StateMatch.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace robotcheck {
namespace {

using Json = nlohmann::ordered_json;

struct Line {
    int number;
    std::string text;
};

// Non-blank lines; `#` lines are comments in expectation files.
std::vector<Line> linesOf(const std::string& text, bool comments) {
    std::vector<Line> out;
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the skips, so messages give the line's place in the whole text, not among
        // the kept lines.
        ++n;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (comments && line[first] == '#') continue;
        out.push_back({n, line});
    }
    return out;
}

std::string shortDump(const Json& j) {
    std::string s = j.dump();
    return s.size() > 200 ? s.substr(0, 200) + "..." : s;
}

bool matches(const Json& expected, const Json& actual);

// A non-empty array of objects: matched record by record, not as a whole.
bool isListOfRecords(const Json& j) {
    // An empty expected array is left to plain equality, so it matches only an empty array.
    if (!j.is_array() || j.empty()) return false;
    for (const auto& e : j)
        if (!e.is_object()) return false;
    return true;
}

void match(const Json& expected, const Json& actual, const std::string& path, const std::string& where,
           std::vector<std::string>& faults) {
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            const std::string sub = path.empty() ? key : path + "." + key;
            if (!actual.contains(key))
                faults.push_back(where + ": \"" + sub + "\" is missing (expected " + shortDump(value) + ")");
            else
                match(value, actual.at(key), sub, where, faults);
        }
        return;
    }
    if (isListOfRecords(expected) && actual.is_array()) {
        // Each expected record matches a later record of the run, in order: the run may
        // hold more (another sound playing, say) without breaking the scenario.
        std::size_t next = 0;
        // The search is greedy and never goes back. Expecting ids 1, 3 in a run of 1, 2, 3 takes
        // index 0, skips index 1 and takes index 2; expecting 3, 1 takes index 2 first, leaves
        // next at 3 and reports id 1.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            while (next < actual.size() && !matches(expected[i], actual[next])) ++next;
            if (next == actual.size()) {
                faults.push_back(where + ": \"" + path + "\" has no record like " + shortDump(expected[i]) +
                                 " after the ones matched so far (it is " + shortDump(actual) + ")");
                // The run's records are used up, so the remaining expected ones would fail as
                // well; one message is enough.
                return;
            }
            // A record is used once: two equal expected records need two in the run.
            ++next;
        }
        return;
    }
    // Values of different kinds land here too, such as an object expected where the run has a
    // number.
    if (expected != actual)
        faults.push_back(where + ": \"" + path + "\" is " + shortDump(actual) + ", expected " + shortDump(expected));
}

bool matches(const Json& expected, const Json& actual) {
    std::vector<std::string> faults;
    match(expected, actual, "", "", faults);
    return faults.empty();
}

}  // namespace

std::vector<std::string> compareStates(const std::string& expectedText, const std::string& actualText) {
    std::vector<std::string> faults;
    const auto expected = linesOf(expectedText, true);
    const auto actual = linesOf(actualText, false);
    if (expected.size() != actual.size())
        faults.push_back("the run printed " + std::to_string(actual.size()) + " state lines, the scenario expects " +
                         std::to_string(expected.size()));
    // A differing count is already reported; the lines both sides have are still compared.
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        const std::string where = "state " + std::to_string(i + 1) + " (expect line " +
                                  std::to_string(expected[i].number) + ")";
        Json e, a;
        try {
            e = Json::parse(expected[i].text);
        } catch (const Json::parse_error& err) {
            faults.push_back(where + ": the expected line is not JSON: " + err.what());
            continue;
        }
        try {
            a = Json::parse(actual[i].text);
        } catch (const Json::parse_error& err) {
            faults.push_back(where + ": the run's line is not JSON: " + err.what());
            continue;
        }
        if (!e.is_object()) {
            faults.push_back(where + ": the expected line is not a JSON object");
            continue;
        }
        match(e, a, "", where, faults);
    }
    return faults;
}

}  // namespace robotcheck
