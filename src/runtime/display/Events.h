#pragma once
// Events and their dispatch: listeners by type, capture/target/bubble phases along
// the display tree, and stopping an event from travelling further.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class DisplayObject;

struct EventType {
    static constexpr const char* ENTER_FRAME = "enterFrame";  // stage only, once per display frame
    static constexpr const char* TOUCH_DOWN = "touchDown";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_UP = "touchUp";
    static constexpr const char* TOUCH_TAP = "touchTap";  // down and up on the same object
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
};

enum class EventPhase { Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    explicit Event(std::string type, bool bubbles = false) : type(std::move(type)), bubbles(bubbles) {}
    virtual ~Event() = default;

    std::string type;
    bool bubbles;
    EventPhase phase = EventPhase::AtTarget;
    DisplayObject* target = nullptr;         // where the event happened
    DisplayObject* currentTarget = nullptr;  // whose listener runs now

    // Listeners of the current object still run; nothing further along the path does.
    void stopPropagation() { propagationStopped_ = true; }
    // Not even the remaining listeners of the current object run.
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
    bool propagationStopped() const { return propagationStopped_; }
    bool immediatePropagationStopped() const { return immediateStopped_; }

private:
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
};

// A single-pointer touch. Stage coordinates are the portrait screen's pixels;
// local coordinates are those of currentTarget, refreshed before each listener runs.
class TouchEvent : public Event {
public:
    TouchEvent(std::string type, double stageX, double stageY)
        : Event(std::move(type), true), stageX(stageX), stageY(stageY) {}
    double stageX;
    double stageY;
    double localX = 0;
    double localY = 0;
};

class KeyEvent : public Event {
public:
    KeyEvent(std::string type, std::string key, std::string text = {})
        : Event(std::move(type), true), key(std::move(key)), text(std::move(text)) {}
    std::string key;   // "Return", "BackSpace", "Left", ... for KEY_DOWN
    std::string text;  // UTF-8 text for TEXT_INPUT
};

using Listener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // Listeners run in the order they were added; one added while an event is being
    // delivered runs from the next event on, one removed then does not run again, not
    // even for that event (its owner may have gone with it).
    ListenerId addEventListener(const std::string& type, Listener fn, bool useCapture = false);
    void removeEventListener(ListenerId id);
    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Delivers to this object's own listeners for the event's current phase.
    void deliver(Event& e);

private:
    struct Entry {
        ListenerId id;
        std::string type;
        bool useCapture;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
};

}  // namespace rt
