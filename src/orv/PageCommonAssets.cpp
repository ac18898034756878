/*
 * Fills the shared picture slots and registers the fonts at start-up, carrying on past files that
 * fail. One table ties each slot to its file, and both declareAssets() and init() walk it, so the
 * declared and the decoded pictures stay the same. init() decodes on several threads, then stores
 * the results and reports problems on the calling thread. It has to run before code draws from the
 * slots, which are null until then.
 */
#include "orv/PageCommonAssets.h"

#include <algorithm>
#include <iostream>
#include <numeric>

#include "runtime/async/SideBySide.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "runtime/render/Image.h"
#include "runtime/text/Fonts.h"

namespace orv {

namespace {

using P = PageCommonAssets;

// Holds the address of a static slot rather than a picture, so init() can assign through it. A new
// row is declared, decoded and stored without other changes here.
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
    {&P::SocialButton, "socialbutton.png"},
};
// The order is fixed by MapBook: the end piece is element 0 and the centre piece element 1.
const char* const kMapBookFiles[] = {"MapLeftAndRightLow.png", "MapCenterLow.png"};

}  // namespace

void PageCommonAssets::declareAssets(AssetNeeds& needs) {
    const std::string folder = PICTURE_FOLDER;
    for (const Picture& p : kPictures) needs.pictures.insert(folder + p.file);
    for (const char* file : kMapBookFiles) needs.pictures.insert(folder + file);
    // Three slots give M_flip0.mp3 to M_flip2.mp3.
    for (std::size_t n = 0; n < FlipSounds.size(); ++n) needs.sounds.insert(flipSoundPath(n));
    needs.sounds.insert("assets/sounds/rascar.mp3");
}

namespace {

void report(const std::string& what) { std::cerr << "gloamwick: shared assets: " << what << "\n"; }

// Reads and decodes one picture; an empty result carries the reason.
struct Decoded {
    rt::BitmapDataPtr picture;
    std::string problem;
};

// Standard exceptions become a text in the result, so one bad file does not stop the others being
// decoded. A FileError text is passed on as it stands; other errors get the path put in front.
Decoded decode(const char* file) {
    auto path = rt::folders().install / PageCommonAssets::PICTURE_FOLDER / file;
    try {
        return {rt::render::decodeImage(rt::readFile(path)), {}};
    } catch (const rt::FileError& e) {
        return {nullptr, e.what()};
    } catch (const std::exception& e) {
        return {nullptr, path.string() + ": cannot decode: " + e.what()};
    }
}

// The pictures decoded side by side on a few threads, answered in table order.
std::vector<Decoded> decodeAll(const std::vector<const char*>& files) {
    // Sized before the threads start: each task writes only its own element, so no lock is needed
    // and the results keep the order of `files` whichever task ends first.
    std::vector<Decoded> out(files.size());
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    rt::sideBySide(order, rt::sideBySideThreads(8), [&](std::size_t i) { out[i] = decode(files[i]); });
    return out;
}

}  // namespace

const std::array<const char*, 4>& PageCommonAssets::fontFiles() {
    static const std::array<const char*, 4> files = {"LinLibertine_R.otf", "LinLibertine_RB.otf",
                                                     "BebasNeue-Regular.otf", "DancingScript-Regular.otf"};
    return files;
}

// Returns pictures and fonts that failed, added together: two missing pictures and one bad font
// give 3.
int PageCommonAssets::init() {
    std::vector<const char*> files;
    for (const Picture& p : kPictures) files.push_back(p.file);
    files.insert(files.end(), std::begin(kMapBookFiles), std::end(kMapBookFiles));
    std::vector<Decoded> decoded = decodeAll(files);

    // A missing picture is a transparent dot, so that nothing drawing it has to check.
    int problems = 0;
    // Runs after the decoding is over, so the counter and the lines on stderr need no locking.
    auto take = [&](Decoded& d) {
        if (d.picture) return d.picture;
        report(d.problem);
        ++problems;
        return std::make_shared<rt::BitmapData>(1, 1, true, 0);
    };
    // One index runs over both lists in the order they were appended above. The table has 31 rows,
    // so the loop over it ends with i at 31, and results 31 and 32 go to MapBook.
    std::size_t i = 0;
    for (const Picture& p : kPictures) *p.field = take(decoded[i++]);
    // MapBook is appended to, so without this a second init() would leave four pieces in it.
    MapBook.clear();
    while (i < decoded.size()) MapBook.push_back(take(decoded[i++]));

    for (const char* file : fontFiles()) {
        try {
            rt::registerFontFile((rt::folders().install / FONT_FOLDER / file).string());
        } catch (const rt::FontError& e) {
            report(e.what());
            ++problems;
        }
    }

    // Emptied slots make the next use fetch its sound again.
    FlipSounds = {};
    rascarSound.reset();
    return problems;
}

}  // namespace orv
