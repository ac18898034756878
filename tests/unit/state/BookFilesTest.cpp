/*
 * Reads the application descriptor and the settings from three places: the fixture book for exact
 * values, a scratch book for faulty files, and the real book to see that what the app needs is
 * there. The loaders take no path but look in the install folder, so each test sets up its folders
 * first. Problems surface as rt::FileError with the path and the reason.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StateFixture.h"
#include "orv/ApplicationDescriptor.h"
#include "orv/Content.h"
#include "orv/Settings.h"
#include "orv/Status.h"

namespace {

TEST(BookFiles, DescriptorAndSettingsOfTheFixtureBook) {
    gwtest::StateFolders f;
    rt::setFolders({GW_FIXTURES_DIR "/state/book", f.folders.privateData, f.folders.documents});
    auto d = orv::ApplicationDescriptor::load();
    EXPECT_EQ(d.id, "com.gloamwick.test");
    EXPECT_EQ(d.version, "2.0.10");
    EXPECT_EQ(d.name, "Gloamwick test");
    auto s = orv::Settings::load();
    EXPECT_EQ(s.get("appStoreId"), "123");
    // A key that is present but empty and a missing key are told apart by has(), not by the value.
    EXPECT_TRUE(s.has("facebookAppId"));
    EXPECT_EQ(s.get("facebookAppId"), "");
    EXPECT_FALSE(s.has("nothing"));
}

TEST(BookFiles, BadDescriptorsNameTheFileAndWhatIsWrong) {
    gwtest::StateFolders f;
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"<application><id>a</id></application>", "no <version>"},
        {"<application><version>1.0.0</version></application>", "no <id>"},
        {"<app/>", "not <application>"},
        {"<application><id>a</id>", "not valid XML"},
    };
    for (const Case& c : cases) {
        f.writeBook("application.xml", c.text);
        try {
            orv::ApplicationDescriptor::load();
            ADD_FAILURE() << c.text;
        } catch (const rt::FileError& e) {
            EXPECT_EQ(e.path(), f.folders.install / "application.xml");
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
    // No settings.xml was written to this scratch book, and a missing file is an error, not an
    // empty set of settings.
    EXPECT_THROW(orv::Settings::load(), rt::FileError);
}

// The real book's files read as the app will read them.
TEST(BookFiles, TheBookItself) {
    gwtest::StateFolders f;
    rt::setFolders({GW_SOURCE_DIR "/book", f.folders.privateData, f.folders.documents});
    for (const char* file : {"application.xml", "settings.xml", "languages/en.xml", "languages/es.xml", "assets/css/styles.css"})
        if (!rt::fileExists(rt::folders().install / file)) GTEST_SKIP() << "the book has no " << file << " yet";
    auto d = orv::ApplicationDescriptor::load();
    // NaN is how the conversion reports a version it cannot read.
    EXPECT_FALSE(std::isnan(orv::versionNumber9Format(d.version))) << d.version;
    EXPECT_NO_THROW(orv::Settings::load());
    orv::Status status(d.id);
    orv::Content c(status, 1080, 1920, 1);
    for (const char* language : {"en", "es"}) {
        c.loadLanguage(language);
        EXPECT_NE(c.getSentence("10"), "") << language;
        EXPECT_NE(c.getSentence("15"), "") << language;
    }
    // Spanish was loaded last, so this shows that it replaced the English text.
    EXPECT_EQ(c.getSentence("10"), "Ir");
}

}  // namespace
