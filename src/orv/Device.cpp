/*
 * Turns accelerometer readings into a named orientation and announces each change. onReading()
 * computes an angle, picks a band and, if the name differs, goes through
 * changeScreenOrientation(), which stores it and sends CHANGING_ORIENTATION. Nothing on screen
 * moves until updateOrientation() is called; it places the container for the stored name and sends
 * CHANGED_ORIENTATION. Locking stops the readings but keeps the last orientation.
 */
#include "orv/Device.h"

#include <cmath>

namespace orv {

Device::Device(rt::Stage* stage, EventsCallback eventsCallback)
    : eventsCallback(std::move(eventsCallback)), stage(stage) {
    accelerometer.setRequestedUpdateInterval(kUpdateIntervalMs);
    setLocked(false);
}

void Device::setLocked(bool locked) {
    _locked = locked;
    // Detach first so there is never more than one listener.
    accelerometer.setListener(nullptr);
    // The listener captures `this`, so a Device must stay at the same address while it is
    // unlocked.
    if (!locked) accelerometer.setListener([this](const rt::AccelerationReading& r) { onReading(r); });
}

void Device::onReading(const rt::AccelerationReading& r) {
    // Gravity along -x gives 0 (rotatedRight), along +y about 1.57 (default) and along +x about
    // 3.14 (rotatedLeft).
    const double angle = std::atan2(r.y, -r.x);
    // Lying nearly flat, x and y are too small to give a steady angle. lastAngle moves only on a
    // switch, so the change is measured from there; its huge starting value lets the first reading
    // through.
    if (std::fabs(r.z) > kFlatZ || std::fabs(lastAngle - angle) < kMinAngleChange) return;

    auto switchTo = [&](const char* orientation, bool portrait) {
        if (deviceOrientation == orientation) return;
        // Set before the event goes out, so its handler already sees the new view.
        isPortraitView = portrait;
        changeScreenOrientation(orientation);
        lastAngle = angle;
    };
    // The bands leave gaps: an angle of 0.5 matches none and keeps the current orientation, which
    // stops flicker at the edges.
    if (angle >= -kRightBandMax && angle <= kRightBandMax) {
        switchTo("rotatedRight", false);
    } else if (angle >= kUprightBandMin && angle <= kUprightBandMax) {
        switchTo("default", true);
    } else if (angle <= kLeftBandLow || angle >= kLeftBandHigh) {
        // This band spans the jump of atan2 from 3.14 to -3.14, hence an "or" where the others use
        // "and".
        switchTo("rotatedLeft", false);
    }
}

void Device::changeScreenOrientation(const std::string& orientation) {
    deviceOrientation = orientation;
    report("CHANGING_ORIENTATION");
}

void Device::updateOrientation(rt::DisplayObject* appContainer) {
    const double w = stage ? stage->stageWidth() : 0;
    const double h = stage ? stage->stageHeight() : 0;
    struct Placement {
        const char* orientation;
        double rotation, x, y;
    };
    // Rotation is about the container's top left corner, and x and y shift the turned container
    // back onto the stage.
    const Placement table[] = {
        {"default", 0, 0, 0},
        {"rotatedRight", -90, 0, h},
        {"rotatedLeft", 90, w, 0},
        {"upsideDown", 180, w, h},
    };
    if (appContainer) {
        for (const auto& p : table) {
            if (deviceOrientation == p.orientation) {
                appContainer->setRotation(p.rotation);
                appContainer->setPosition(p.x, p.y);
                break;
            }
        }
    }
    // Sent even without a container or with an orientation that is not in the table.
    report("CHANGED_ORIENTATION");
}

void Device::report(const std::string& event) {
    if (eventsCallback) eventsCallback(event, EventData{});
}

}  // namespace orv
