#pragma once
// What each of the 121 story pages is: its family, its text boxes, its backgrounds and
// its turning strips. What pages of one family differ in by value lives here; what they
// differ in by behaviour lives in the family classes. Successors are the story graph's.
#include <array>
#include <string>
#include <vector>

namespace pages {

enum class Family {
    Text,
    Illustrated,
    Choice,
    IllustratedChoice,  // an illustrated page that is also a fork
    ChoiceRadio,        // a fork whose page plays the radio
    Death,
    Flashlight,
    Scratch,
    Object,
    Special,
    Video,
    Name,
    Closing,
};

// A paragraph laid out in a box given in percent of the page (left, top, width, height).
struct TextBox {
    std::string pageId;       // the paragraph's page id, usually the page number
    std::string paragraphId;  // "0", "1", ...
    double left, top, width, height;
};

struct PageRow {
    int pageNum;
    Family family;
    std::vector<TextBox> textBoxes;
    bool choiceTexts;            // paragraphs "1" and "2" are the fork's two options
    std::vector<int> backgrounds;  // background indices, one layer each, bottom first
    std::vector<double> sensors;   // the page's pagerPercentDimension; empty: both strips full height
};

constexpr int kPageCount = 121;

const PageRow& pageRow(int pageNum);  // pageNum in 0..120
const std::vector<PageRow>& pageCatalogue();
bool isDeathPage(int pageNum);

}  // namespace pages
