#pragma once
// A small scene on the runtime alone, for host tests that need a real app: gradients, a
// bitmap clipped to an arched window, an entrance tween, a flickering candle on a
// timer, and a ripple wherever the finger comes down.
#include <memory>

#include "runtime/host/App.h"
#include "runtime/tween/Timer.h"

namespace hosttest {

class SampleScene : public rt::App {
public:
    void start(rt::Stage& stage, const rt::HostOptions& options) override;
    void stop() override;
    void describeState(rt::Json& state) override;

private:
    void ripple(double x, double y);

    rt::Stage* stage_ = nullptr;
    rt::SpritePtr window_;  // the arched window and its picture
    rt::SpritePtr flame_;
    std::unique_ptr<rt::Timer> flicker_;
    rt::ListenerId touchListener_ = 0;
    int touches_ = 0;
    int ripples_ = 0;
    bool entered_ = false;
};

std::unique_ptr<rt::App> makeSampleScene();

}  // namespace hosttest
