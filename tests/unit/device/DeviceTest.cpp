/*
 * Checks how tilt readings become a named orientation, and how that name turns and places a
 * container on the stage. The fixture sets the shared acceleration reading, advances the sensor
 * clock by one update interval, and then looks at the device's fields and at the events it
 * reported. The device keeps its orientation from one reading to the next, so the order of
 * readings matters.
 */
#include "orv/Device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct DeviceFixture : ::testing::Test {
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(1080, 1920);
    std::vector<std::string> events;
    // The device is declared last, so it is destroyed first, while the stage it points to and the
    // list its callback fills still exist.
    orv::Device device{stage.get(), [this](const std::string& e, const orv::EventData&) { events.push_back(e); }};

    // A reading at the given tilt angle (radians), delivered at the watcher's next update.
    void readAngle(double angle, double z = 0) {
        // An angle of 1.57 gives about (0, 1), the upright pose, and 0 gives (-1, 0), the
        // rotatedRight one.
        rt::setAccelerationReading({-std::cos(angle), std::sin(angle), z});
        rt::advanceAccelerometers(orv::Device::kUpdateIntervalMs / 1000.0);
    }
    int changes() const { return static_cast<int>(std::count(events.begin(), events.end(), "CHANGING_ORIENTATION")); }
};

TEST_F(DeviceFixture, FirstUprightReadingSwitchesOnceAndASmallChangeIsIgnored) {
    readAngle(1.57);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(device.deviceOrientation, "default");
    EXPECT_TRUE(device.isPortraitView);
    readAngle(1.6);
    EXPECT_EQ(changes(), 1);
}

TEST_F(DeviceFixture, BandsDecideTheOrientation) {
    struct Case {
        double angle;
        const char* expected;  // nullptr: stays as it was
    };
    // Each case starts from the orientation the one before it left. So 2.5 keeps default, and
    // -1.57, which is upside down, keeps rotatedLeft.
    const Case cases[] = {
        {0.0, "rotatedRight"}, {0.5, nullptr},       {1.57, "default"}, {2.5, nullptr},
        {2.8, "rotatedLeft"},  {-1.57, nullptr},     {0.3, "rotatedRight"}, {-2.5, "rotatedLeft"},
        {2.25, "default"},     {-0.3, "rotatedRight"},
    };
    for (const auto& c : cases) {
        const std::string before = device.deviceOrientation;
        readAngle(c.angle);
        EXPECT_EQ(device.deviceOrientation, c.expected ? c.expected : before) << "angle " << c.angle;
    }
}

TEST_F(DeviceFixture, NearlyFlatReadingsAndLockedWatcherChangeNothing) {
    // The angle alone would switch to default, as the last reading of this test does; the large z
    // is what holds it back.
    readAngle(1.57, 0.95);
    EXPECT_EQ(changes(), 0);
    device.setLocked(true);
    readAngle(1.57);
    EXPECT_EQ(changes(), 0);
    device.setLocked(false);
    device.setLocked(false);  // unlocking twice must not double the reports
    readAngle(1.57);
    EXPECT_EQ(changes(), 1);
}

TEST_F(DeviceFixture, UpdateOrientationTurnsAndPlacesTheContainer) {
    auto container = std::make_shared<rt::Sprite>();
    struct Case {
        const char* orientation;
        double rotation, x, y;
    };
    // The container turns about its own origin, so it must be moved back into view. At 90 degrees
    // its height reaches left of x = 0, hence the shift by the stage width of 1080; at -90 its
    // width reaches above y = 0, hence 1920.
    for (const Case& c : {Case{"rotatedLeft", 90, 1080, 0}, Case{"rotatedRight", -90, 0, 1920},
                          Case{"upsideDown", 180, 1080, 1920}, Case{"default", 0, 0, 0}}) {
        device.deviceOrientation = c.orientation;
        events.clear();
        device.updateOrientation(container.get());
        EXPECT_DOUBLE_EQ(container->rotation(), c.rotation) << c.orientation;
        EXPECT_DOUBLE_EQ(container->x(), c.x) << c.orientation;
        EXPECT_DOUBLE_EQ(container->y(), c.y) << c.orientation;
        EXPECT_EQ(events, std::vector<std::string>{"CHANGED_ORIENTATION"});
    }
    // An unknown name leaves the container where it is, but the change is still reported.
    device.deviceOrientation = "sideways";
    container->setPosition(5, 6);
    device.updateOrientation(container.get());
    EXPECT_DOUBLE_EQ(container->x(), 5);
    EXPECT_EQ(events.back(), "CHANGED_ORIENTATION");
}

}  // namespace
