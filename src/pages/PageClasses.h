#pragma once
// The page class table: for each page number, how to build its page object. A page
// is an object of its family's class, configured by its catalogue row.
#include <memory>
#include <vector>

#include "orv/Page.h"
#include "pages/PageCatalogue.h"

namespace pages {

struct PageArgs {
    rt::Sprite* appContainer = nullptr;
    rt::Sprite* bookContainer = nullptr;
    rt::Sprite* bookContainerOverPager = nullptr;
    unsigned pageWidth = 0;  // 0: a probe, built only to read its flags
    unsigned pageHeight = 0;
    int pageNum = -1;
};

struct PageClass {
    int pageNum;
    Family family;
    std::unique_ptr<orv::Page> (*make)(const PageArgs& args);

    std::unique_ptr<orv::Page> build(const PageArgs& args) const;
    // A throw-away object with empty arguments, to read isFail without loading anything.
    std::unique_ptr<orv::Page> probe() const;
};

// Index = page number, 0 to 120.
const std::vector<PageClass>& pageClassTable();

}  // namespace pages
