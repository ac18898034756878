/*
 * Wraps pugixml so that its types stay out of the header. Document::parse() builds the tree or
 * throws ParseError with a position; root() then gives an Element, a bare node pointer from which
 * the lookups walk. Lookups on an empty handle find nothing and return empty results, so calls can
 * be chained without a check at each step.
 */
#include "runtime/xml/Xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace rt::xml {

namespace {

pugi::xml_node node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

bool sameName(const char* a, std::string_view b) { return std::string_view(a) == b; }

}  // namespace

// The base class is built first, so the message copies reason before it is moved into reason_.
ParseError::ParseError(std::string reason, std::size_t line, std::size_t column, std::size_t offset)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + " (offset " +
                         std::to_string(offset) + "): " + reason),
      reason_(std::move(reason)),
      line_(line),
      column_(column),
      offset_(offset) {}

std::string Element::name() const { return node(node_).name(); }

bool Element::hasAttribute(std::string_view attr) const {
    for (pugi::xml_attribute a : node(node_).attributes())
        if (sameName(a.name(), attr)) return true;
    return false;
}

// The fallback serves only a missing attribute; one that is present but empty returns an empty
// string.
std::string Element::attribute(std::string_view attr, std::string_view fallback) const {
    for (pugi::xml_attribute a : node(node_).attributes())
        if (sameName(a.name(), attr)) return a.value();
    return std::string(fallback);
}

Element Element::child(std::string_view name) const {
    for (pugi::xml_node c : node(node_).children())
        if (c.type() == pugi::node_element && sameName(c.name(), name)) return Element(c.internal_object());
    return {};
}

std::vector<Element> Element::children(std::string_view name) const {
    std::vector<Element> out;
    for (pugi::xml_node c : node(node_).children())
        if (c.type() == pugi::node_element && (name.empty() || sameName(c.name(), name)))
            out.push_back(Element(c.internal_object()));
    return out;
}

Element Element::childWith(std::string_view name, std::string_view attr, std::string_view value) const {
    // hasAttribute() is tested too, because a missing attribute reads as empty and would otherwise
    // match an empty value.
    for (Element e : children(name))
        if (e.hasAttribute(attr) && e.attribute(attr) == value) return e;
    return {};
}

bool Element::hasChildElements() const {
    for (pugi::xml_node c : node(node_).children())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// Only direct children count: text inside a nested element is left out.
std::string Element::text() const {
    std::string out;
    for (pugi::xml_node c : node(node_).children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

std::string Element::innerXml() const {
    std::ostringstream out;
    for (pugi::xml_node c : node(node_).children()) {
        if (c.type() == pugi::node_cdata) out << c.value();
        else c.print(out, "", pugi::format_raw);
    }
    return out.str();
}

struct Document::Impl {
    pugi::xml_document doc;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
// Moving hands over the heap-held Impl, so the tree stays put and existing Elements remain valid.
// These members are defaulted here because Impl is incomplete in the header.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::parse(std::string_view text) {
    Document d;
    // load_buffer() parses a copy, so text need not outlive the call.
    pugi::xml_parse_result r =
        d.impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0));
        offset = std::min(offset, text.size());
        std::string_view before = text.substr(0, offset);
        std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
        std::size_t lastNl = before.rfind('\n');
        std::size_t column = offset - (lastNl == std::string_view::npos ? 0 : lastNl + 1) + 1;
        throw ParseError(r.description(), line, column, offset);
    }
    if (!d.impl_->doc.document_element()) throw ParseError("no root element", 1, 1, 0);
    return d;
}

Element Document::root() const { return Element(impl_->doc.document_element().internal_object()); }

}  // namespace rt::xml
