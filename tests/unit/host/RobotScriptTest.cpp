/*
 * Feeds script text to the parser alone, with no runner or app, and checks the commands or the
 * error that comes back. Commands the host knows are checked in full at parse time; other words
 * pass through marked as not the host's. Line numbers refer to the source text, so a fault can be
 * found in the script.
 */
#include "runtime/host/headless/RobotScript.h"

#include <gtest/gtest.h>

namespace {

TEST(RobotScript, CommentsBlankLinesAndLineNumbers) {
    const auto s = rt::parseRobotScript(
        "# a scenario\n"
        "\n"
        "frames 10   # wait for the page\n"
        "  tap 540 960\r\n"
        "type Ana #1\n"
        "store set userName \"Ana#1\"\n");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].words, (std::vector<std::string>{"frames", "10"}));
    EXPECT_TRUE(s[0].hostCommand);
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[1].text, "tap 540 960");
    EXPECT_EQ(s[2].rest(), "Ana");  // a `#` starting a word begins a comment
    EXPECT_EQ(s[3].text, "store set userName \"Ana#1\"");  // inside a word it does not
    EXPECT_FALSE(s[3].hostCommand);  // left for the app
}

TEST(RobotScript, HostCommandsAreCheckedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"frames\n", 1, "usage: frames N"},
        {"frames 1\nframes -2\n", 2, "frame count is not a whole number from 0: '-2'"},
        {"frames 1.5\n", 1, "not a whole number"},
        {"seconds -1\n", 1, "seconds must not be negative"},
        {"seconds nan\n", 1, "seconds is not a number: 'nan'"},
        {"tap 1\n", 1, "usage: tap X Y"},
        {"down 1 2 3\n", 1, "usage: down X Y"},
        {"move x 2\n", 1, "x is not a number: 'x'"},
        {"drag 0 0 10 10 0\n", 1, "at least one move"},
        {"tilt sideways\n", 1, "unknown pose 'sideways'"},
        {"accel 0 1\n", 1, "usage: accel X Y Z"},
        {"app sleep\n", 1, "usage: app activate|deactivate"},
        {"state now\n", 1, "usage: state"},
        {"shot\n", 1, "usage: shot FILE"},
        {"settle 10 20\n", 1, "usage: settle [MAX]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            rt::parseRobotScript(c.script);
            ADD_FAILURE() << "accepted";
        } catch (const rt::RobotError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RobotScript, ValidCommandsOfEveryKindParse) {
    // Edge values that must pass: a frame count of 0, fractional seconds, and coordinates that are
    // fractional or negative, unlike frame counts.
    const auto s = rt::parseRobotScript(
        "frames 0\nseconds 0.5\nsettle\nsettle 30\ndown 1 2\nmove 1.5 -2\nup 3 4\ntap 5 6\n"
        "drag 0 0 100 200 5\ntilt rotatedLeft\naccel 0 -1 0.5\ntype two words\nkey Return\n"
        "app activate\nrelaunch\nshot out dir/a.png\nstate\n");
    EXPECT_EQ(s.size(), 17u);
    // Index 11 is the twelfth command, "type"; rest() keeps the space between its words, as it
    // does for the file name below.
    EXPECT_EQ(s[11].rest(), "two words");
    EXPECT_EQ(s[15].rest(), "out dir/a.png");
}

}  // namespace
