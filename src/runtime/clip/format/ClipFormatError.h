#pragma once
// A clip that cannot be read or is not consistent: the reason, worded for a person.
#include <stdexcept>
#include <string>

namespace rt {

class ClipFormatError : public std::runtime_error {
public:
    explicit ClipFormatError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace rt
