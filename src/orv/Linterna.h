#pragma once
// A torch in the dark: a soft oval of light that reveals one layer of the page where
// the finger is. Faint while no finger is down, full while one is, eased over half a
// second; with flicker, it wavers every 100 ms below its base strength.
//
// Main thread only. The object itself is never drawn; it owns the oval (added on top
// of `container`) and clears everything it armed in stop() and unload(). Destroying
// it unloads it.
#include <cstdint>
#include <memory>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Timer.h"

namespace orv {

class Linterna {
public:
    static constexpr double FADE_TIME = 0.5;       // seconds from faint to full and back
    static constexpr double DIM_STRENGTH = 0.2;    // while no finger is down
    static constexpr double FLICKER_PERIOD = 0.1;  // seconds

    // `radio` is the oval's height in `container`'s units; it is widened by
    // 1 / appContainerScaleX so that it looks round on the squeezed screen.
    Linterna(double radio, rt::Sprite* container, rt::DisplayObjectPtr conainterMasked, double appContainerScaleX,
             rt::Stage* screen, std::uint32_t color = 0, double tilt = 0);
    ~Linterna();
    Linterna(const Linterna&) = delete;
    Linterna& operator=(const Linterna&) = delete;

    double radio;
    rt::Sprite* container;
    rt::DisplayObjectPtr conainterMasked;
    double appContainerScaleX;
    double tilt;
    double alphaBase = DIM_STRENGTH;  // the strength the flicker wavers under
    rt::ShapePtr ovalo;

    void setXY(double x, double y);  // the oval's centre, in `container`'s coordinates
    void start();   // follows moves over `container`, reacts to downs and ups anywhere
    void stop();    // touches and flicker off; the light stays where and as it is
    void unload();  // stop, and the oval leaves `container`

private:
    void toward(double strength);
    void flicker();

    rt::Stage* screen_;
    std::unique_ptr<rt::Timer> timer_;
    rt::ListenerId moveListener_ = 0, downListener_ = 0, upListener_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // ends the strength tween with the object
};

}  // namespace orv
