#pragma once
// A real accelerometer, where the machine has one (phones, tablets, convertibles):
// its readings drive the book's tilt watcher. Desktops have none and keep the
// virtual device keys.
#include <SDL.h>

namespace rt {

class DeviceSensor {
public:
    DeviceSensor();  // opens the first accelerometer SDL finds, if any
    ~DeviceSensor();
    DeviceSensor(const DeviceSensor&) = delete;
    DeviceSensor& operator=(const DeviceSensor&) = delete;

    bool present() const { return sensor_ != nullptr; }
    // Feeds a reading to the app's accelerometers; other events are ignored.
    void handle(const SDL_SensorEvent& e);

private:
    SDL_Sensor* sensor_ = nullptr;
    bool initialised_ = false;
};

}  // namespace rt
