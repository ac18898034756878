// A language file from outside: parsing it and asking it for text must never crash,
// whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orv/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto doc = rt::xml::Document::parse(text);
        for (const char* id : {"0", "15", "1001", ""}) orv::findSentence(doc, id);
        std::string par = orv::findParagraph(doc, "12", "0");
        orv::replaceTokens(par, "<b>#n#</b>");
        for (const auto& page : doc.root().child("pages").children("page"))
            for (const auto& p : page.children("par")) orv::replaceTokens(orv::elementContent(p), "Ann");
    } catch (const rt::xml::ParseError&) {
    }
    return 0;
}
