/*
 * Exercises compareStates, which takes the expected text and the printed text, both with one JSON
 * object per line, and returns a list of faults that is empty on a match. Expected line n is held
 * against printed line n, and only what the expected side mentions is compared. The cases go from
 * plain subset matching through the wording of faults and the line count to the looser matching of
 * lists of records.
 */
#include "StateMatch.h"

#include <gtest/gtest.h>

namespace {

using robotcheck::compareStates;

TEST(StateMatch, ExpectedKeysAreASubsetAtEveryDepth) {
    const std::string actual =
        R"({"frame":10,"mode":"book","sheet":{"page1":4,"page2":5,"rP":[[1,2],[3,4]]},"store":{"language":"en"}})"
        "\n"
        R"({"frame":12,"mode":"map"})"
        "\n";
    // Skipped lines don't use up a state: the map line is the fourth line of text but is paired
    // with the second printed state, frame 12.
    const std::string expected = "# comments and blank lines are skipped\n"
                                 R"({"frame":10,"sheet":{"page2":5}})"
                                 "\n\n"
                                 R"({"mode":"map"})"
                                 "\n";
    EXPECT_TRUE(compareStates(expected, actual).empty());
}

TEST(StateMatch, FaultsNameTheStateAndTheKeyPath) {
    const std::string actual = R"({"frame":10,"sheet":{"page1":4,"rP":[[1,2]]}})";
    struct Case {
        const char* expected;
        const char* fault;
    };
    // Each case is held against the same single state and must give exactly one fault. The string
    // "10" does not equal the number 10, and unreadable expected text comes back as a fault too.
    const Case cases[] = {
        {R"({"frame":11})", R"("frame" is 10, expected 11)"},
        {R"({"sheet":{"page1":5}})", R"("sheet.page1" is 4, expected 5)"},
        {R"({"sheet":{"page9":1}})", R"("sheet.page9" is missing)"},
        {R"({"sheet":{"rP":[[1,2],[3,4]]}})", R"("sheet.rP" is [[1,2]])"},  // arrays match whole
        {R"({"frame":"10"})", R"("frame" is 10, expected "10")"},
        {R"({"frame":)", "expected line is not JSON"},
        {R"([1])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto faults = compareStates(c.expected, actual);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("state 1"), std::string::npos) << faults[0];
        // Searched as a substring, since the fault also carries the state number.
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

TEST(StateMatch, LineCountsMustAgree) {
    const auto faults = compareStates("{\"frame\":1}\n{\"frame\":2}\n", "{\"frame\":1}\n");
    // Frame 1 matches, so the count is the only fault; the unanswered second line adds none of its
    // own.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("printed 1 state lines, the scenario expects 2"), std::string::npos);
}

TEST(StateMatch, NumbersCompareByValue) {
    EXPECT_TRUE(compareStates(R"({"v":1.0,"w":0.5})", R"({"v":1,"w":0.5})").empty());
}

TEST(StateMatch, ListsOfRecordsMatchRecordByRecordInOrder) {
    const std::string actual =
        R"({"sounds":[{"channel":0,"path":"rain.mp3"},{"channel":6,"path":"flip.mp3","positionMs":300},)"
        R"({"channel":7,"path":"flip.mp3"}]})";
    struct Case {
        const char* expected;
        bool matches;
    };
    // Unlike the arrays of numbers above, which match whole, records may be passed over: channels
    // 6 and 7 match although channel 0 comes first. Channel 7 is last in the list, so nothing
    // after it can answer a following 6.
    const Case cases[] = {
        {R"({"sounds":[{"channel":6,"path":"flip.mp3"}]})", true},   // the others may play too
        {R"({"sounds":[{"channel":6},{"channel":7}]})", true},
        {R"({"sounds":[{"channel":7},{"channel":6}]})", false},      // order holds
        {R"({"sounds":[{"channel":6},{"channel":6}]})", false},      // one record answers one
        {R"({"sounds":[{"channel":5}]})", false},
        {R"({"sounds":[]})", false},                                 // an empty list means empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(compareStates(c.expected, actual).empty(), c.matches);
    }
    EXPECT_TRUE(compareStates(R"({"sounds":[]})", R"({"sounds":[]})").empty());
}

}  // namespace
