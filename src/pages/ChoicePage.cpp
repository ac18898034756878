#include "pages/ChoicePage.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "orv/Content.h"
#include "orv/Path.h"

namespace pages {

namespace {

// Page 17's options lie over its illustration with the frame above them; page 65's
// widget shares its layer with the radio's text.
const std::vector<ChoiceSettings>& choiceTable() {
    static const std::vector<ChoiceSettings> table = {
        //  page yDesp cenefa yDespText white  dark   layers frame
        {4, 0, true, 10, false, false, 3, 1},
        {10, 3.25, true, 10, false, false, 3, 1},
        {17, -3, false, 10, false, false, 3, 2},
        {27, 5, true, 8, false, false, 3, 1},
        {36, 5, true, 8, false, false, 3, 1},
        {40, 5, true, 8, false, false, 3, 1},
        {65, 3, true, 8, true, true, 2, 1},
        {66, 5, true, 8, true, true, 3, 1},
        {77, 5, true, 8, false, false, 2, 1},
        {86, 5, true, 8, false, false, 2, 1},
    };
    return table;
}

}  // namespace

const ChoiceSettings& choiceSettings(int pageNum) {
    const auto& table = choiceTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const ChoiceSettings& s) { return s.pageNum == pageNum; });
    if (it == table.end()) throw std::out_of_range("page " + std::to_string(pageNum) + " is not a fork");
    return *it;
}

std::unique_ptr<orv::SelectionBinary> makeChoiceWidget(orv::Page& page) {
    const ChoiceSettings& settings = choiceSettings(page.pageNum);
    std::array<int, 2> ways{-1, -1};
    if (page.pathInfo && static_cast<std::size_t>(page.pageNum) < page.pathInfo->paths.size()) {
        const std::vector<int>& next = page.pathInfo->paths[static_cast<std::size_t>(page.pageNum)];
        for (std::size_t i = 0; i < ways.size() && i < next.size(); ++i) ways[i] = next[i];
    }
    const std::string id = std::to_string(page.pageNum);
    std::array<std::string, 2> texts;
    if (page.bookContent) texts = {page.bookContent->getParagraph(id, "1"), page.bookContent->getParagraph(id, "2")};
    return std::make_unique<orv::SelectionBinary>(page, texts, ways, page.soundControl, settings.yDesp,
                                                  settings.addCenefa, settings.yDespText, settings.whiteCenefa,
                                                  settings.blackBackground);
}

ChoicePage::~ChoicePage() { selection = nullptr; }

void ChoicePage::load() {
    const ChoiceSettings& settings = choiceSettings(pageNum);
    isSelection = true;

    for (int i = 0; i < settings.layerCount; ++i) layers.push_back(makeTextLayer());
    addBackgroundBookContainer(nullptr, layers[0].get(), static_cast<unsigned>(row().backgrounds.front()));

    // The content layer takes no touches itself, but the widget in it does; the frame
    // and the text box above or beside it let taps through.
    rt::Sprite* content = layers[1].get();
    content->setMouseChildren(true);
    addTextBoxes(content);

    selectionBinary_ = makeChoiceWidget(*this);
    selection = selectionBinary_.get();
    content->addChild(selection->container);

    addFrameBookContainer(PageCommonAssets::Frame512, layers[static_cast<std::size_t>(settings.frameLayer)].get());
    if (!row().sensors.empty()) pagerPercentDimension = row().sensors;
    orv::Page::load();
}

void ChoicePage::unload() {
    if (selection) selection->unselectAll();
    orv::Page::unload();  // empties and drops every layer first
}

}  // namespace pages
