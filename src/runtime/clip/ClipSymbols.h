#pragma once
// Display objects for the symbols that are not timelines: vector shapes, pictures and
// text fields, as a timeline places them.
#include "runtime/clip/ClipLibrary.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

// A named shape becomes a container that draws (so it can take touches of its own, as
// sensors do); an unnamed one a plain shape whose touches go to its clip.
DisplayObjectPtr makeSymbolObject(const ClipLibrary& library, int symbol, bool named);

// Where the object's origin lies in the symbol's own space (a text field's box corner).
Point symbolOrigin(const ClipLibrary& library, int symbol);

void drawShapeSymbol(Graphics& g, const ShapeSymbol& shape);

}  // namespace rt
