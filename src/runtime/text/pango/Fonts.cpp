// Book fonts through a private fontconfig configuration: it starts empty (no system
// font directories, no rules), so the only fonts text can ever use are the files
// registered here.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

#include "runtime/text/Fonts.h"
#include "runtime/text/pango/FontMap.h"

namespace rt {

namespace {

struct BookFonts {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    std::set<std::string> files;
    std::vector<std::string> families;

    BookFonts() {
        config = FcConfigCreate();
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    }
};

// Text is laid out on the reader's thread only; the lock keeps a stray caller safe.
std::mutex& fontsMutex() {
    static std::mutex m;
    return m;
}

BookFonts& bookFonts() {
    static BookFonts* fonts = new BookFonts();  // lives as long as the process
    return *fonts;
}

std::vector<std::string> familiesOf(const std::string& path) {
    std::vector<std::string> out;
    FcFontSet* set = FcFontSetCreate();
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), -1, nullptr, nullptr, set);
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // The first family name of a face is its own; later ones are localised aliases.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
            std::string name(reinterpret_cast<const char*>(family));
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        }
    }
    FcFontSetDestroy(set);
    return out;
}

}  // namespace

std::vector<std::string> registerFontFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw FontError(path + ": no such font file");
    std::string canonical = std::filesystem::canonical(path, ec).string();
    if (ec) canonical = path;

    std::lock_guard lock(fontsMutex());
    BookFonts& fonts = bookFonts();
    std::vector<std::string> families = familiesOf(canonical);
    if (families.empty()) throw FontError(path + ": not a TrueType or OpenType font");
    if (fonts.files.count(canonical)) return families;

    if (!FcConfigAppFontAddFile(fonts.config, reinterpret_cast<const FcChar8*>(canonical.c_str())))
        throw FontError(path + ": the font could not be loaded");
    fonts.files.insert(canonical);
    for (const auto& f : families)
        if (std::find(fonts.families.begin(), fonts.families.end(), f) == fonts.families.end())
            fonts.families.push_back(f);
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fonts.fontMap));
    return families;
}

std::vector<std::string> registeredFontFamilies() {
    std::lock_guard lock(fontsMutex());
    return bookFonts().families;
}

namespace pango {

PangoFontMap* bookFontMap() {
    std::lock_guard lock(fontsMutex());
    return bookFonts().fontMap;
}

PangoContext* newBookContext() {
    PangoContext* ctx = pango_font_map_create_context(bookFontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
}

}  // namespace pango

}  // namespace rt

// Fontconfig keeps what it reads of a font for as long as its configuration lives
// (here: the whole run) behind encoded pointers the leak checker cannot follow, so
// every program that shows text would report it. Read only by the leak checker of
// sanitizer builds (it may be linked into a program built with it while this file
// is not, as in the fuzzing build), so it is defined in every build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
