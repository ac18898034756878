#pragma once
// The story map's stroke between the markers of two pages that follow each other.
// Drawn once with the path texture and cached as a picture; only shown or hidden after.
#include "runtime/display/Sprite.h"

namespace orv {

class PathNode;

class PathLine {
public:
    // Draws nothing yet.
    PathLine(rt::Sprite* lineLayer, PathNode* nodeOrigin, PathNode* nodeFinal);
    ~PathLine();
    PathLine(const PathLine&) = delete;
    PathLine& operator=(const PathLine&) = delete;

    PathNode* nodeOrigin;
    PathNode* nodeFinal;

    // Before the first setVisible.
    void paint(unsigned width);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    const rt::ShapePtr& stroke() const { return stroke_; }

private:
    rt::Sprite* lineLayer_;
    rt::ShapePtr stroke_;
    bool visible_ = false;
};

}  // namespace orv
