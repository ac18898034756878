#pragma once
// The page after the intro: a letter addressed to the reader by name. While no name
// is stored its text stays hidden and each start asks the shell for the name.
#include "pages/CataloguePage.h"

namespace pages {

class NamePage : public CataloguePage {
public:
    explicit NamePage(const PageArgs& args) : CataloguePage(args) {}

    static constexpr const char* USERNAME_REQUIRED = "USERNAME_REQUIRED";

    void load() override;
    void playPage(bool play, bool rewind = false) override;
    // Lays the letter out again under the name now stored, and shows it.
    void nameStored();

private:
    bool hasName() const;
    void fillTextLayer();
};

}  // namespace pages
