#pragma once
// The illustrated story pages: each a member of the illustrated family with its own
// layout, its own assets and its own reactions to touches and frames.
#include "pages/IllustratedPage.h"

namespace pages {

// A lamp in the hall: a tap makes its flame gutter and rise again.
class Page008 : public IllustratedPage {
public:
    static const IllustrationAssets kAssets;
    explicit Page008(const PageArgs& args);

protected:
    void notifyMovieclip(rt::MovieClip& root) override;
    void describeReactions(rt::Json& out) const override { out["movieClip_1"] = frameOf("movieClip_1"); }
};

}  // namespace pages
