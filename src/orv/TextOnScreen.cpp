/*
 * Walks the display tree depth first to find text boxes and the page frame, and reports rectangles
 * in screen coordinates. Each rectangle is measured in the object's own space and then carried
 * through its concatenated matrix, so the scales and offsets of its parents are included.
 */
#include "orv/TextOnScreen.h"

#include <algorithm>

#include "orv/PageCommonAssets.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace orv {

namespace {

constexpr double kTextGutters = 4;  // a 2 px gutter above and below the lines

void collect(const rt::DisplayObject* o, std::vector<TextOnScreen>& out) {
    // Returning here also leaves out the children, which a hidden or fully transparent parent
    // hides with it.
    if (!o || !o->visible() || o->alpha() <= 0) return;
    if (auto* field = dynamic_cast<const rt::TextField*>(o)) {
        std::string text = field->text();
        if (text.empty()) return;
        // A box is often made taller than its words.
        const rt::Rect whole = field->ownBounds();
        rt::Rect box = whole;
        // With top padding 6, text 50 high gives 50 + 4 + 6 = 60 in a box of 200; text taller than
        // the box is cut to the box's height.
        box.height = std::min(box.height, field->textHeight() + kTextGutters + field->padding().top);
        const rt::Matrix m = field->concatenatedMatrix();
        out.push_back({std::move(text), m.applyToRect(box), m.applyToRect(whole), m.applyToRect(field->linesBounds())});
        return;
    }
    if (auto* sprite = dynamic_cast<const rt::Sprite*>(o)) {
        for (const auto& child : sprite->children()) collect(child.get(), out);
    }
}

// The frame picture every framed page lays over its content.
const rt::DisplayObject* findFrame(const rt::DisplayObject* o) {
    if (!o || !o->visible()) return nullptr;
    if (o->name() == "FrameBook") return o;
    if (auto* sprite = dynamic_cast<const rt::Sprite*>(o)) {
        for (const auto& child : sprite->children())
            if (const rt::DisplayObject* found = findFrame(child.get())) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<TextOnScreen> textsOnScreen(const rt::DisplayObject* root) {
    std::vector<TextOnScreen> out;
    collect(root, out);
    return out;
}

std::optional<rt::Rect> frameClearAreaOnScreen(const rt::DisplayObject* root) {
    const rt::DisplayObject* frame = findFrame(root);
    if (!frame) return std::nullopt;
    const rt::Rect f = frame->concatenatedMatrix().applyToRect(frame->ownBounds());
    const FrameClearArea& c = kFrameClearArea;
    // The clear area is held as fractions of the frame. For a frame at x 10 and 200 wide, left 0.1
    // and right 0.9 would give x 30 and width 160.
    return rt::Rect{f.x + c.left * f.width, f.y + c.top * f.height, (c.right - c.left) * f.width,
                    (c.bottom - c.top) * f.height};
}

}  // namespace orv
