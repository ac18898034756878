/*
 * Picks a constructor function for each catalogue row and keeps the choices in one table, built on
 * first use, whose entries construct either a real page from the caller's arguments or a bare one
 * for reading its flags.
 */
#include "pages/PageClasses.h"

#include "pages/CataloguePage.h"
#include "pages/ChoicePage.h"
#include "pages/FlashlightPage.h"
#include "pages/IllustratedPageTable.h"
#include "pages/ScratchPage.h"
#include "pages/IntroVideoPage.h"
#include "pages/NamePage.h"

namespace pages {
namespace {

template <class T>
std::unique_ptr<orv::Page> makePage(const PageArgs& args) {
    return std::make_unique<T>(args);
}

// The family class that builds a page; families not yet written show their row.
std::unique_ptr<orv::Page> (*factoryFor(const PageRow& row))(const PageArgs&) {
    // The first match wins: page 105 is chosen by number whatever its family, and a row that has
    // an illustrated entry never reaches the choiceTexts, Flashlight or Scratch tests below.
    if (row.pageNum == 105) return &makePage<IntroVideoPage>;
    if (row.family == Family::Name) return &makePage<NamePage>;
    if (const IllustratedEntry* e = illustratedEntry(row.pageNum)) return e->make;
    if (row.choiceTexts) return &makePage<ChoicePage>;
    if (row.family == Family::Flashlight) return &makePage<FlashlightPage>;
    if (row.family == Family::Scratch) return &makePage<ScratchPage>;
    return &makePage<CataloguePage>;
}

}  // namespace

std::unique_ptr<orv::Page> PageClass::build(const PageArgs& args) const {
    PageArgs a = args;
    a.pageNum = pageNum;
    return make(a);
}

std::unique_ptr<orv::Page> PageClass::probe() const {
    PageArgs a;
    a.pageNum = pageNum;
    return make(a);
}

const std::vector<PageClass>& pageClassTable() {
    static const std::vector<PageClass> table = [] {
        std::vector<PageClass> t;
        for (const PageRow& row : pageCatalogue()) t.push_back({row.pageNum, row.family, factoryFor(row)});
        return t;
    }();
    // The static is filled on the first call, so later calls return the same vector.
    return table;
}

}  // namespace pages
