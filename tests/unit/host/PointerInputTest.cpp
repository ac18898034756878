#include "runtime/host/sdl/PointerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using rt::PointerInput;

// What reaches the stage's listeners, as "down x,y" / "move x,y" / "up x,y".
struct Recorder {
    rt::Stage stage{100, 200};
    std::vector<std::string> seen;
    Recorder() {
        const std::pair<const char*, const char*> kinds[] = {
            {rt::EventType::TOUCH_DOWN, "down"}, {rt::EventType::TOUCH_MOVE, "move"}, {rt::EventType::TOUCH_UP, "up"}};
        for (auto [type, name] : kinds) {
            stage.addEventListener(type, [this, name = std::string(name)](rt::Event& e) {
                auto* t = dynamic_cast<rt::TouchEvent*>(&e);
                seen.push_back(name + " " + std::to_string(int(t->stageX)) + "," + std::to_string(int(t->stageY)));
            });
        }
    }
};

TEST(PointerInput, TheFirstPointerDownOwnsTheTouchUntilItLifts) {
    Recorder r;
    PointerInput in(r.stage);
    const auto first = PointerInput::finger(1, 10), second = PointerInput::finger(1, 11);
    in.down(first, {10, 20});
    in.down(second, {50, 50});              // a second finger: ignored
    in.move(second, {60, 60});
    in.down(PointerInput::kMouse, {5, 5});  // the mouse while a finger is down: ignored
    in.move(PointerInput::kMouse, {6, 6});
    in.move(first, {30, 40});
    in.up(second, {60, 60});                // the other finger lifting ends nothing
    in.up(first, {35, 45});
    in.move(first, {1, 1});                 // after it lifted, its moves are nobody's
    EXPECT_EQ(r.seen, (std::vector<std::string>{"down 10,20", "move 30,40", "up 35,45"}));

    // The same finger id on another touch device is another finger.
    r.seen.clear();
    in.down(PointerInput::finger(2, 10), {1, 2});
    in.up(first, {3, 4});
    EXPECT_TRUE(in.isDown());
    in.up(PointerInput::finger(2, 10), {5, 6});
    // Then the mouse is a finger like any other.
    in.down(PointerInput::kMouse, {7, 8});
    in.move(PointerInput::kMouse, {9, 9});
    in.up(PointerInput::kMouse, {9, 10});
    EXPECT_EQ(r.seen, (std::vector<std::string>{"down 1,2", "up 5,6", "down 7,8", "move 9,9", "up 9,10"}));
}

TEST(PointerInput, ALostPointerEndsTheTouchWhereItWasLastSeen) {
    Recorder r;
    PointerInput in(r.stage);
    in.cancel();  // nothing down: nothing to end
    in.down(PointerInput::finger(1, 1), {10, 10});
    in.move(PointerInput::finger(1, 1), {40, 80});
    in.cancel();
    EXPECT_FALSE(in.isDown());
    in.up(PointerInput::finger(1, 1), {50, 90});  // its late lift ends nothing more
    EXPECT_EQ(r.seen, (std::vector<std::string>{"down 10,10", "move 40,80", "up 40,80"}));
}

}  // namespace
