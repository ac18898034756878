/*
 * Checks where FileUtils looks for a file and what getFile makes of it. The base folder follows
 * from the platform, two static settings and the start of the path; getFile then returns a parsed
 * document or style sheet in a variant, or throws rt::FileError. The platform and the static
 * settings outlive a test, so the one that changes them needs a guard to put them back.
 */
#include "orv/FileUtils.h"

#include <gtest/gtest.h>

#include "StateFixture.h"
#include "runtime/device/AppLifecycle.h"

namespace {

struct PlatformGuard {
    // Runs on each way out of the test, so a failure in the middle does not leave Android settings
    // to the tests that follow.
    ~PlatformGuard() {
        rt::setDevicePlatform(rt::DevicePlatform::Desktop);
        orv::FileUtils::extensionFileForAndroid = false;
        orv::FileUtils::andExensionBaseDir.clear();
    }
};

TEST(FileUtils, BaseFolderPerPlatform) {
    gwtest::StateFolders f;
    PlatformGuard guard;
    orv::FileUtils::andExensionBaseDir = "Android/data/com.gloamwick.demo";
    const auto expansion = f.folders.documents / "Android/data/com.gloamwick.demo";
    struct Case {
        rt::DevicePlatform platform;
        bool extension;
        const char* path;
        std::filesystem::path base;
    };
    // The expansion folder is chosen when three things hold together: the platform is Android, the
    // extension flag is set, and the path lies under movieclips or images. Each later row breaks
    // one of these and falls back to the install folder.
    const Case cases[] = {
        {rt::DevicePlatform::Android, true, "assets/movieclips/Anime_Page008_Snapshot.png", expansion},
        {rt::DevicePlatform::Android, true, "assets/images/thumb.png", expansion},
        {rt::DevicePlatform::Android, true, "assets/sounds/soundtrack.xml", f.folders.install},
        {rt::DevicePlatform::Android, true, "languages/es.xml", f.folders.install},
        {rt::DevicePlatform::Android, true, "assets/css/styles.css", f.folders.install},
        {rt::DevicePlatform::Android, false, "assets/movieclips/Anime_Page008", f.folders.install},
        {rt::DevicePlatform::Ios, true, "assets/movieclips/Anime_Page008", f.folders.install},
        {rt::DevicePlatform::Ios, true, "assets/images/a.png", f.folders.install},
        {rt::DevicePlatform::Desktop, true, "assets/images/a.png", f.folders.install},
    };
    for (const Case& c : cases) {
        rt::setDevicePlatform(c.platform);
        orv::FileUtils::extensionFileForAndroid = c.extension;
        EXPECT_EQ(orv::FileUtils::baseFolder(c.path), c.base) << c.path;
        EXPECT_EQ(orv::FileUtils::resolve(c.path), c.base / c.path) << c.path;
    }
}

TEST(FileUtils, XmlAndStyleParseAtOnceAndOtherKindsReadNothing) {
    gwtest::StateFolders f;
    f.writeBook("assets/sounds/soundtrack.xml", "<plan><page id=\"1\"/></plan>");
    f.writeBook("assets/css/styles.css", "p { font-size: 5; }");
    // No callback is needed for XML and style sheets, because the result is already in the
    // returned variant.
    auto xml = orv::FileUtils::getFile("assets/sounds/soundtrack.xml", orv::FileUtils::XML, nullptr);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<rt::xml::Document>>(xml));
    EXPECT_EQ(std::get<std::shared_ptr<rt::xml::Document>>(xml)->root().name(), "plan");
    auto css = orv::FileUtils::getFile("assets/css/styles.css", orv::FileUtils::STYLE, nullptr);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<rt::StyleSheet>>(css));
    EXPECT_NE(std::get<std::shared_ptr<rt::StyleSheet>>(css)->getStyle("p"), nullptr);
    // An unknown kind does not even look at the file.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(orv::FileUtils::getFile("missing.bin", "sound", nullptr)));
}

TEST(FileUtils, MissingOrUnparsableFilesNameThePathAndReason) {
    gwtest::StateFolders f;
    f.writeBook("languages/en.xml", "<book>\n<sentences>\n</book>");
    f.writeBook("assets/css/styles.css", "p { font-size 5 }");
    struct Case {
        const char* path;
        const char* type;
        const char* reason;
    };
    const Case cases[] = {
        {"languages/xx.xml", orv::FileUtils::XML, "file not found"},
        {"languages/en.xml", orv::FileUtils::XML, "not valid XML: line 3"},
        {"assets/css/none.css", orv::FileUtils::STYLE, "file not found"},
        {"assets/css/styles.css", orv::FileUtils::STYLE, "not a valid style sheet"},
        {"assets/images/none.png", orv::FileUtils::IMAGE, "file not found"},
    };
    for (const Case& c : cases) {
        try {
            // The callback matters to the picture case alone, and even there it is not reached: a
            // missing picture throws from the call itself and does not wait for the queue.
            orv::FileUtils::getFile(c.path, c.type, [](const rt::DisplayObjectPtr&, const orv::LoaderPtr&) {});
            ADD_FAILURE() << c.path << ": no error";
        } catch (const rt::FileError& e) {
            EXPECT_EQ(e.path(), f.folders.install / c.path);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.path << ": " << e.what();
        }
    }
}

}  // namespace
