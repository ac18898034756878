#pragma once
// The story map's marker of one page: a point (or a death marker), the halo while it
// is the current page, and the page's thumbnail once the page has been seen. A tap on
// a shown marker reports ("NODECLICK", this node) to the map.
#include <functional>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"

namespace orv {

class PathNode {
public:
    static constexpr const char* STANDARD = "Standard";
    static constexpr const char* START = "Start";
    static constexpr const char* IS_FAIL = "isFail";
    static constexpr const char* NODECLICK = "NODECLICK";

    using EventsCallback = std::function<void(const std::string& event, PathNode& node)>;

    // Adds an empty node container to the layer at once and switches the tap on.
    PathNode(rt::Sprite* nodeLayer, unsigned x, unsigned y, unsigned defaultRadio, std::string type, int pageNum,
             EventsCallback eventsCallback);
    ~PathNode();
    PathNode(const PathNode&) = delete;
    PathNode& operator=(const PathNode&) = delete;

    int pageNum;
    unsigned x, y;
    bool selected = false;
    rt::BitmapPtr thumb;

    const std::string& type() const { return type_; }
    unsigned defaultRadio() const { return defaultRadio_; }
    const rt::SpritePtr& container() const { return container_; }

    // Builds the layers of the node's kind; drops a thumbnail added before.
    void paint();
    bool visible() const { return visible_; }
    // Hiding also switches the tap off; showing switches it on again.
    void setVisible(bool visible);
    // Death markers never take taps, whatever is asked.
    void eventsUp(bool up);
    bool tapsOn() const { return tapListener_ != 0; }
    // The picture hangs below the node's centre, above the halo and under the marker.
    void addBitmap(const rt::BitmapPtr& picture);
    void select(bool selected);

private:
    rt::DisplayObjectPtr markerPicture(const rt::BitmapDataPtr& picture, double side, const char* name = nullptr) const;

    rt::Sprite* nodeLayer_;
    unsigned defaultRadio_;
    std::string type_;
    EventsCallback eventsCallback_;
    rt::SpritePtr container_;
    bool visible_ = false;
    rt::ListenerId tapListener_ = 0;
};

}  // namespace orv
