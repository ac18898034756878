// What a first start and a start on an older version's data forget.
#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "runtime/files/Files.h"

namespace {

using gwtest::ShellWorld;

// Call it before start(), which reads what is stored here. The path and its access modes are
// paired by index, so both hold six entries and must stay equally long.
void leaveOldProgress(const ShellWorld& world, const char* version) {
    world.beforeStart([version](orv::Status& s) {
        // With null the stored version is left as it was: absent for a first start, or the one a
        // test wrote beforehand.
        if (version) s.setValue("versionNumber", rt::StoreValue(std::string(version)));
        s.setValue("userName", rt::StoreValue(std::string("Ana")));
        s.setValue("language", rt::StoreValue(std::string("es")));
        s.setValue("currentPath", rt::StoreValue(std::vector<int>{0, 0, 105, 0, 1, 2}));
        s.setValue("currentPathAccesMode", rt::StoreValue(std::vector<unsigned>{0, 0, 3, 0, 0, 0}));
        s.saveThumb(2, rt::BitmapData(ShellWorld::W / 10, ShellWorld::H / 10, false, 0xFF00FF00));
    });
}

class ShellStartForgets : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellStartForgets, TheStoreAndTheThumbnails) {
    ShellWorld world;
    leaveOldProgress(world, GetParam());
    world.start();
    ORVENG& shell = world.shell();
    orv::Status& status = *shell.status;

    EXPECT_FALSE(status.getValue("userName"));
    EXPECT_FALSE(rt::fileExists(ShellWorld::thumbFile(2)));
    // Forgotten in memory as well as on disk: the slot for page 2 must be empty, not just its
    // file.
    EXPECT_EQ(shell.thumbPages[2], nullptr);
    EXPECT_EQ(status.getValueAs<std::string>("versionNumber"), status.getVersionNumberRunning());
    EXPECT_EQ(status.getValueAs<std::string>("language"), "en");
    // The six stored entries ending at page 2 give way to three ending at 105, with the modes cut
    // to match; the language likewise goes from "es" back to "en".
    EXPECT_EQ(*shell.pathInfo->currentPath, (std::vector<int>{0, 0, 105}));
    EXPECT_EQ(*shell.pathInfo->currentPathAccesMode, (std::vector<unsigned>{0, 0, 3}));
    EXPECT_EQ(shell.pathInfo->currentPageNum, 105);
    // The book stays hidden, unturnable and untiltable until the intro page reports.
    EXPECT_FALSE(shell.stageContainer->visible());
    EXPECT_FALSE(shell.pager->enabledSensorPages);
    EXPECT_TRUE(shell.device->locked());

    // A single frame is enough for the intro page to report, which shows the book and enables its
    // pager.
    world.frames(1);
    EXPECT_TRUE(shell.stageContainer->visible());
    EXPECT_TRUE(shell.pager->enabledSensorPages);
    // The picture is in memory after that frame, while its file may come later, so the file is
    // checked only after settling.
    EXPECT_NE(shell.thumbPages[105], nullptr);
    world.settle();  // the file is a worker's
    EXPECT_TRUE(rt::fileExists(ShellWorld::thumbFile(105)));
}

// No version stored (a first start) or another one (an update).
INSTANTIATE_TEST_SUITE_P(Versions, ShellStartForgets, ::testing::Values(nullptr, "0.9.0"),
                         [](const auto& info) { return std::string(info.param ? "update" : "firstStart"); });

TEST(ShellStart, TheSameVersionKeepsTheProgress) {
    ShellWorld world;
    // Writes the running version first; leaveOldProgress then gets null so that it doesn't
    // overwrite it.
    world.beforeStart([](orv::Status& s) { s.setValue("versionNumber", rt::StoreValue(s.getVersionNumberRunning())); });
    leaveOldProgress(world, nullptr);
    world.start();
    ORVENG& shell = world.shell();
    EXPECT_EQ(shell.status->getValueAs<std::string>("userName"), "Ana");
    // Page 2 is the last entry of the stored path. No frame is run before these checks: a resumed
    // book is visible and unlocked as soon as start() returns, unlike one that begins at the intro
    // page.
    EXPECT_EQ(shell.pathInfo->currentPageNum, 2);
    EXPECT_NE(shell.thumbPages[2], nullptr);
    EXPECT_TRUE(shell.stageContainer->visible());
    EXPECT_FALSE(shell.device->locked());
}

}  // namespace
