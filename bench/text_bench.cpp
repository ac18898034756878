// Text of a story page: what building a page costs for its paragraph (markup, layout
// and drawing at full screen size), and what an unchanged text box costs per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "orv/Style.h"
#include "runtime/files/Files.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/Fonts.h"
#include "runtime/text/Markup.h"
#include "runtime/text/StyledText.h"

namespace {

// Found from this source file's own path: two parents up from bench/text_bench.cpp, then into
// book. The pictures and fonts are read at run time, so the source tree must still be where it was
// compiled.
const std::filesystem::path kBook = std::filesystem::path(__FILE__).parent_path().parent_path() / "book";

const std::string kParagraph =
    "<p class=\"body\">The house at the end of Gloam Lane had been empty for eleven winters when the letter "
    "came for <ORV2_BOLD>you</ORV2_BOLD>. It was written in a hand that leaned like a tired man, and it "
    "asked you to come before the first frost, to bring a lamp, and to tell no one where you were going. "
    "You read it twice by the window, then a third time by the fire, and each time the last line said "
    "something a little different.</p><p class=\"body\">The train left at dusk. The carriage was empty "
    "but for a woman in grey who never turned a page of her book, and when you looked again she was "
    "gone, and the book lay open on her seat at a page you had just read in your own letter.</p>";

// The lambda runs once, on the first call; later calls return the same shared sheet. That keeps
// the fonts from being registered again and adjustSize from being applied to an already adjusted
// sheet.
std::shared_ptr<rt::StyleSheet> bookSheet() {
    static std::shared_ptr<rt::StyleSheet> sheet = [] {
        for (const auto& entry : std::filesystem::directory_iterator(kBook / "assets/fonts"))
            if (entry.path().extension() == ".otf" || entry.path().extension() == ".ttf")
                rt::registerFontFile(entry.path().string());
        auto s = std::make_shared<rt::StyleSheet>(rt::StyleSheet::parse(rt::readTextFile(kBook / "assets/css/styles.css")));
        // Changes the sheet in place. The last argument is 1280, the 1920 screen height divided by
        // 1.5.
        orv::Style::adjustSize(*s, 10, 1920 / 1.5);
        return s;
    }();
    return sheet;
}

// Times parsing and styling only, with no layout or drawing. The sheet is fetched before the loop
// so that reading fonts and CSS stays out of the figure.
void BM_StyleParagraphMarkup(benchmark::State& state) {
    auto sheet = bookSheet();
    for (auto _ : state) {
        auto text = rt::styleMarkup(rt::parseMarkup(kParagraph), sheet.get(), rt::TextFormat{});
        benchmark::DoNotOptimize(text.paragraphs.data());
    }
}
BENCHMARK(BM_StyleParagraphMarkup);

// A text page's box on a 1080 x 1920 screen, in the squeezed book area.
std::shared_ptr<rt::TextField> pageBox(const std::shared_ptr<rt::Sprite>& book) {
    // The box is built for the book's current horizontal scale, so callers set scaleX on the book
    // before they call this.
    auto field = orv::Style::getTextFieldFormated(kParagraph, 7, 4, 88, 96, 1080, 1920, bookSheet(), book->scaleX());
    book->addChild(field);
    return field;
}

void BM_BuildPageTextBox(benchmark::State& state) {
    auto book = std::make_shared<rt::Sprite>();
    // Comes to about 1.0016. The .0 matters: in integers 1920 / 1080 would be 1 and the scale
    // would drop to about 0.56.
    book->setScaleX(1920.0 / 1080 / 1.775);
    for (auto _ : state) {
        auto field = pageBox(book);
        // No stage is rendered here, so the drawing is asked for directly before the bitmap is
        // read.
        field->prepareForDrawing();
        benchmark::DoNotOptimize(field->bitmapData().get());
        // Without this the book would gain one more child per iteration and keep every field
        // alive. The removal is part of the measured time.
        field->removeFromParent();
    }
}
BENCHMARK(BM_BuildPageTextBox)->Unit(benchmark::kMillisecond);

void BM_UnchangedTextBoxPerFrame(benchmark::State& state) {
    auto book = std::make_shared<rt::Sprite>();
    book->setScaleX(1920.0 / 1080 / 1.775);
    auto field = pageBox(book);
    // The first preparation happens outside the loop, so the timed calls meet a field that nothing
    // has changed since.
    field->prepareForDrawing();
    for (auto _ : state) {
        field->prepareForDrawing();
        benchmark::DoNotOptimize(field->bitmapData().get());
    }
}
BENCHMARK(BM_UnchangedTextBoxPerFrame);

}  // namespace
BENCHMARK_MAIN();
