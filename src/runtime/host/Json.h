#pragma once
// The value type of the robot's `state` line and of `store set` arguments.
#include <nlohmann/json.hpp>

namespace rt {
using Json = nlohmann::ordered_json;
}
