#pragma once
// The gloamwick executable's command line.
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/host/App.h"

namespace app {

struct Flags {
    rt::HostOptions options;
    bool help = false;
    bool version = false;
    bool bookGiven = false;
    bool dataGiven = false;
    bool check = false;  // `gloamwick check`: check the book instead of opening it
};

class FlagError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `defaultBook` is the bundled demo book; `env` reads the environment (for the data folder).
Flags parseFlags(const std::vector<std::string>& args, const std::string& defaultBook,
                 std::string (*env)(const char* name));

// $XDG_DATA_HOME/gloamwick, else ~/.local/share/gloamwick.
std::string defaultDataDir(std::string (*env)(const char* name));

// `defaultBook` is where the bundled book was found.
std::string usage(const std::string& defaultBook);

}  // namespace app
