#pragma once
// How the window shows the portrait screen while the virtual device is turned: the
// screen turns with the device, so the window goes landscape when it lies on its side.
#include "runtime/device/Accelerometer.h"
#include "runtime/display/Geometry.h"

namespace rt {

// Quarter turns clockwise, as the viewer sees the screen: 0 upright, 1 on its left side
// ("rotatedRight"), 2 upside down, 3 on its right side ("rotatedLeft"). Flat or unclear
// readings keep the screen upright.
int viewQuarterTurns(const AccelerationReading& r);

// The size of the view showing a screen of w x h turned that far.
void turnedViewSize(int w, int h, int quarterTurns, int& viewW, int& viewH);

// A point of the view (in the view's logical pixels) back on the screen it shows.
Point viewToScreen(Point view, int screenW, int screenH, int quarterTurns);

}  // namespace rt
