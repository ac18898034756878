/*
 * Checks how arguments and environment variables become host options, which arguments are refused
 * and with what message, and what the usage text mentions. The tests fill g_env and then call
 * parse, which hands parseFlags a fixed default book folder and a lookup that reads this map
 * instead of the real environment. The map is shared, so a test that parses has to set it first.
 */
#include "app/Flags.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<std::string, std::string> g_env;
// An unset name gives an empty string, so the parser cannot tell unset from empty.
std::string fakeEnv(const char* name) {
    auto it = g_env.find(name);
    return it == g_env.end() ? "" : it->second;
}

app::Flags parse(std::vector<std::string> args) { return app::parseFlags(args, "/opt/book", &fakeEnv); }

TEST(Flags, DefaultsComeFromTheBookAndTheEnvironment) {
    g_env = {{"HOME", "/home/ana"}};
    auto f = parse({});
    EXPECT_EQ(f.options.bookDir, "/opt/book");
    EXPECT_EQ(f.options.dataDir, "/home/ana/.local/share/gloamwick");
    EXPECT_FALSE(f.options.headless);
    EXPECT_EQ(f.options.width, 0);  // the host's own default
    EXPECT_EQ(f.options.loadFrames, 1);
    // XDG_DATA_HOME wins over HOME when both are set, and only the program's folder name is added
    // to it.
    g_env = {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data"}};
    EXPECT_EQ(parse({}).options.dataDir, "/data/gloamwick");
    g_env = {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "relative"}};  // not absolute: ignored
    EXPECT_EQ(parse({}).options.dataDir, "/home/ana/.local/share/gloamwick");
    // With neither variable there is no place to derive a data folder from, so parsing throws; an
    // explicit --data makes the same empty environment acceptable.
    g_env = {};
    EXPECT_THROW(parse({}), app::FlagError);
    EXPECT_EQ(parse({"--data", "/d"}).options.dataDir, "/d");
}

TEST(Flags, EveryFlagInBothSpellings) {
    g_env = {{"HOME", "/h"}};
    // Mixes "--name value" with "--name=value" on one line, so a value taken the wrong way would
    // also upset the flags after it.
    auto f = parse({"--book", "b", "--data=d", "--size", "600x1000", "--platform=android", "--script", "s.robot",
                    "--load-frames", "3", "--draw"});
    EXPECT_TRUE(f.options.drawFrames);
    EXPECT_EQ(f.options.bookDir, "b");
    EXPECT_TRUE(f.bookGiven);
    EXPECT_EQ(f.options.dataDir, "d");
    EXPECT_EQ(f.options.width, 600);
    EXPECT_EQ(f.options.height, 1000);
    EXPECT_EQ(f.options.platform, rt::DevicePlatform::Android);
    EXPECT_EQ(f.options.script, "s.robot");
    EXPECT_TRUE(f.options.headless);  // a script implies it
    EXPECT_EQ(f.options.loadFrames, 3);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_TRUE(parse({"--headless", "--script", "-"}).options.headless);
}

TEST(Flags, BadFlagsSayWhatIsWrong) {
    g_env = {{"HOME", "/h"}};
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is a fragment looked for inside what(), so the wording around it may change. In
    // "540x96000" only the height breaks the 8192 limit; "960x540" is within the range but wider
    // than tall.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--book"}, "--book needs a value"},
        {{"--size", "540"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "540x96000"}, "from 16 to 8192"},
        {{"--size", "960x540"}, "portrait"},
        {{"--platform", "symbian"}, "desktop, android or ios"},
        {{"--load-frames", "0"}, "from 1"},
        {{"--headless"}, "--headless runs a robot script"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--draw=1"}, "--draw takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        try {
            parse(c.args);
            // Reached only when parse did not throw, which is the failure here.
            ADD_FAILURE() << "accepted";
        } catch (const app::FlagError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Flags, UsageListsTheFlagsAndTheWindowKeys) {
    const std::string u = app::usage("/usr/share/gloamwick/book");
    for (const char* s : {"/usr/share/gloamwick/book", "--book", "--data", "--size", "--platform", "--headless", "--script", "--load-frames", "--draw",
                          "--help", "--version", "F1", "Ctrl+Q"})
        EXPECT_NE(u.find(s), std::string::npos) << s;
}

}  // namespace
