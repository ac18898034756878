// robotcheck EXPECT ACTUAL: does a robot run's output (ACTUAL, its standard output)
// hold the state lines of a scenario (EXPECT)? Exit 0 when it does, 1 when not, 2 on misuse.
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "StateMatch.h"

namespace {

bool slurp(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    out = buf.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: robotcheck EXPECT_FILE ACTUAL_FILE\n";
        return 2;
    }
    std::string expected, actual;
    for (auto [path, text] : {std::pair{argv[1], &expected}, std::pair{argv[2], &actual}})
        if (!slurp(path, *text)) {
            std::cerr << "robotcheck: cannot read " << path << "\n";
            return 2;
        }
    const auto faults = robotcheck::compareStates(expected, actual);
    for (const auto& f : faults) std::cerr << argv[1] << ": " << f << "\n";
    return faults.empty() ? 0 : 1;
}
