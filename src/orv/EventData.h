#pragma once
// The record that travels with an event key to the shell's callbacks. Each sender
// fills the fields its event uses and leaves the rest empty.
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"

namespace orv {

class PathNode;

struct EventData {
    int page = -1;                                  // "PAGE_CONTENT_EVENT": the sending page
    rt::DisplayObject* currentTarget = nullptr;     // "PAGE_CONTENT_EVENT": the touched object, if any
    std::string msg;                                // "PAGE_CONTENT_EVENT": what the page asks for
    std::string userName;                           // "USERNAME_REQUIRED"
    rt::DisplayObjectPtr layerToShowInBackgorund;   // "USERNAME_REQUIRED"
    std::string text;                               // "MESSAGE": a message type or "hided"
    rt::DisplayObject* source = nullptr;            // map events: the touched node or button
    PathNode* node = nullptr;                       // "NODECLICK": the tapped map node
};

using EventsCallback = std::function<void(const std::string& event, const EventData& data)>;

}  // namespace orv
