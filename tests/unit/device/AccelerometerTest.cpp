/*
 * Checks that acceleration readings reach a listener at its requested interval, and that named
 * poses give the expected axes. The reading is set through a free function and shared, while time
 * passes only when advanceAccelerometers is called with seconds, so nothing here waits on a real
 * clock.
 */
#include "runtime/device/Accelerometer.h"

#include <gtest/gtest.h>

namespace {

TEST(Accelerometer, DeliversAtItsIntervalOnTheHostClock) {
    rt::setAccelerationReading({0.5, 0.25, 0});
    rt::Accelerometer a;
    a.setRequestedUpdateInterval(333);
    int readings = 0;
    rt::AccelerationReading last;
    a.setListener([&](const rt::AccelerationReading& r) { ++readings; last = r; });
    // Nine steps make 300 ms, short of 333; the tenth makes 333.3 and brings the first reading.
    for (int frame = 0; frame < 9; ++frame) rt::advanceAccelerometers(1.0 / 30);  // 300 ms
    EXPECT_EQ(readings, 0);
    rt::advanceAccelerometers(1.0 / 30);  // 333.3 ms
    EXPECT_EQ(readings, 1);
    EXPECT_DOUBLE_EQ(last.x, 0.5);
    EXPECT_DOUBLE_EQ(last.y, 0.25);
    rt::advanceAccelerometers(5.0);  // a long stall gives one reading, not fifteen
    EXPECT_EQ(readings, 2);
}

TEST(Accelerometer, DetachedListenerHearsNothing) {
    rt::Accelerometer a;
    a.setRequestedUpdateInterval(10);
    int readings = 0;
    a.setListener([&](const rt::AccelerationReading&) { ++readings; });
    a.setListener(nullptr);
    // A full second would hold a hundred intervals of 10 ms.
    rt::advanceAccelerometers(1);
    EXPECT_EQ(readings, 0);
}

TEST(Accelerometer, PosesReadAsARealDeviceWould) {
    EXPECT_DOUBLE_EQ(rt::poseReading("default")->y, 1);
    EXPECT_DOUBLE_EQ(rt::poseReading("rotatedLeft")->x, 1);
    EXPECT_DOUBLE_EQ(rt::poseReading("rotatedRight")->x, -1);
    EXPECT_DOUBLE_EQ(rt::poseReading("upsideDown")->y, -1);
    EXPECT_DOUBLE_EQ(rt::poseReading("flat")->z, 1);
    // An unknown name gives an empty optional, so a caller must check before using the reading.
    EXPECT_FALSE(rt::poseReading("sideways").has_value());
}

}  // namespace
