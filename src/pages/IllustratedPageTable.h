#pragma once
// The pages built on the animated illustration machinery, each with the assets its own
// code declares. The page class table builds these pages from here, and the book's
// checks read the same declarations to find a missing clip, child or frame.
#include <memory>
#include <vector>

#include "orv/Page.h"
#include "pages/IllustrationAssets.h"
#include "pages/PageClasses.h"

namespace pages {

struct IllustratedEntry {
    int pageNum;
    std::unique_ptr<orv::Page> (*make)(const PageArgs& args);
    const IllustrationAssets* assets;
};

const std::vector<IllustratedEntry>& illustratedPageTable();
// The entry of a page, or nullptr when the page is not built on the machinery.
const IllustratedEntry* illustratedEntry(int pageNum);

}  // namespace pages
