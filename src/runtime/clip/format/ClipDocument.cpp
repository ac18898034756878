/*
 * Looks names up by a linear search, so the first exact match wins.
 */
#include "runtime/clip/format/ClipDocument.h"

namespace rt {

int ClipDocument::findSymbol(const std::string& name) const {
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace rt
