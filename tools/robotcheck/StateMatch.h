#pragma once
// Whether a robot run printed the `state` lines a scenario expects. An expected line
// names only the fields it cares about: objects match when every expected key matches
// (at any depth), so fields added later never break an old scenario; a list of records
// (an array of objects) matches when each expected record matches a record of the run,
// in order, so a run may hold more of them; everything else (numbers, texts, other
// arrays) must be equal.
#include <string>
#include <vector>

namespace robotcheck {

// Empty when they match; otherwise one message a fault, naming the line and the key path.
std::vector<std::string> compareStates(const std::string& expectedText, const std::string& actualText);

}  // namespace robotcheck
