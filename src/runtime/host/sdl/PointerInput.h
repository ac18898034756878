#pragma once
// The one finger the reader has, fed by the mouse and the touch screen alike. The first
// pointer down owns the touch until it lifts; a second finger, or the mouse while a
// finger is down, is ignored, so a stray palm cannot drag the page away.
#include <cstdint>

#include "runtime/display/Geometry.h"
#include "runtime/display/Stage.h"

namespace rt {

// A finger is its touch device and its finger id; the mouse is its own pointer.
struct PointerId {
    bool finger = false;
    std::int64_t device = 0;
    std::int64_t id = 0;
    bool operator==(const PointerId&) const = default;
};

class PointerInput {
public:
    using Pointer = PointerId;
    static constexpr Pointer kMouse{};
    static Pointer finger(std::int64_t device, std::int64_t id) { return {true, device, id}; }

    explicit PointerInput(Stage& stage) : stage_(stage) {}

    // Positions are in screen pixels.
    void down(const Pointer& p, Point at);
    void move(const Pointer& p, Point at);
    void up(const Pointer& p, Point at);
    // The window lost the pointer (focus gone, touches cancelled): the touch ends where it was.
    void cancel();

    bool isDown() const { return down_; }

private:
    Stage& stage_;
    bool down_ = false;
    Pointer owner_;
};

}  // namespace rt
