#pragma once
// The device's accelerometer. Whatever feeds it (an SDL sensor, the window's
// virtual device keys, the robot's `tilt`/`accel`) sets the current reading;
// each Accelerometer delivers that reading to its listener at its own interval,
// counted on the host's clock.
#include <functional>
#include <optional>
#include <string>

namespace rt {

// Acceleration along the device's axes in g: x towards its right side, y towards its
// top, z out of the screen; the reaction to gravity reads positive (upright: 0, 1, 0).
struct AccelerationReading {
    double x = 0;
    double y = 1;
    double z = 0;
};

class Accelerometer {
public:
    Accelerometer();
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    static bool isSupported();

    void setRequestedUpdateInterval(double milliseconds);
    double updateInterval() const { return intervalMs_; }

    // One listener at a time; setting another replaces it, an empty one detaches.
    void setListener(std::function<void(const AccelerationReading&)> fn);
    bool listening() const { return static_cast<bool>(listener_); }

    void advance(double seconds);  // called for every accelerometer by advanceAccelerometers
    // A listener is attached and the current reading differs from the last it had (or,
    // before its first, from the one current when this accelerometer was made).
    bool readingWaiting() const;

private:
    double intervalMs_ = 100;
    double sinceLast_ = 0;
    std::function<void(const AccelerationReading&)> listener_;
    AccelerationReading delivered_;
};

// What every accelerometer reads from now on.
void setAccelerationReading(const AccelerationReading& r);
AccelerationReading accelerationReading();

// The readings of the named poses: "default" (upright), "rotatedLeft" (right side up),
// "rotatedRight" (left side up), "upsideDown", "flat" (lying on its back).
std::optional<AccelerationReading> poseReading(const std::string& pose);

// The host calls it once per frame.
void advanceAccelerometers(double seconds);
// Some listening accelerometer has a new reading still to deliver.
bool accelerometerReadingWaiting();

}  // namespace rt
