/*
 * Turns the command line into one run of the program. Bad flags end with exit code 2, and usage
 * and version with 0; the book check, the headless run and the window supply their own exit code.
 * The order of the tests is the precedence: help beats version, version beats check, and check
 * beats either way of opening the book.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/BookCheck.h"
#include "app/DefaultBook.h"
#include "app/Flags.h"
#include "app/ReaderApp.h"
#include "runtime/host/headless/HeadlessHost.h"
#include "runtime/host/sdl/SdlHost.h"

namespace {

// std::getenv gives null for an unset variable, which a std::string cannot be built from. Unset
// and empty therefore look the same to the caller.
std::string getEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

int main(int argc, char** argv) {
    app::Flags flags;
    const std::string book = app::defaultBookDir(app::executablePath(), GW_INSTALLED_BOOK_DIR, GW_SOURCE_BOOK_DIR);
    try {
        flags = app::parseFlags(std::vector<std::string>(argv + 1, argv + argc), book, &getEnv);
    } catch (const app::FlagError& e) {
        std::cerr << "gloamwick: " << e.what() << "\n(gloamwick --help lists the options)\n";
        return 2;
    }
    if (flags.help) {
        std::cout << app::usage(book);
        return 0;
    }
    if (flags.version) {
        std::cout << "gloamwick " << GW_VERSION << "\n";
        return 0;
    }
    if (flags.check) return app::runBookCheck(flags.options.bookDir, std::cout);
    const rt::AppFactory factory = &app::makeReaderApp;
    if (flags.options.headless) return rt::runHeadless(factory, flags.options, std::cout, std::cerr);
    return rt::runWindow(factory, flags.options);
}
