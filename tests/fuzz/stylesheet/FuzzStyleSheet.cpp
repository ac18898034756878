// Any bytes as a style sheet: either a StyleSheetError or a sheet whose every
// style can be looked up by its name and applied to a format.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view css(reinterpret_cast<const char*>(data), size);
    try {
        rt::StyleSheet sheet = rt::StyleSheet::parse(css, "fuzz.css");
        for (const auto& name : sheet.styleNames()) {
            const rt::TextStyle* style = sheet.getStyle(name);
            if (!style) std::abort();
            rt::TextFormat format;
            std::vector<std::string> problems;
            rt::applyStyle(format, *style, &problems);
            rt::displayOf(*style, rt::TextDisplay::Inline);
            if (!(format.size > 0)) std::abort();
        }
    } catch (const rt::StyleSheetError& e) {
        if (e.line() == 0 || e.column() == 0) std::abort();
    }
    return 0;
}
