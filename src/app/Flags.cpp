/*
 * Turns the command line into a Flags value, or throws FlagError with a message that says what was
 * expected. parseFlags walks the arguments once, splitting --name=value or taking the next
 * argument as the value, and the small parsers above it check sizes, platforms and numbers. Rules
 * that span several options, and the default data folder, wait until the whole line is read. The
 * environment is reached only through the function passed in.
 */
#include "app/Flags.h"

#include <charconv>

#include "runtime/host/sdl/WindowKeys.h"

namespace app {
namespace {

// Accepts a string only if all of it is a number: "540" passes, while "", "12px", " 5", "+5" and
// values too big for int fail. "-5" does pass, so callers check the range themselves.
bool parseInt(const std::string& s, int& v) {
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: 540x960 gives 540 and 960, while 540x960x2 fails because "960x2" is not a
// number. The options are written only after every test has passed. A square screen is allowed.
void parseSize(const std::string& s, rt::HostOptions& o) {
    const auto x = s.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h))
        throw FlagError("--size wants WIDTHxHEIGHT in pixels, as 540x960; got '" + s + "'");
    constexpr int kMin = 16, kMax = 8192;
    if (w < kMin || h < kMin || w > kMax || h > kMax)
        throw FlagError("--size: each side must be from 16 to 8192 pixels; got '" + s + "'");
    if (w > h) throw FlagError("--size is the portrait screen: the width must not exceed the height; got '" + s + "'");
    o.width = w;
    o.height = h;
}

rt::DevicePlatform parsePlatform(const std::string& s) {
    if (s == "desktop") return rt::DevicePlatform::Desktop;
    if (s == "android") return rt::DevicePlatform::Android;
    if (s == "ios") return rt::DevicePlatform::Ios;
    throw FlagError("--platform is desktop, android or ios; got '" + s + "'");
}

}  // namespace

// An unset variable has to come back from env as an empty string. With XDG_DATA_HOME set to the
// relative "data" and HOME to /home/me, the result is /home/me/.local/share/gloamwick.
std::string defaultDataDir(std::string (*env)(const char* name)) {
    const std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/gloamwick";  // relative values are ignored, as XDG says
    const std::string home = env("HOME");
    if (home.empty()) throw FlagError("neither XDG_DATA_HOME nor HOME is set: give the data folder with --data DIR");
    return home + "/.local/share/gloamwick";
}

Flags parseFlags(const std::vector<std::string>& args, const std::string& defaultBook,
                 std::string (*env)(const char* name)) {
    Flags f;
    f.options.bookDir = defaultBook;
    std::size_t first = 0;
    // The word check counts only as the first argument; later on it is an unknown option.
    if (!args.empty() && args[0] == "check") {
        f.check = true;
        first = 1;
    }
    for (std::size_t i = first; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first = only, so --book=a=b gives the value a=b. An argument that does not
        // start with -- is left whole.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Advances i past the value it takes, so the loop does not read that argument as an
        // option. It is taken whatever it looks like, which lets "--script -" work. Call it at
        // most once per option, or it would swallow another argument.
        auto takeValue = [&]() -> const std::string& {
            if (!hasValue) {
                if (i + 1 >= args.size()) throw FlagError(name + " needs a value");
                value = args[++i];
            }
            return value;
        };
        if (name == "--help" || name == "-h") {
            f.help = true;
        } else if (name == "--version") {
            f.version = true;
        } else if (name == "--book") {
            f.options.bookDir = takeValue();
            f.bookGiven = true;
        } else if (name == "--data") {
            f.options.dataDir = takeValue();
            f.dataGiven = true;
        } else if (name == "--size") {
            parseSize(takeValue(), f.options);
        } else if (name == "--platform") {
            f.options.platform = parsePlatform(takeValue());
        } else if (name == "--headless") {
            f.options.headless = true;
        } else if (name == "--script") {
            f.options.script = takeValue();
            // Set here so that --script alone is enough; the opposite case, --headless without a
            // script, is refused after the loop.
            f.options.headless = true;
        } else if (name == "--draw") {
            f.options.drawFrames = true;
        } else if (name == "--load-frames") {
            int n = 0;
            if (!parseInt(takeValue(), n) || n < 1) throw FlagError("--load-frames wants a whole number from 1; got '" + value + "'");
            f.options.loadFrames = n;
        } else {
            // Quotes args[i] rather than name, so the user sees the argument as typed, with any
            // =value part.
            throw FlagError("unknown option '" + args[i] + "'");
        }
        // Catches --draw=1 and the like. A value in the next argument, as in "--draw 1", is
        // instead refused as an unknown option on the next turn.
        if (hasValue && (name == "--help" || name == "--version" || name == "--headless" || name == "--draw"))
            throw FlagError(name + " takes no value");
    }
    // Returns before the rules for a reading are applied, so help, version and check work even
    // with neither HOME nor XDG_DATA_HOME set. In that case dataDir may still be empty.
    if (f.help || f.version || f.check) return f;
    if (f.options.headless && f.options.script.empty())
        throw FlagError("--headless runs a robot script: give it with --script FILE (or - for standard input)");
    if (f.options.dataDir.empty()) f.options.dataDir = defaultDataDir(env);
    return f;
}

// The defaults and option names in this text are written by hand, so a change in parseFlags or
// defaultDataDir has to be repeated here. Only the book folder and the window keys are filled in
// from elsewhere.
std::string usage(const std::string& defaultBook) {
    return "usage: gloamwick [--book DIR] [--data DIR] [--size WxH] [--platform desktop|android|ios]\n"
           "                 [--headless] [--script FILE|-] [--load-frames N] [--draw]\n"
           "                 [--help] [--version]\n"
           "       gloamwick check [--book DIR]\n"
           "\n"
           "  check              load everything the book must hold and list, file by file,\n"
           "                     what is missing or wrong; exit status 0 only for a whole book\n"
           "  --book DIR         the book folder (default: the bundled demo book,\n"
           "                     " + defaultBook + ")\n"
           "  --data DIR         the reader's data folder (default: $XDG_DATA_HOME/gloamwick,\n"
           "                     else ~/.local/share/gloamwick)\n"
           "  --size WxH         the portrait screen in pixels (default 540x960 in a window,\n"
           "                     1080x1920 headless)\n"
           "  --platform NAME    whose platform rules apply: desktop, android or ios\n"
           "  --headless         no window, no audio device, a virtual clock (needs --script)\n"
           "  --script FILE|-    run a robot script (docs/robot.md); implies --headless\n"
           "  --load-frames N    headless: a load started in frame k completes at the start of\n"
           "                     frame k+N (default 1)\n"
           "  --draw             headless: draw every frame into a held screen as the window\n"
           "                     does, so a script costs what a reading costs\n"
           "  --help             this text\n"
           "  --version          the version\n"
           "\n"
           "In the window:\n" +
           rt::windowKeysHelp();
}

}  // namespace app
