/*
 * Keeps one current reading for the whole process and a list of the living accelerometers, which
 * their constructors and destructors maintain. The frame step registered at the end advances each
 * of them, and one whose interval has run out hands the current reading to its listener. The same
 * registration reports whether a listener still lacks the current reading.
 */
#include "runtime/device/Accelerometer.h"

#include <algorithm>
#include <vector>

#include "runtime/common/FrameSteps.h"

namespace rt {
namespace {

AccelerationReading g_reading;
// A function-local static, so the list exists even for an accelerometer constructed during static
// initialisation.
std::vector<Accelerometer*>& all() {
    static std::vector<Accelerometer*> list;
    return list;
}

}  // namespace

Accelerometer::Accelerometer() : delivered_(g_reading) { all().push_back(this); }

Accelerometer::~Accelerometer() {
    auto& list = all();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Accelerometer::isSupported() { return true; }

void Accelerometer::setRequestedUpdateInterval(double milliseconds) {
    // Zero, negative and NaN intervals all become 1 ms.
    intervalMs_ = milliseconds > 0 ? milliseconds : 1;
}

void Accelerometer::setListener(std::function<void(const AccelerationReading&)> fn) {
    listener_ = std::move(fn);
    sinceLast_ = 0;
}

void Accelerometer::advance(double seconds) {
    if (!listener_) return;
    sinceLast_ += seconds * 1000.0;
    // A long frame delivers one reading, not a burst of identical ones.
    if (sinceLast_ + 1e-9 >= intervalMs_) {
        // With an interval of 100, a 250 ms frame leaves min(150, 100) = 100, so the next frame
        // delivers again however short it is.
        sinceLast_ = std::min(sinceLast_ - intervalMs_, intervalMs_);
        delivered_ = g_reading;
        // Called through a copy because the listener may replace itself; nothing touches this
        // object after the call, as the listener may also destroy it.
        auto fn = listener_;
        fn(g_reading);
    }
}

bool Accelerometer::readingWaiting() const {
    if (!listener_) return false;
    return delivered_.x != g_reading.x || delivered_.y != g_reading.y || delivered_.z != g_reading.z;
}

void setAccelerationReading(const AccelerationReading& r) { g_reading = r; }
AccelerationReading accelerationReading() { return g_reading; }

std::optional<AccelerationReading> poseReading(const std::string& pose) {
    if (pose == "default") return AccelerationReading{0, 1, 0};
    if (pose == "rotatedLeft") return AccelerationReading{1, 0, 0};
    if (pose == "rotatedRight") return AccelerationReading{-1, 0, 0};
    if (pose == "upsideDown") return AccelerationReading{0, -1, 0};
    if (pose == "flat") return AccelerationReading{0, 0, 1};
    return std::nullopt;
}

void advanceAccelerometers(double seconds) {
    // Copy: a listener may create or destroy accelerometers.
    auto list = all();
    for (Accelerometer* a : list) {
        // Looked up again in the live list, since an earlier listener may have destroyed it.
        if (std::find(all().begin(), all().end(), a) != all().end()) a->advance(seconds);
    }
}

bool accelerometerReadingWaiting() {
    return std::any_of(all().begin(), all().end(), [](const Accelerometer* a) { return a->readingWaiting(); });
}

namespace {
// A tilt the robot has set keeps `settle` going until the watcher has read it.
[[maybe_unused]] const bool kStepRegistered =
    registerFrameStep(FrameStep::Sensors, {&advanceAccelerometers, &accelerometerReadingWaiting});
}  // namespace

}  // namespace rt
