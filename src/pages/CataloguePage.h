#pragma once
// A page drawn from its catalogue row: its backgrounds, its text boxes and the frame,
// with its turning strips. Text pages are exactly this; families with more behaviour
// build on it.
#include "orv/Page.h"
#include "orv/PageCommonAssets.h"
#include "pages/PageCatalogue.h"
#include "pages/PageClasses.h"

namespace pages {

// The families name the shared pictures as their own.
using orv::PageCommonAssets;

class CataloguePage : public orv::Page {
public:
    explicit CataloguePage(const PageArgs& args);

    void load() override;
    void declareAssets(orv::AssetNeeds& needs) const override;

protected:
    const PageRow& row() const { return pageRow(pageNum); }
    // The layer that holds the text boxes and the frame: it takes no touches, so they
    // never hide what lies beneath from the finger.
    rt::SpritePtr makeTextLayer();
    void addTextBoxes(rt::Sprite* layer);
    void addTextBox(rt::Sprite* layer, const TextBox& box);
    // Whether the restore of the reading path left its request on this page; takes it
    // (the key goes back to -1).
    bool consumeRestore();
    // For pages that let both start requests of a restore fetch: once their own asset
    // has arrived, a pending restore starts them again with the soundtrack as planned.
    void restartIfRestored();
};

}  // namespace pages
