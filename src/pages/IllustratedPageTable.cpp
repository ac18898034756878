/*
 * Maps page numbers to the function that builds the page and to the assets of its illustration.
 * illustratedPageTable holds the rows and illustratedEntry looks one up by number; calling the
 * row's function with PageArgs then creates the page.
 */
#include "pages/IllustratedPageTable.h"

#include "pages/ClosingPage.h"
#include "pages/FinalVideoPage.h"
#include "pages/IntroVideoPage.h"
#include "pages/DeathPage.h"
#include "pages/illustrated/IllustratedPages.h"
#include "pages/illustrated/NightPages.h"
#include "pages/special/SpecialPages.h"
#include "pages/objects/ObjectPages.h"

namespace pages {
namespace {

// One instance per page class gives the rows plain function pointers of a single type.
template <class T>
std::unique_ptr<orv::Page> makePage(const PageArgs& args) {
    return std::make_unique<T>(args);
}

// Needs a static kAssets in T; classes that serve several pages have their rows written out in the
// table instead.
template <class T>
IllustratedEntry entry(int pageNum) {
    return {pageNum, &makePage<T>, &T::kAssets};
}

}  // namespace

const std::vector<IllustratedEntry>& illustratedPageTable() {
    // Built on the first call and kept until the program ends, so row pointers from
    // illustratedEntry stay valid. deathScene throws for a number without a scene, which would
    // make building the table fail.
    static const std::vector<IllustratedEntry> table = {
        entry<Page001>(1),  entry<Page002>(2),  entry<Page003>(3),  entry<Page008>(8),
        entry<Page009>(9),  entry<Page017>(17), entry<Page021>(21), entry<Page022>(22),
        entry<Page028>(28), entry<Page029>(29), entry<Page041>(41),
        entry<Page043>(43), entry<Page048>(48), entry<Page049>(49), entry<Page056>(56), entry<Page058>(58),
        entry<Page062>(62), entry<Page063>(63), entry<Page070>(70), entry<Page078>(78), entry<Page090>(90),
        entry<Page091>(91), entry<Page092>(92), entry<Page094>(94), entry<Page095>(95), entry<Page099>(99),
        entry<Page103>(103),
        entry<ClosingPage>(104),
        entry<FinalVideoPage>(101),
        entry<IntroVideoPage>(105),
        {15, &makePage<DeathPage>, &deathScene(15).assets},
        {37, &makePage<DeathPage>, &deathScene(37).assets},
        {45, &makePage<DeathPage>, &deathScene(45).assets},
        {68, &makePage<DeathPage>, &deathScene(68).assets},
        {87, &makePage<DeathPage>, &deathScene(87).assets},
        {93, &makePage<DeathPage>, &deathScene(93).assets},
        {53, &makePage<CardPage>, &CardPage::kAssets53},
        entry<Page060>(60),
        entry<Page065>(65),
        {73, &makePage<CardPage>, &CardPage::kAssets73},
        entry<Page083>(83),
    };
    return table;
}

const IllustratedEntry* illustratedEntry(int pageNum) {
    // A linear search, so the rows need no order; were a number listed twice, the first row would
    // win.
    for (const auto& e : illustratedPageTable()) {
        if (e.pageNum == pageNum) return &e;
    }
    return nullptr;
}

}  // namespace pages
