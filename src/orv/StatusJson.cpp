/*
 * Converts store values to JSON and back. On the way out the stored type decides the form; on the
 * way in the JSON kind decides the type, and the key matters only for arrays. Whole numbers are
 * checked as long long before they are narrowed. Not-a-number does not survive the round trip: it
 * goes out as null, which storeValueFromJson() refuses.
 */
#include "orv/StatusJson.h"

#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace orv {

rt::Json storeValueToJson(const rt::StoreValue& value) {
    return std::visit(
        [](const auto& v) -> rt::Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) return std::isnan(v) ? rt::Json(nullptr) : rt::Json(v);
            else return rt::Json(v);
        },
        value);
}

rt::Json statusToJson(const Status& status) {
    rt::Json out = rt::Json::object();
    // Asks the store and not getValue(), which would leave out false, 0 and empty texts.
    for (const std::string& key : status.so.keys())
        if (auto v = status.so.get(key)) out[key] = storeValueToJson(*v);
    return out;
}

namespace {
// JSON keeps numbers above the signed range as unsigned; read as signed they would wrap.
std::optional<long long> wholeNumber(const rt::Json& json) {
    if (json.is_number_unsigned() && json.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        return std::nullopt;
    return json.get<long long>();
}
}  // namespace

rt::StoreValue storeValueFromJson(const std::string& key, const rt::Json& json) {
    auto bad = [&](const std::string& why) { return std::invalid_argument("store value of \"" + key + "\": " + why); };
    if (json.is_string()) return json.get<std::string>();
    if (json.is_boolean()) return json.get<bool>();
    // Has to come before the is_number() test, which is true for whole numbers as well: 3 becomes
    // an int, 3.0 a double.
    if (json.is_number_integer()) {
        auto n = wholeNumber(json);
        if (!n || *n < INT_MIN || *n > INT_MAX) throw bad("whole number out of range");
        return static_cast<int>(*n);
    }
    if (json.is_number()) return json.get<double>();
    if (json.is_array()) {
        // The key and not the content picks the element type, so an empty array also gets the
        // right one.
        const bool unsignedModes = key == "currentPathAccesMode";
        std::vector<int> ints;
        std::vector<unsigned> uints;
        for (const auto& e : json) {
            if (!e.is_number_integer()) throw bad("a sequence holds whole numbers only");
            auto n = wholeNumber(e);
            // 3000000000 fits the unsigned sequence but not the int one; -1 is the other way
            // round.
            if (!n || (unsignedModes ? (*n < 0 || *n > UINT_MAX) : (*n < INT_MIN || *n > INT_MAX)))
                throw bad("number out of range");
            if (unsignedModes) uints.push_back(static_cast<unsigned>(*n));
            else ints.push_back(static_cast<int>(*n));
        }
        if (unsignedModes) return uints;
        return ints;
    }
    throw bad("JSON " + std::string(json.type_name()) + " is not a store value");
}

}  // namespace orv
