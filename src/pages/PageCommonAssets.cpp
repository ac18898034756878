#include "pages/PageCommonAssets.h"

#include <iostream>

#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "runtime/render/Image.h"
#include "runtime/text/Fonts.h"

namespace pages {

namespace {

using P = PageCommonAssets;

// Pairs the address of a static picture field with its file name, so init() can fill the fields in
// one loop.
struct Picture {
    rt::BitmapDataPtr* field;
    const char* file;
};

// The pictures by their file names in the book.
const Picture kPictures[] = {
    {&P::BackA512, "backA512.png"},
    {&P::BackB512, "backB512.png"},
    {&P::BackC512, "backC512.png"},
    {&P::BackD512, "backD512.png"},
    {&P::Frame512, "frame512.png"},
    {&P::BackA512LR, "backA512LR.png"},
    {&P::BackC512LR, "backC512LR.png"},
    {&P::BackPage, "backPageLow.png"},
    {&P::BackPageWhiteLow, "backPageWhiteLow.png"},
    {&P::BackPath, "MapBackPathLow.jpg"},
    {&P::MapIsFail, "MapIsFail.png"},
    {&P::MapProgressDecoration, "MapProgressDecoration.png"},
    {&P::MapPointStandard, "MapPointStandard.png"},
    {&P::MapPointStandardSelected, "MapPointStandardSelected.png"},
    {&P::MapPointStart, "MapPointStart.png"},
    {&P::MapNodeSelected, "MapNodeSelected.png"},
    {&P::MapStart, "MapStart.png"},
    {&P::MapLogo, "MapLogo.png"},
    {&P::MapInfo, "MapInfo.png"},
    {&P::MapShare, "MapShare.png"},
    {&P::MapSpanishOn, "MapSpanishOn.png"},
    {&P::MapSpanishOff, "MapSpanishOff.png"},
    {&P::MapEnglishOn, "MapEnglishOn.png"},
    {&P::MapEnglishOff, "MapEnglishOff.png"},
    {&P::MapBackMenu, "MapBackMenu.jpg"},
    {&P::MapSelectPage, "MapSelectPage.png"},
    {&P::SelectionBinaryDecoration, "SelectionBinaryDecoration.png"},
    {&P::SelectionBinaryDecorationWhite, "SelectionBinaryDecorationWhite.png"},
    {&P::Default, "Loading.png"},
    {&P::PromoEmailImage, "img_promo.jpg"},
};
// The order becomes the index in MapBook: 0 is the left and right piece, 1 the centre.
const char* const kMapBookFiles[] = {"MapLeftAndRightLow.png", "MapCenterLow.png"};

void report(const std::string& what) { std::cerr << "gloamwick: shared assets: " << what << "\n"; }

// The picture, or a transparent 1 x 1 one after reporting why there is none.
rt::BitmapDataPtr decodeOrPlaceholder(const char* file, int& problems) {
    auto path = rt::folders().install / PageCommonAssets::PICTURE_FOLDER / file;
    try {
        return rt::render::decodeImage(rt::readFile(path));
    } catch (const rt::FileError& e) {
        // This message is reported as it stands; the handler below puts the path in front of its
        // own.
        report(e.what());
    } catch (const std::exception& e) {
        report(path.string() + ": cannot decode: " + e.what());
    }
    ++problems;
    return std::make_shared<rt::BitmapData>(1, 1, true, 0);
}

}  // namespace

const std::array<const char*, 4>& PageCommonAssets::fontFiles() {
    static const std::array<const char*, 4> files = {"LinLibertine_R.otf", "LinLibertine_RB.otf",
                                                     "BebasNeue-Regular.otf", "DancingScript-Regular.otf"};
    return files;
}

// Returns how many files failed, 0 when none did: two missing pictures and one bad font give 3.
int PageCommonAssets::init() {
    int problems = 0;
    for (const Picture& p : kPictures) *p.field = decodeOrPlaceholder(p.file, problems);
    // Emptied first so that a second init() does not append the pieces again. A piece that fails
    // still takes its place, which keeps the indices steady.
    MapBook.clear();
    for (const char* file : kMapBookFiles) MapBook.push_back(decodeOrPlaceholder(file, problems));

    for (const char* file : fontFiles()) {
        try {
            rt::registerFontFile((rt::folders().install / FONT_FOLDER / file).string());
        } catch (const rt::FontError& e) {
            report(e.what());
            ++problems;
        }
    }

    FlipSounds = {};
    rascarSound.reset();
    return problems;
}

}  // namespace pages
