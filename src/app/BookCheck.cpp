/*
 * Tries out the parts of a book and collects the problems it meets instead of stopping at the
 * first. checkBook points the install folder at the book and hands over to a Checker, which
 * gathers what the pages and overlays need and works through it kind by kind. Problems go through
 * fail() into one list, in the order of the checks, and runBookCheck turns that list into text and
 * an exit status. The soundtrack plan has to be read before the sounds are checked, because it
 * adds to them.
 */
#include "app/BookCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "orv/ApplicationDescriptor.h"
#include "orv/AssetNeeds.h"
#include "orv/LanguageFile.h"
#include "orv/Message.h"
#include "orv/Page.h"
#include "orv/PageCommonAssets.h"
#include "orv/Settings.h"
#include "orv/SoundtrackPlan.h"
#include "pages/IllustrationAssets.h"
#include "pages/PageClasses.h"
#include "runtime/clip/ClipLibrary.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/clip/format/ClipFormatError.h"
#include "runtime/common/Utf8.h"
#include "runtime/files/FileError.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "runtime/render/Image.h"
#include "runtime/sound/decoder/AudioDecoder.h"
#include "runtime/text/Fonts.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/xml/Xml.h"

namespace app {
namespace {

namespace fs = std::filesystem;

const char* const kStyleSheet = "assets/css/styles.css";
const char* const kFontFolder = "assets/fonts";
const char* const kPlan = "assets/sounds/soundtrack.xml";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips one matching pair of quotes, so 'Lora' becomes Lora. A lone quote mark is too short for
// the test and stays as it is.
std::string unquoted(std::string s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

// What every page and overlay says it needs, with a clip named twice merged into one.
orv::AssetNeeds gatherNeeds() {
    orv::AssetNeeds needs;
    orv::PageCommonAssets::declareAssets(needs);
    orv::Message::declareAssets(needs);
    for (const auto& cls : pages::pageClassTable()) cls.probe()->declareAssets(needs);
    // Keyed by path, so the clips also come out in path order. Child lists are joined without
    // dropping repeats: {a, b} and {b} give {a, b, b}.
    std::map<std::string, orv::ClipNeed> merged;
    for (auto& clip : needs.clips) {
        auto& into = merged[clip.path];
        into.path = clip.path;
        into.children.insert(into.children.end(), clip.children.begin(), clip.children.end());
    }
    needs.clips.clear();
    for (auto& [path, clip] : merged) needs.clips.push_back(std::move(clip));
    return needs;
}

class Checker {
public:
    explicit Checker(fs::path book) : book_(std::move(book)) {}

    std::vector<BookProblem> run() {
        const orv::AssetNeeds needs = gatherNeeds();
        descriptorAndSettings();
        styleSheetAndFonts();
        for (const auto& language : pages::kBookLanguages) languageFile(language, needs);
        for (const auto& picture : needs.pictures) pictureFile(picture);
        for (const auto& clip : needs.clips) clipFile(clip);
        // A copy, because needs is const and plan() adds to the set. A sound named by both a page
        // and the plan is held once and so checked once.
        std::set<std::string> sounds = needs.sounds;
        plan(sounds);
        for (const auto& sound : sounds) soundFile(sound);
        for (const auto& video : needs.videos) present(video);
        // Moves the list out, so a Checker is good for one run.
        return std::move(problems_);
    }

private:
    void fail(const std::string& file, const std::string& what) {
        problems_.push_back({rt::utf8::sanitized(file), rt::utf8::sanitized(what)});
    }

    bool present(const std::string& file) {
        if (fs::is_regular_file(book_ / file)) return true;
        fail(file, "missing");
        return false;
    }

    // On nullopt the problem is already recorded, here or in present(), so callers just return and
    // the same failure is not listed twice.
    std::optional<rt::Bytes> read(const std::string& file) {
        if (!present(file)) return std::nullopt;
        try {
            return rt::readFile(book_ / file);
        } catch (const rt::FileError& e) {
            fail(file, e.reason());
            return std::nullopt;
        }
    }

    // Neither load() is given a path, so the install folder must already point at the book. The
    // separate try blocks let the settings be checked even when the descriptor fails.
    void descriptorAndSettings() {
        try {
            orv::ApplicationDescriptor::load();
        } catch (const rt::FileError& e) {
            fail("application.xml", e.reason());
        }
        try {
            orv::Settings::load();
        } catch (const rt::FileError& e) {
            fail("settings.xml", e.reason());
        }
    }

    void styleSheetAndFonts() {
        std::set<std::string> shipped;
        std::error_code ec;
        // When the folder cannot be opened, ec is set and the loop body never runs. The style
        // sheet is still checked after that, against an empty set, so every style that names a
        // font is reported too.
        for (const auto& entry : fs::directory_iterator(book_ / kFontFolder, ec)) {
            const auto ext = lower(entry.path().extension().string());
            if (ext != ".otf" && ext != ".ttf") continue;
            const std::string file = std::string(kFontFolder) + "/" + entry.path().filename().string();
            try {
                for (const auto& family : rt::registerFontFile(entry.path().string())) shipped.insert(lower(family));
            } catch (const rt::FontError& e) {
                fail(file, "not a font the reader can use");
            }
        }
        if (ec) fail(kFontFolder, "missing");
        auto bytes = read(kStyleSheet);
        if (!bytes) return;
        try {
            const auto sheet = rt::StyleSheet::parse(std::string(bytes->begin(), bytes->end()), kStyleSheet);
            for (const auto& name : sheet.styleNames()) {
                const auto family = sheet.getStyle(name)->get("font-family");
                // A style without a font-family passes. Case and quotes do not matter: "Lora" in
                // the sheet matches a font file whose family is LORA, since both end up as lora.
                if (family && !shipped.count(lower(unquoted(*family))))
                    fail(kStyleSheet, name + " uses font " + *family + ", which no font in " + kFontFolder + " holds");
            }
        } catch (const rt::StyleSheetError& e) {
            fail(kStyleSheet, e.what());
        }
    }

    // Runs once per book language, so a sentence absent from two languages gives two problems. A
    // text that is there but empty counts as absent. XML that does not parse gives a single
    // problem, as no lookup is possible.
    void languageFile(const std::string& code, const orv::AssetNeeds& needs) {
        const std::string file = "languages/" + code + ".xml";
        auto bytes = read(file);
        if (!bytes) return;
        std::optional<rt::xml::Document> doc;
        try {
            doc = rt::xml::Document::parse(std::string(bytes->begin(), bytes->end()));
        } catch (const rt::xml::ParseError& e) {
            fail(file, std::string("not valid XML: ") + e.what());
            return;
        }
        for (const auto& id : needs.sentences)
            if (orv::findSentence(*doc, id).empty()) fail(file, "no sentence " + id);
        for (const auto& [page, par] : needs.paragraphs)
            if (orv::findParagraph(*doc, page, par).empty()) fail(file, "no paragraph " + par + " of page " + page);
    }

    void pictureFile(const std::string& file) {
        auto bytes = read(file);
        if (!bytes) return;
        try {
            // The decoded image is dropped; only whether decoding throws matters here.
            rt::render::decodeImage(*bytes);
        } catch (const std::exception& e) {
            fail(file, std::string("not a picture: ") + e.what());
        }
    }

    void clipFile(const orv::ClipNeed& clip) {
        // A still picture can stand in for an animation; it has no children to check.
        const bool still = clip.path.size() > 4 && clip.path.compare(clip.path.size() - 4, 4, ".png") == 0;
        if (still) return pictureFile(clip.path);
        // Clip needs are written without the extension, which is why a path ending in .png can be
        // told apart above.
        const std::string file = clip.path + rt::kClipExtension;
        auto bytes = read(file);
        if (!bytes) return;
        rt::ClipLibraryPtr library;
        try {
            library = rt::loadClipLibrary(*bytes, file);
        } catch (const rt::ClipFormatError& e) {
            fail(file, e.what());
            return;
        }
        // The last part of the path: clips/fox gives fox.
        const std::string name = fs::path(clip.path).filename().string();
        // Cuts each problem after its first ": ", since fail() already names the file: "fox: no
        // tail" becomes "no tail". A problem without ": " is kept whole.
        for (const auto& problem : orv::missingInClip(library->document, name, clip.children))
            fail(file, problem.substr(problem.find(": ") == std::string::npos ? 0 : problem.find(": ") + 2));
    }

    // Adds the plan's sounds to the caller's set. If the plan cannot be read or parsed nothing is
    // added, and the sounds the pages declared are still checked.
    void plan(std::set<std::string>& sounds) {
        auto bytes = read(kPlan);
        if (!bytes) return;
        try {
            const auto p = orv::parseSoundtrackPlan(std::string(bytes->begin(), bytes->end()));
            sounds.insert(p.soundsUrl.begin(), p.soundsUrl.end());
        } catch (const orv::SoundtrackPlanError& e) {
            fail(kPlan, e.what());
        }
    }

    void soundFile(const std::string& file) {
        if (!present(file)) return;
        // The duration serves as the test of whether the file can be decoded: zero or less is
        // taken as unplayable.
        if (rt::audio::readDurationMs((book_ / file).string()) <= 0) fail(file, "not a sound the reader can play");
    }

    fs::path book_;
    std::vector<BookProblem> problems_;
};

}  // namespace

std::vector<BookProblem> checkBook(const fs::path& book) {
    const rt::Folders before = rt::folders();
    // Only install changes, so the other folders keep their values during the check. This has to
    // be in place before run(), whose descriptor and settings loads depend on it.
    rt::Folders folders = before;
    folders.install = book;
    rt::setFolders(folders);
    auto problems = Checker(book).run();
    rt::setFolders(before);
    return problems;
}

int runBookCheck(const fs::path& book, std::ostream& out) {
    const auto problems = checkBook(book);
    for (const auto& p : problems) out << p.file << ": " << p.what << "\n";
    if (problems.empty()) {
        out << book.string() << ": the book is whole\n";
        return 0;
    }
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << book.string() << "\n";
    return 1;
}

}  // namespace app
