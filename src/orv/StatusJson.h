#pragma once
// The store as JSON, for the robot: `state` prints every key with its value, and
// `store set KEY JSON` writes one.
#include <string>

#include "orv/Status.h"
#include "runtime/host/Json.h"

namespace orv {

rt::Json storeValueToJson(const rt::StoreValue& value);  // not-a-number as null
// Every stored key with its value as stored (before the truthiness rule).
rt::Json statusToJson(const Status& status);

// The value JSON describes for a key: text, boolean, whole number (int), other
// number (real), or an array of whole numbers (int sequence; uint sequence for
// "currentPathAccesMode"). Throws std::invalid_argument naming what does not fit.
rt::StoreValue storeValueFromJson(const std::string& key, const rt::Json& json);

}  // namespace orv
