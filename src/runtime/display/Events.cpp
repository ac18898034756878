#include "runtime/display/Events.h"

#include <algorithm>

namespace rt {

namespace {
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}
}  // namespace

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, bool useCapture) {
    ListenerId id = nextListenerId();
    listeners_.push_back({id, type, useCapture, std::make_shared<Listener>(std::move(fn))});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    std::erase_if(listeners_, [&type](const Entry& e) { return e.type == type; });
}

void EventDispatcher::removeAllEventListeners() { listeners_.clear(); }

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&type](const Entry& e) { return e.type == type; });
}

void EventDispatcher::deliver(Event& e) {
    const bool capture = e.phase == EventPhase::Capturing;
    // A snapshot: listeners added by a listener wait for the next event. One removed by
    // an earlier listener is skipped: whoever owned it may be gone.
    std::vector<std::weak_ptr<Listener>> due;
    for (const Entry& en : listeners_)
        if (en.type == e.type && en.useCapture == capture) due.push_back(en.fn);
    for (const auto& entry : due) {
        if (e.immediatePropagationStopped()) break;
        // Held for the call: a listener may remove itself while it runs.
        if (std::shared_ptr<Listener> fn = entry.lock()) (*fn)(e);
    }
}

}  // namespace rt
