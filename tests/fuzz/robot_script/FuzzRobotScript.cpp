// The robot script parser on any bytes: it accepts or throws RobotError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/host/headless/RobotScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& c : rt::parseRobotScript(text)) {
            if (c.words.empty() || c.line < 1) __builtin_trap();
            (void)c.rest();
        }
    } catch (const rt::RobotError& e) {
        if (e.line() < 0) __builtin_trap();
    }
    return 0;
}
