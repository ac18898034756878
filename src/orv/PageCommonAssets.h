#pragma once
// Pictures, fonts and sounds that many pages and screens share. The pictures are
// part of the app: decoded once at start-up from the book's "assets/common/"; the
// four fonts are registered for every text field; the sounds are cached on first use.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "orv/AssetNeeds.h"
#include "runtime/display/BitmapData.h"
#include "runtime/sound/Sound.h"

namespace orv {

// What the frame picture (Frame512) leaves clear: its rules and corner ornaments lie
// outside this part of it, in fractions of its width and height. Its source,
// tools/art/svg/frame512.svg, is drawn to keep it so.
struct FrameClearArea {
    double left, top, right, bottom;
};
inline constexpr FrameClearArea kFrameClearArea{0.07, 0.04, 0.93, 0.96};

class PageCommonAssets {
public:
    static inline rt::BitmapDataPtr BackA512, BackB512, BackC512, BackD512, Frame512;
    static inline rt::BitmapDataPtr BackA512LR, BackC512LR, BackPage, BackPageWhiteLow;
    static inline std::vector<rt::BitmapDataPtr> MapBook;  // end piece, centre piece
    static inline rt::BitmapDataPtr BackPath, MapIsFail, MapProgressDecoration;
    static inline rt::BitmapDataPtr MapPointStandard, MapPointStandardSelected, MapPointStart, MapNodeSelected;
    static inline rt::BitmapDataPtr MapStart, MapLogo, MapInfo, MapShare;
    static inline rt::BitmapDataPtr MapSpanishOn, MapSpanishOff, MapEnglishOn, MapEnglishOff;
    static inline rt::BitmapDataPtr MapBackMenu, MapSelectPage;
    static inline rt::BitmapDataPtr SelectionBinaryDecoration, SelectionBinaryDecorationWhite;
    static inline rt::BitmapDataPtr Default, PromoEmailImage;
    static inline rt::BitmapDataPtr SocialButton;  // the credits and share boxes' button

    // Slot n holds flipSoundPath(n) once played.
    static inline std::array<rt::SoundPtr, 3> FlipSounds;
    // "assets/sounds/rascar.mp3" once played.
    static inline rt::SoundPtr rascarSound;

    // Decodes every picture, registers the fonts, empties the sound slots. A picture
    // or font that is missing or damaged is reported in one line on stderr naming the
    // file; such a picture is left a 1 x 1 transparent one so that nothing drawing it
    // has to check. Returns the number of such problems.
    static int init();

    // Where the pictures and fonts are, relative to the install folder.
    static constexpr const char* PICTURE_FOLDER = "assets/common/";
    static constexpr const char* FONT_FOLDER = "assets/fonts/";
    // The book's font files for the four roles: body text, bold body text, titles, script.
    static const std::array<const char*, 4>& fontFiles();
    // Every shared picture and sound, for the book's check.
    static void declareAssets(AssetNeeds& needs);
    static std::string flipSoundPath(std::size_t n) { return "assets/sounds/M_flip" + std::to_string(n) + ".mp3"; }
};

}  // namespace orv
