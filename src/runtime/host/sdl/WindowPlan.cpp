/*
 * Works out the app's stage size and the window's size from plain numbers, without touching a
 * display. A portrait display gives full screen, anything else a window scaled down to fit.
 */
#include "runtime/host/sdl/WindowPlan.h"

#include <algorithm>

namespace rt {
namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;

}  // namespace

WindowPlan planWindow(int displayW, int displayH, int usableW, int usableH, int requestedW, int requestedH) {
    WindowPlan plan;
    const bool requested = requestedW > 0 && requestedH > 0;
    // A square or unknown (0) display falls through to the window.
    if (displayW > 0 && displayH > displayW) {
        plan.fullscreen = true;
        plan.stageW = requested ? requestedW : displayW;
        plan.stageH = requested ? requestedH : displayH;
        plan.windowW = displayW;
        plan.windowH = displayH;
        return plan;
    }
    plan.stageW = requested ? requestedW : kDefaultWidth;
    plan.stageH = requested ? requestedH : kDefaultHeight;
    // The largest window of the screen's shape that fits the desktop, at most the screen's size.
    double fit = 1.0;
    // With 800 usable pixels of height, 0.9 * 800 / 960 gives 0.75, so the default stage opens as
    // 405 x 720.
    if (usableW > 0 && usableH > 0) fit = std::min({1.0, 0.9 * usableW / plan.stageW, 0.9 * usableH / plan.stageH});
    plan.windowW = std::max(1, static_cast<int>(plan.stageW * fit));
    plan.windowH = std::max(1, static_cast<int>(plan.stageH * fit));
    return plan;
}

}  // namespace rt
