#pragma once
// A fork of the story: the page's paragraph (if it has one) above the two-way choice
// of the ways that follow it. Until a way is chosen the sheet does not turn.
#include <memory>

#include "orv/SelectionBinary.h"
#include "pages/CataloguePage.h"

namespace pages {

// How the choice sits on one fork's page.
struct ChoiceSettings {
    int pageNum;
    double yDesp;
    bool addCenefa;
    double yDespText;
    bool whiteCenefa;
    bool blackBackground;
    int layerCount;  // layers of the page; those past the content and frame stay empty
    int frameLayer;  // the layer the frame goes to: 1 over the texts, 2 over an illustration
};

// The row of pageNum; throws std::out_of_range for a page that is not a fork.
const ChoiceSettings& choiceSettings(int pageNum);

// The fork's widget with its row's settings, its two option texts and its two ways.
std::unique_ptr<orv::SelectionBinary> makeChoiceWidget(orv::Page& page);

class ChoicePage : public CataloguePage {
public:
    explicit ChoicePage(const PageArgs& args) : CataloguePage(args) {}
    ~ChoicePage() override;

    void load() override;
    void unload() override;

private:
    std::unique_ptr<orv::SelectionBinary> selectionBinary_;
};

}  // namespace pages
