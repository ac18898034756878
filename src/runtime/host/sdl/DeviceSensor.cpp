#include "runtime/host/sdl/DeviceSensor.h"

#include <iostream>
#include <string>

#include "runtime/device/Accelerometer.h"

namespace rt {

DeviceSensor::DeviceSensor() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    for (int i = 0; initialised_ && i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            if (sensor_) break;
        }
    }
    if (sensor_) return;
    std::string why;
    proxy_ = openSensorProxy("", why);
    // Most desktops have no sensor service or no accelerometer: only a refusal is news.
    if (!proxy_ && why.find("refused") != std::string::npos) std::cerr << "gloamwick: no accelerometer: " << why << "\n";
}

void DeviceSensor::poll() {
    if (proxy_) proxy_->poll();
}

DeviceSensor::~DeviceSensor() {
    if (sensor_) SDL_SensorClose(sensor_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void DeviceSensor::handle(const SDL_SensorEvent& e) {
    if (!sensor_ || e.which != SDL_SensorGetInstanceID(sensor_)) return;
    // SDL reads m/s^2 with the reaction to gravity positive, x right, y up: the same
    // axes the book reads, in g.
    setAccelerationReading({e.data[0] / SDL_STANDARD_GRAVITY, e.data[1] / SDL_STANDARD_GRAVITY,
                            e.data[2] / SDL_STANDARD_GRAVITY});
}

}  // namespace rt
