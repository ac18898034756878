#pragma once
// A real accelerometer, where the machine has one (phones, tablets, convertibles):
// its readings drive the book's tilt watcher. SDL's own comes first; where SDL has
// none (Linux phones), iio-sensor-proxy's. Desktops have neither and keep the
// virtual device keys.
#include <SDL.h>

#include <memory>

#include "runtime/device/SensorProxy.h"

namespace rt {

class DeviceSensor {
public:
    DeviceSensor();  // opens the first accelerometer SDL finds, else iio-sensor-proxy's
    ~DeviceSensor();
    DeviceSensor(const DeviceSensor&) = delete;
    DeviceSensor& operator=(const DeviceSensor&) = delete;

    bool present() const { return sensor_ != nullptr || proxy_ != nullptr; }
    // Feeds a reading to the app's accelerometers; other events are ignored.
    void handle(const SDL_SensorEvent& e);
    // Once a frame: takes in what iio-sensor-proxy reported.
    void poll();

private:
    SDL_Sensor* sensor_ = nullptr;
    bool initialised_ = false;
    std::unique_ptr<SensorProxy> proxy_;
};

}  // namespace rt
