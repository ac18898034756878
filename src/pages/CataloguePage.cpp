/*
 * Builds a page from its catalogue row: load() stacks one layer per background, then a last one
 * with the text boxes and the frame, and hands over to the base page. declareAssets() names the
 * paragraphs the page will read. A restored reading path leaves its request in the status store,
 * where consumeRestore() takes it and restartIfRestored() acts on it.
 */
#include "pages/CataloguePage.h"

#include "orv/Content.h"
#include "orv/Status.h"
#include "orv/Style.h"

namespace pages {

CataloguePage::CataloguePage(const PageArgs& a)
    : orv::Page(a.appContainer, a.bookContainer, a.bookContainerOverPager, a.pageWidth, a.pageHeight, a.pageNum) {
    // Probes carry no page number; their flags come from the row of the class they were built for.
    isFail = a.pageNum >= 0 && pageRow(a.pageNum).family == Family::Death;
}

rt::SpritePtr CataloguePage::makeTextLayer() {
    auto layer = rt::make<rt::Sprite>();
    layer->setMouseEnabled(false);
    layer->setMouseChildren(false);
    return layer;
}

void CataloguePage::addTextBoxes(rt::Sprite* layer) {
    for (const TextBox& box : row().textBoxes) addTextBox(layer, box);
}

void CataloguePage::addTextBox(rt::Sprite* layer, const TextBox& box) {
    // Without a stylesheet the box is left out altogether rather than drawn unformatted.
    if (!bookContent || !bookContent->cssStyle) return;
    const std::string text = bookContent->getParagraph(box.pageId, box.paragraphId);
    auto field = orv::Style::getTextFieldFormated(text, box.left, box.top, box.width, box.height, pageWidth,
                                                  pageHeight, bookContent->cssStyle, appContainerScaleX);
    if (!field) return;
    keepClearOfFrame(*field);
    layer->addChild(field);
}

void CataloguePage::declareAssets(orv::AssetNeeds& needs) const {
    const PageRow& r = row();
    for (const TextBox& box : r.textBoxes) needs.paragraphs.insert({box.pageId, box.paragraphId});
    // A fork also needs its two option texts, stored as paragraphs 1 and 2 under its own page
    // number.
    if (r.choiceTexts) {
        needs.paragraphs.insert({std::to_string(pageNum), "1"});
        needs.paragraphs.insert({std::to_string(pageNum), "2"});
    }
}

void CataloguePage::load() {
    isSelection = row().choiceTexts;
    for (int index : row().backgrounds) {
        auto layer = makeTextLayer();
        addBackgroundBookContainer(nullptr, layer.get(), static_cast<unsigned>(index));
        layers.push_back(layer);
    }
    auto text = makeTextLayer();
    addTextBoxes(text.get());
    addFrameBookContainer(PageCommonAssets::Frame512, text.get());
    layers.push_back(text);
    // A row without sensors keeps the strips the base page already has.
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    orv::Page::load();
}

bool CataloguePage::consumeRestore() {
    if (!status) return false;
    const auto key = status->getValueAs<int>("traversePathAndGoto");
    if (!key || *key != pageNum) return false;
    // Taking the request resets it, so a second call returns false and one restore restarts the
    // page only once.
    status->setValue("traversePathAndGoto", rt::StoreValue(-1));
    return true;
}

void CataloguePage::restartIfRestored() {
    if (!consumeRestore()) return;
    // The sounds are stopped before the rewound start, so those of the earlier start do not run on
    // under it.
    killSounds(nullptr);
    playPage(true, true);
}

}  // namespace pages
