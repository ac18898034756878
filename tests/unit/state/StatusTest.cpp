/*
 * Checks the small typed store behind the reader's state, and the version numbers read through it.
 * A Status is found again by its id in the private data folder, so the folders must be set up
 * before one is made. Reading through getValue is looser than the store beneath: some stored
 * values count as none.
 */
#include "orv/Status.h"

#include <gtest/gtest.h>

#include <cmath>

#include "StateFixture.h"

namespace {

using rt::StoreValue;

TEST(Status, FalseZeroEmptyAndNotANumberReadAsNone) {
    gwtest::StateFolders f;
    orv::Status s("com.test.status");
    struct Case {
        StoreValue value;
        bool present;
    };
    // Only scalars and strings can read as none. The text "0" and an empty list are present,
    // although 0 and an empty string are not.
    const Case cases[] = {
        {false, false},          {true, true},
        {0, false},              {-1, true},
        {0.0, false},            {std::nan(""), false}, {0.25, true},
        {std::string(), false},  {std::string("0"), true},
        {std::vector<int>{}, true}, {std::vector<unsigned>{0}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = std::string("k").append(std::to_string(i));
        s.setValue(key, cases[i].value);
        EXPECT_EQ(s.getValue(key).has_value(), cases[i].present) << key;
        EXPECT_TRUE(s.so.get(key).has_value()) << key << ": still stored, only read as none";
    }
    // Page 0 stored under this key cannot be told from no page at all through getValue; only the
    // underlying store shows the difference.
    s.setValue("traversePathAndGoto", 0);
    EXPECT_EQ(s.getValue("traversePathAndGoto"), std::nullopt);
    EXPECT_EQ(s.getValue("never set"), std::nullopt);
    s.setValue("language", "es");
    EXPECT_EQ(s.getValueAs<std::string>("language"), "es");
    EXPECT_EQ(s.getValueAs<int>("language"), std::nullopt);  // a value of another type
}

TEST(Status, ValuesOutliveTheObjectAndRemoveAllClearsThem) {
    gwtest::StateFolders f;
    {
        orv::Status s("com.test.status");
        s.setValue("userName", "Ann");
        s.setValue("VideoShowed", true);
    }
    orv::Status s("com.test.status");
    EXPECT_TRUE(rt::fileExists(f.folders.privateData / "com.test.status.sqlite"));
    EXPECT_EQ(s.getValueAs<std::string>("userName"), "Ann");
    EXPECT_EQ(s.getValueAs<bool>("VideoShowed"), true);
    s.removeAll();
    EXPECT_TRUE(s.so.keys().empty());
}

TEST(Status, VersionNumbers) {
    struct Case {
        const char* version;
        double expected;  // NAN: not a number
    };
    // Three whole-number parts of up to three digits make nine digits: 1.2.3 gives 1 * 1000000 + 2
    // * 1000 + 3 = 1002003. A missing or empty part, a letter or a sign gives NaN.
    const Case cases[] = {
        {"1.2.3", 1002003}, {"2.0.10", 2000010}, {"999.999.999", 999999999}, {"0.0.0", 0},
        {"1.2", NAN},       {"1", NAN},          {"", NAN},                  {"1.x.3", NAN},
        {"1..3", NAN},      {"-1.2.3", NAN},
    };
    for (const Case& c : cases) {
        double got = orv::versionNumber9Format(c.version);
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << c.version;
        else EXPECT_EQ(got, c.expected) << c.version;
    }

    gwtest::StateFolders f;
    orv::Status s("com.test.status");
    // With no application.xml in the install folder the version cannot be read. The same object
    // succeeds once the file is written, so the failure must not be remembered.
    EXPECT_THROW(s.getVersionNumberRunning(), rt::FileError);
    f.writeBook("application.xml",
                "<application><id>com.gloamwick.demo</id><version>1.4.12</version><name>G</name></application>");
    EXPECT_EQ(s.getVersionNumberRunning(), "1.4.12");
    EXPECT_EQ(s.getVersionNumberRunning9Format(), 1004012);
    // Reading the running version does not register it; that takes an explicit write of
    // versionNumber.
    EXPECT_EQ(s.getVersionNumberRegistered(), std::nullopt);
    s.setValue("versionNumber", "1.4.12");
    EXPECT_EQ(s.getVersionNumberRegistered(), "1.4.12");
}

}  // namespace
