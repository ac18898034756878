// `gloamwick check` on copies of the demo book with one thing taken away: each shows up
// as a problem naming its file and what is wrong, beside whatever the copy lacked before.
#include "app/BookCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "pages/IllustratedPageTable.h"
#include "runtime/clip/format/ClipBinary.h"
#include "runtime/files/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each problem becomes one "file: what" line, the form that the expected strings below must match.
// A set makes the order irrelevant and folds equal lines into one.
std::set<std::string> problemsIn(const fs::path& book) {
    std::set<std::string> out;
    for (const auto& p : app::checkBook(book)) out.insert(p.file + ": " + p.what);
    return out;
}

// Each instance copies the whole book into a folder of its own, so a case can delete or rewrite
// files without touching the source tree or another case.
struct BookCopy {
    gwtest::TempDir dir;
    BookCopy() { fs::copy(GW_SOURCE_DIR "/book", dir.path(), fs::copy_options::recursive); }
    fs::path operator/(const fs::path& p) const { return dir / p; }
};

std::string readText(const fs::path& p) { return rt::readTextFile(p); }
void writeText(const fs::path& p, const std::string& s) { rt::writeFile(p, rt::Bytes(s.begin(), s.end())); }

// The clip of page 8 rewritten by `change`, and the child it declares with its frames.
void rewriteClip(const BookCopy& book, const std::function<void(rt::ClipDocument&, const std::string& child)>& change) {
    // Needs page 8 to be in the illustrated table with assets and at least one child. Only the
    // first child's path is handed to change, and the result overwrites the clip in the copy.
    const auto& assets = *pages::illustratedEntry(8)->assets;
    const fs::path file = book / (assets.animationPath() + rt::kClipExtension);
    rt::ClipDocument doc = rt::readClip(rt::readFile(file));
    change(doc, assets.children.front().path);
    rt::writeFile(file, rt::writeClip(doc));
}

// Searches the timeline symbols in order and returns the first track of that name, or null. The
// pointer leads into doc, so it lasts only while the symbol and track lists keep their size. The
// cases below count on finding page 8's child.
rt::Track* trackNamed(rt::ClipDocument& doc, const std::string& name) {
    for (auto& symbol : doc.symbols)
        if (auto* t = std::get_if<rt::TimelineSymbol>(&symbol.body))
            for (auto& track : t->tracks)
                if (track.name == name) return &track;
    return nullptr;
}

TEST(BookCheck, NamesEachThingACopyOfTheBookLacks) {
    // What the untouched book already reports is the baseline, so the cases do not depend on the
    // book being complete. The inner scope ends that copy before the others are made.
    const std::set<std::string> before = [] {
        BookCopy whole;
        return problemsIn(whole.dir.path());
    }();
    const auto& page8 = *pages::illustratedEntry(8)->assets;
    // The last case cuts the child to 1 frame. A child that needs only 1 would still be long
    // enough, and there would be no problem to report.
    ASSERT_GT(page8.children.front().minFrames, 1) << "the case below shortens a child that needs frames";
    const std::string clipFile = page8.animationPath() + rt::kClipExtension;
    const std::string child = page8.children.front().path;

    struct Case {
        const char* what;
        std::function<void(const BookCopy&)> damage;
        std::string expected;  // a problem line that must appear
    };
    const std::vector<Case> cases = {
        {"a paragraph",
         [](const BookCopy& b) {
             const auto file = b / "languages/en.xml";
             // $1 puts the page's opening tag back, and the lazy match ends at the first </par>,
             // so just paragraph 0 goes. It must be the page's first element. [\s\S] is used
             // because a dot does not match line breaks.
             writeText(file, std::regex_replace(readText(file), std::regex(R"((<page id="5">\s*)<par id="0">[\s\S]*?</par>)"), "$1"));
         },
         "languages/en.xml: no paragraph 0 of page 5"},
        {"a sound", [](const BookCopy& b) { fs::remove(b / "assets/sounds/M_flip1.mp3"); },
         "assets/sounds/M_flip1.mp3: missing"},
        {"a clip child",
         [](const BookCopy& b) {
             // Renaming leaves the clip readable and its frames intact; the child just can no
             // longer be found under its name.
             rewriteClip(b, [](rt::ClipDocument& doc, const std::string& name) { trackNamed(doc, name)->name = "gone"; });
         },
         clipFile + ": no child \"" + child + "\""},
        {"frames of a clip",
         [](const BookCopy& b) {
             rewriteClip(b, [](rt::ClipDocument& doc, const std::string& name) {
                 // A track holds the index of the symbol it shows, so the length to cut is that of
                 // the symbol behind the child. at() and std::get throw if the index or the kind
                 // of symbol is wrong.
                 auto& body = doc.symbols.at(static_cast<std::size_t>(trackNamed(doc, name)->symbol)).body;
                 auto& timeline = std::get<rt::TimelineSymbol>(body);
                 timeline.frames = 1;
                 // Labels, stops and sounds may sit on frames that are now gone, so they are
                 // emptied. Each track is then cut to frame 1 with a single key there, which
                 // leaves the frame count as the one thing to report.
                 timeline.labels.clear();
                 timeline.stops.clear();
                 timeline.sounds.clear();
                 for (auto& track : timeline.tracks) {
                     track.from = track.to = 1;
                     track.keys.resize(1);
                     track.keys.front().frame = 1;
                 }
             });
         },
         clipFile + ": \"" + child + "\" has 1 frames, needs " + std::to_string(page8.children.front().minFrames)},
    };
    for (const Case& c : cases) {
        BookCopy copy;
        c.damage(copy);
        const auto after = problemsIn(copy.dir.path());
        EXPECT_TRUE(after.count(c.expected)) << "without " << c.what << ", expected \"" << c.expected << "\" among:\n"
                                             << [&] {
                                                    std::string all;
                                                    for (const auto& p : after) all += "  " + p + "\n";
                                                    return all;
                                                }();
        for (const auto& p : before) EXPECT_TRUE(after.count(p)) << c.what << ": " << p << " went away";
        // With the loop above, this requires the old lines plus exactly one: a baseline of 3 must
        // become 4. Damage that sets off a second report fails here.
        EXPECT_EQ(after.size(), before.size() + 1) << c.what << ": one new problem, no more";
    }
}

TEST(BookCheck, ExitStatusSaysWhetherTheBookIsWhole) {
    gwtest::TempDir empty;
    std::ostringstream out;
    // An empty folder is the plainest broken book: the status must be 1, and the report written to
    // out must name the missing files.
    EXPECT_EQ(app::runBookCheck(empty.path(), out), 1);
    EXPECT_NE(out.str().find("languages/en.xml: missing"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("application.xml"), std::string::npos) << out.str();
}

}  // namespace
