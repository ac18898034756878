#pragma once
// Watches the accelerometer and reports when the reader turns the device between
// upright (the book) and on its side (the map); turns the stage container to face
// the reader when the shell asks.
#include <limits>
#include <memory>
#include <string>

#include "orv/EventData.h"
#include "runtime/device/Accelerometer.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace orv {

class Device {
public:
    Device(rt::Stage* stage, EventsCallback eventsCallback);

    EventsCallback eventsCallback;
    bool isPortraitView = false;
    rt::Stage* stage;
    std::string deviceOrientation;
    double lastAngle = std::numeric_limits<double>::max();

    bool locked() const { return _locked; }
    void setLocked(bool locked);

    void changeScreenOrientation(const std::string& orientation);
    void updateOrientation(rt::DisplayObject* appContainer);

    // Angle bands of a reading: the device is on its left side, upright, on its right side.
    static constexpr double kRightBandMax = 0.3;
    static constexpr double kUprightBandMin = 0.8;
    static constexpr double kUprightBandMax = 2.25;
    static constexpr double kLeftBandLow = -2.5;
    static constexpr double kLeftBandHigh = 2.8;
    static constexpr double kFlatZ = 0.9;
    static constexpr double kMinAngleChange = 0.1;
    static constexpr double kUpdateIntervalMs = 333;

private:
    void onReading(const rt::AccelerationReading& r);
    void report(const std::string& event);

    bool _locked = false;
    rt::Accelerometer accelerometer;
};

}  // namespace orv
