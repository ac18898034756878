#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppChoice.h"
#include "app/Flags.h"
#include "runtime/host/headless/HeadlessHost.h"
#include "runtime/host/sdl/SdlHost.h"

namespace {

std::string getEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

int main(int argc, char** argv) {
    app::Flags flags;
    try {
        flags = app::parseFlags(std::vector<std::string>(argv + 1, argv + argc), GW_DEFAULT_BOOK_DIR, &getEnv);
    } catch (const app::FlagError& e) {
        std::cerr << "gloamwick: " << e.what() << "\n(gloamwick --help lists the options)\n";
        return 2;
    }
    if (flags.help) {
        std::cout << app::usage();
        return 0;
    }
    if (flags.version) {
        std::cout << "gloamwick " << GW_VERSION << "\n";
        return 0;
    }
    if (!app::readerBuilt() && flags.bookGiven)
        std::cerr << "gloamwick: the reader is not built yet, so the book in " << flags.options.bookDir
                  << " is not read; showing the runtime's sample scene\n";
    if (!app::readerBuilt() && flags.dataGiven)
        std::cerr << "gloamwick: the reader is not built yet, so nothing is stored in " << flags.options.dataDir
                  << "\n";
    const auto factory = app::chooseApp();
    if (flags.options.headless) return rt::runHeadless(factory, flags.options, std::cout, std::cerr);
    return rt::runWindow(factory, flags.options);
}
