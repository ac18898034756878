// The demo book's text and its furniture: both language files parse and hold every
// sentence and paragraph the reader shows (and nothing for pages that show none), their
// markup names only the style sheet's styles, the sheet's fonts ship with the book, and
// the descriptor and settings read as the reader expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "orv/ApplicationDescriptor.h"
#include "orv/LanguageFile.h"
#include "orv/Settings.h"
#include "pages/PageCatalogue.h"
#include "runtime/files/Files.h"
#include "runtime/files/Folders.h"
#include "runtime/text/Fonts.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/xml/Xml.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every path in these tests starts at the source tree's own book folder, so they test the files as
// they are kept there and need no copy made first.
const fs::path kBook = fs::path(GW_SOURCE_DIR) / "book";
// Each code is also the base name of its file, as languagePath turns "en" into languages/en.xml. A
// code added here is taken up by every language test below.
const std::vector<std::string> kLanguages = {"en", "es"};

// Sentence ids the reader shows: name screen, messages, map, rating prompt, credits box,
// share box, restart dialog and credits screen.
std::vector<std::string> sentenceIdsInUse() {
    // The runs are closed at both ends and leave gaps: 1009 and 1011 are not asked for, since 1010
    // and 1012 are added one by one. A sentence in the files but not in this list still passes, as
    // long as its id occurs once.
    std::vector<std::string> ids;
    for (int id = 0; id <= 16; ++id) ids.push_back(std::to_string(id));
    for (int id = 100; id <= 105; ++id) ids.push_back(std::to_string(id));
    for (int id = 200; id <= 202; ++id) ids.push_back(std::to_string(id));
    for (int id = 1000; id <= 1008; ++id) ids.push_back(std::to_string(id));
    ids.insert(ids.end(), {"1010", "1012"});
    for (int id = 2000; id <= 2003; ++id) ids.push_back(std::to_string(id));
    for (int id = 4000; id <= 4011; ++id) ids.push_back(std::to_string(id));
    return ids;
}

// Paragraphs that pages write into text fields of their animations, which the
// catalogue's text boxes do not list: the cards, page 91's line and the closing page.
const std::map<std::string, std::vector<std::string>> kAnimationParagraphs = {
    {"53", {"1"}},
    {"73", {"1", "2", "3", "4", "5", "6", "7"}},
    {"91", {"1"}},
    {"104", {"0", "1", "2", "3", "4", "5"}},
};

using ParagraphKeys = std::set<std::pair<std::string, std::string>>;  // (page id, paragraph id)

// Joins three sources: the catalogue's text boxes, the two options of each choice page and
// kAnimationParagraphs. The result is a set, so a paragraph that two boxes show counts once.
ParagraphKeys paragraphsInUse() {
    ParagraphKeys keys;
    for (const auto& row : pages::pageCatalogue()) {
        // The key takes the page id from the box and not from the row, so a box that points at
        // another page's paragraph asks for it under that page.
        for (const auto& box : row.textBoxes) keys.insert({box.pageId, box.paragraphId});
        // A choice page keeps its options as paragraphs 1 (left) and 2 (right) under its own
        // number. They come from this flag, not from the row's text boxes.
        if (row.choiceTexts) {
            keys.insert({std::to_string(row.pageNum), "1"});
            keys.insert({std::to_string(row.pageNum), "2"});
        }
    }
    for (const auto& [page, pars] : kAnimationParagraphs) {
        for (const auto& par : pars) keys.insert({page, par});
    }
    return keys;
}

// Both ids must match: page 53 with paragraph 1 is true, page 53 with paragraph 0 is false. A
// paragraph that gives false is held to the styled <p> rule instead of the plain text rule.
bool isAnimationParagraph(const std::string& page, const std::string& par) {
    auto it = kAnimationParagraphs.find(page);
    return it != kAnimationParagraphs.end() && std::count(it->second.begin(), it->second.end(), par) > 0;
}

std::string languagePath(const std::string& code) { return (kBook / "languages" / (code + ".xml")).string(); }

struct LanguageFile {
    std::string code;
    rt::xml::Document doc;
};

// The files are parsed on the first call and shared by the tests after it. If parsing throws, the
// static stays unset and the next call tries again, so each test that needs the files fails by
// itself.
const std::vector<LanguageFile>& languageFiles() {
    static const std::vector<LanguageFile> files = [] {
        std::vector<LanguageFile> out;
        for (const auto& code : kLanguages) {
            out.push_back({code, rt::xml::Document::parse(rt::readTextFile(languagePath(code)))});
        }
        return out;
    }();
    return files;
}

// Removes each run from a '<' to the next '>', line breaks included. A paragraph made only of tags
// comes out empty, which blank() then catches.
std::string visibleText(const std::string& markup) { return std::regex_replace(markup, std::regex("<[^>]*>"), ""); }

// An empty string counts as blank, because all_of is true for an empty range. The unsigned char
// matters: the bytes of an accented UTF-8 letter may be negative as plain char, and std::isspace
// is undefined for those.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Parsed once and kept for the whole run, so the style pointers that getStyle hands out can be
// used without holding a sheet.
const rt::StyleSheet& bookStyleSheet() {
    static const rt::StyleSheet sheet = rt::StyleSheet::parse(
        rt::readTextFile(kBook / "assets" / "css" / "styles.css"), "assets/css/styles.css");
    return sheet;
}

// Every element of a text's markup must name a style of the sheet: a <p> or <span> by
// its class, any other tag by itself.
void expectStyledMarkup(const std::string& markup, const std::string& where) {
    // Text without a '<' has no element to look up, so plain or empty sentences return here and
    // are never parsed.
    if (markup.find('<') == std::string::npos) return;
    // The lambda lets one variable be set from either branch. ADD_FAILURE records the failure but
    // does not stop, so the catch returns an empty root and the walk below simply finds nothing.
    rt::xml::Document fragment = [&] {
        try {
            // XML allows one root only, while a text may hold several <p> side by side, hence the
            // wrapper. The walk starts at the root's children, so <text> itself is never looked up
            // as a style.
            return rt::xml::Document::parse("<text>" + markup + "</text>");
        } catch (const rt::xml::ParseError& e) {
            ADD_FAILURE() << where << ": markup is not well formed: " << e.what();
            return rt::xml::Document::parse("<text/>");
        }
    }();
    // A stack in place of recursion: each element taken off puts its children on, so a <span>
    // inside a <p> is checked too. The order does not matter, since every element gets the same
    // test.
    std::vector<rt::xml::Element> pending = fragment.root().children();
    while (!pending.empty()) {
        rt::xml::Element e = pending.back();
        pending.pop_back();
        const std::string tag = lower(e.name());
        // For example <P class="x"> looks up ".x" and <b> looks up "b". Tag names are lowered
        // first, but the class is used exactly as written.
        const std::string style = (tag == "p" || tag == "span") ? std::string(".").append(e.attribute("class")) : tag;
        EXPECT_NE(bookStyleSheet().getStyle(style), nullptr) << where << ": <" << e.name() << "> uses style \"" << style
                                                             << "\", which styles.css does not define";
        for (auto& child : e.children()) pending.push_back(child);
    }
}

TEST(BookLanguageFiles, BeginWithByteOrderMarkAndDeclarationAndParse) {
    for (const auto& code : kLanguages) {
        SCOPED_TRACE(code);
        const std::string text = rt::readTextFile(languagePath(code));
        // Searching backwards from position 0 can match only there, so this is a "starts with"
        // test that gives npos otherwise. It reads the raw text, so rt::readTextFile has to leave
        // the byte order mark in place.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
        rt::xml::Document doc = rt::xml::Document::parse(text);
        EXPECT_EQ(doc.root().name(), "book");
        EXPECT_TRUE(doc.root().child("sentences"));
        EXPECT_TRUE(doc.root().child("pages"));
    }
}

TEST(BookLanguageFiles, HoldEverySentenceTheReaderShowsOnceAndNotEmpty) {
    for (const auto& file : languageFiles()) {
        SCOPED_TRACE(file.code);
        std::map<std::string, int> seen;
        // Counts every id in the file, not just those in sentenceIdsInUse, so a doubled id fails
        // even when the reader shows neither copy.
        for (const auto& s : file.doc.root().child("sentences").children("sentence")) ++seen[s.attribute("id")];
        for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << "sentence " << id << " appears " << count << " times";
        for (const auto& id : sentenceIdsInUse()) {
            EXPECT_FALSE(blank(visibleText(orv::findSentence(file.doc, id)))) << "sentence " << id << " is missing or empty";
        }
    }
}

TEST(BookLanguageFiles, HoldExactlyTheParagraphsThePagesShow) {
    const ParagraphKeys expected = paragraphsInUse();
    for (const auto& file : languageFiles()) {
        SCOPED_TRACE(file.code);
        ParagraphKeys present;
        for (const auto& page : file.doc.root().child("pages").children("page")) {
            for (const auto& par : page.children("par")) {
                const auto key = std::make_pair(page.attribute("id"), par.attribute("id"));
                // insert reports false when the key was already there. The set still holds it
                // once, so a duplicate fails here without upsetting the two comparisons below.
                EXPECT_TRUE(present.insert(key).second) << "paragraph " << key.first << "." << key.second << " is there twice";
            }
        }
        // This loop finds paragraphs that are wanted but absent, and the one after it finds those
        // present but not wanted. Together they demand equal sets, while each failure names its
        // own paragraph.
        for (const auto& key : expected) {
            EXPECT_TRUE(present.count(key)) << "paragraph " << key.first << "." << key.second << " is missing";
            EXPECT_FALSE(blank(visibleText(orv::findParagraph(file.doc, key.first, key.second))))
                << "paragraph " << key.first << "." << key.second << " is empty";
        }
        for (const auto& key : present) {
            EXPECT_TRUE(expected.count(key)) << "paragraph " << key.first << "." << key.second
                                             << " belongs to no text box: that page does not show it";
        }
    }
}

TEST(BookLanguageFiles, UseOnlyKnownTokens) {
    const std::regex token("#(username|n|acc)#", std::regex::icase);
    for (const auto& file : languageFiles()) {
        for (const auto& page : file.doc.root().child("pages").children("page")) {
            for (const auto& par : page.children("par")) {
                // Known tokens are cut out in any letter case, and a '#' left over is a failure:
                // "#UserName# #foo#" leaves " #foo#" and fails. The content includes its tags, so
                // a '#' inside an attribute fails as well.
                const std::string rest = std::regex_replace(orv::elementContent(par), token, "");
                EXPECT_EQ(rest.find('#'), std::string::npos)
                    << file.code << " " << page.attribute("id") << "." << par.attribute("id")
                    << ": a '#' that starts no known token: " << rest;
            }
        }
    }
}

TEST(BookLanguageFiles, MarkupNamesOnlyTheStyleSheetsStyles) {
    for (const auto& file : languageFiles()) {
        for (const auto& page : file.doc.root().child("pages").children("page")) {
            for (const auto& par : page.children("par")) {
                const std::string where = file.code + " paragraph " + page.attribute("id") + "." + par.attribute("id");
                const std::string text = orv::elementContent(par);
                if (isAnimationParagraph(page.attribute("id"), par.attribute("id"))) {
                    // Animation text fields carry their own look; tags would show as text.
                    EXPECT_EQ(text.find('<'), std::string::npos) << where << " goes into an animation: plain text only";
                } else {
                    // This is stricter than the style lookup that follows: the text must open with
                    // exactly this lower-case spelling, so leading space or <P class= fails.
                    EXPECT_EQ(text.rfind("<p class=", 0), 0u) << where << " must start with a styled <p>";
                    expectStyledMarkup(text, where);
                }
            }
        }
        // Sentences are checked by id, 15 here and 4000 to 4010 in the loop below. One that starts
        // to carry tags needs its id added, or its styles go untested.
        expectStyledMarkup(orv::findSentence(file.doc, "15"), file.code + " sentence 15");
        for (int id = 4000; id <= 4010; ++id) {
            expectStyledMarkup(orv::findSentence(file.doc, std::to_string(id)), file.code + " sentence " + std::to_string(id));
        }
    }
}

TEST(BookStyleSheet, ParsesCleanlyAndNamesOnlyTheBooksFonts) {
    // The streamed message is evaluated only when the check fails, so front() is called only on a
    // list that has a warning in it.
    EXPECT_TRUE(bookStyleSheet().warnings().empty()) << bookStyleSheet().warnings().front();
    std::set<std::string> shipped;
    for (const auto& entry : fs::directory_iterator(kBook / "assets" / "fonts")) {
        const auto ext = entry.path().extension();
        if (ext != ".otf" && ext != ".ttf") continue;
        // One font file can hold several family names, and all of them count as shipped. They are
        // lowered here and again at the lookup, so case does not matter.
        for (const auto& family : rt::registerFontFile(entry.path().string())) shipped.insert(lower(family));
        EXPECT_NE(rt::readTextFile(kBook / "assets" / "fonts" / "README.md").find(entry.path().filename().string()),
                  std::string::npos)
            << entry.path().filename() << " is not named in the fonts README";
    }
    // This stops the test, because with no families found every style that names a font would fail
    // below and bury the real cause.
    ASSERT_FALSE(shipped.empty());
    for (const auto& name : bookStyleSheet().styleNames()) {
        const rt::TextStyle* style = bookStyleSheet().getStyle(name);
        const auto size = style->get("font-size");
        if (size) {
            // regex_match must cover the whole value: "24" and "24.5" pass, while "24px" and ".5"
            // fail.
            EXPECT_TRUE(std::regex_match(*size, std::regex("[0-9]+(\\.[0-9]+)?"))) << name << ": font-size " << *size;
        }
        const auto family = style->get("font-family");
        if (!family) continue;
        // Takes one quote off each end, so a quoted and a bare name compare alike. A
        // comma-separated list would be looked up as one single name.
        const std::string bare = lower(std::regex_replace(*family, std::regex("^[\"']|[\"']$"), ""));
        EXPECT_TRUE(shipped.count(bare)) << name << " uses font-family " << *family << ", which no font of the book holds";
    }
}

TEST(BookFonts, EachLicenceTheReadmeNamesIsShipped) {
    const std::string readme = rt::readTextFile(kBook / "assets" / "fonts" / "README.md");
    const std::regex licence("LICENSE-[A-Za-z]+\\.txt");
    int named = 0;
    // The iterator keeps referring to both readme and licence, so they must be named variables
    // that outlive the loop.
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), licence); it != std::sregex_iterator(); ++it) {
        ++named;
        EXPECT_TRUE(fs::is_regular_file(kBook / "assets" / "fonts" / it->str())) << it->str();
    }
    // Without this, a README that names no licence would pass, since the loop would never run.
    // Mentions are counted, so a file named twice adds two.
    EXPECT_GE(named, 3);
}

TEST(BookDescriptorAndSettings, ReadAsTheReaderExpects) {
    gwtest::TempDir data;
    // The load() calls below take no path, so the folders have to be set before them.
    rt::setFolders(rt::desktopFolders(kBook, data.path()));
    const auto descriptor = orv::ApplicationDescriptor::load();
    EXPECT_EQ(descriptor.id, "com.gloamwick.demo");
    EXPECT_EQ(descriptor.name, "Gloamwick");
    EXPECT_TRUE(std::regex_match(descriptor.version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << descriptor.version;

    const auto settings = orv::Settings::load();
    std::set<std::string> keys;
    for (const auto& [key, value] : settings.values) keys.insert(key);
    // Whole sets are compared, so a missing key and an extra one both fail; the values are not
    // looked at. The extra parentheses keep the macro from splitting its arguments at the commas
    // in the braces.
    EXPECT_EQ(keys, (std::set<std::string>{"facebookAppId", "appStoreId", "storePageUrl", "trackingUrl", "trackingKey",
                                           "webSiteUrl", "sharePictureUrl"}));
    // The folders are global and point into data, so they are cleared before it ends and later
    // tests do not inherit them. The checks above are all EXPECT, so a failed one still reaches
    // this line.
    rt::setFolders({});
}

TEST(BookSize, WholeBookStaysUnderEightyMegabytes) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kBook)) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    // Megabytes are decimal here: the limit is 80,000,000 bytes, and exactly that many already
    // fails.
    EXPECT_LT(total, 80u * 1000u * 1000u) << "book/ holds " << total << " bytes";
}

}  // namespace
