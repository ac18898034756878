#pragma once
// A page read in the dark: black while it is not playing, and while it plays only a
// flickering torch that follows the finger shows its text and background.
#include <memory>

#include "orv/Linterna.h"
#include "pages/CataloguePage.h"

namespace pages {

class FlashlightPage : public CataloguePage {
public:
    explicit FlashlightPage(const PageArgs& args) : CataloguePage(args) {}
    ~FlashlightPage() override;

    static constexpr double FLICKER = 0.1;

    std::unique_ptr<orv::Linterna> linterna;
    rt::ShapePtr cortina;

    void load() override;
    void unload() override;
    void playPage(bool play, bool rewind = false) override;
    void describeState(rt::Json& out) const override;

private:
    void playLinterna(bool play);
};

}  // namespace pages
