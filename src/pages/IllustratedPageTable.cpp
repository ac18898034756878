#include "pages/IllustratedPageTable.h"

#include "pages/ClosingPage.h"
#include "pages/illustrated/IllustratedPages.h"

namespace pages {
namespace {

template <class T>
std::unique_ptr<orv::Page> makePage(const PageArgs& args) {
    return std::make_unique<T>(args);
}

template <class T>
IllustratedEntry entry(int pageNum) {
    return {pageNum, &makePage<T>, &T::kAssets};
}

}  // namespace

const std::vector<IllustratedEntry>& illustratedPageTable() {
    static const std::vector<IllustratedEntry> table = {
        entry<Page008>(8),
        entry<ClosingPage>(104),
    };
    return table;
}

const IllustratedEntry* illustratedEntry(int pageNum) {
    for (const auto& e : illustratedPageTable()) {
        if (e.pageNum == pageNum) return &e;
    }
    return nullptr;
}

}  // namespace pages
