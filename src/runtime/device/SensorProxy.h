#pragma once
// The accelerometer of Linux phones, read from iio-sensor-proxy over D-Bus, for hosts
// whose SDL finds no accelerometer of its own. The service tells only which edge of
// the device is up, so its readings are the named poses. Main thread only: poll()
// hands over what the bus delivered, nothing runs behind the caller's back.
#include <memory>
#include <optional>
#include <string>

#include "runtime/device/Accelerometer.h"

namespace rt {

class SensorProxy {
public:
    virtual ~SensorProxy() = default;  // gives the accelerometer back to the service
    // Takes in what the bus delivered; a new orientation becomes the reading of every
    // accelerometer (setAccelerationReading).
    virtual void poll() = 0;
    // The service's last word: "normal", "bottom-up", "left-up", "right-up" or "undefined".
    virtual std::string orientation() const = 0;
};

// Connects to the bus at `busAddress` ("" for the system bus) and claims the
// accelerometer. Null when there is no service or it has no accelerometer; `why` then
// says which, for the log.
std::unique_ptr<SensorProxy> openSensorProxy(const std::string& busAddress, std::string& why);

// The pose reading of a service orientation; none for "undefined" (lying flat, or not
// known yet), which leaves the reading as it was.
std::optional<AccelerationReading> readingOfOrientation(const std::string& orientation);

}  // namespace rt
