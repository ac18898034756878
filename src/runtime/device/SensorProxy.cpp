#include "runtime/device/SensorProxy.h"

namespace rt {

std::optional<AccelerationReading> readingOfOrientation(const std::string& orientation) {
    // The service names the edge that points up.
    if (orientation == "normal") return poseReading("default");
    if (orientation == "bottom-up") return poseReading("upsideDown");
    if (orientation == "left-up") return poseReading("rotatedRight");
    if (orientation == "right-up") return poseReading("rotatedLeft");
    return std::nullopt;
}

}  // namespace rt
