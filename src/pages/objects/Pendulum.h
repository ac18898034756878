#pragma once
// A hanging object let go: a damped swing back toward hanging straight, one step per
// displayed frame, in degrees. Each pendulum keeps its own state.
#include <cmath>

namespace pages {

struct Pendulum {
    static constexpr double REST_STEP = 0.001;  // degrees a frame under which it has stopped

    double gravity = 1;
    double currentForce = 0;
    double lambda = 1;  // damping factor, shrinking every step

    void letGo() {
        currentForce = 0;
        lambda = 1;
    }
    // Moves `rotation` by one frame of the swing; false once the next step would be
    // under REST_STEP, and the swing is over.
    bool step(double& rotation) {
        currentForce -= rotation / (gravity * 150);
        rotation += currentForce * lambda;
        lambda /= 1.01;
        return std::abs(currentForce * lambda) >= REST_STEP;
    }
};

}  // namespace pages
