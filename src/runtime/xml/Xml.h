#pragma once
// A small read-only XML document: elements, attributes, children by name and text.
// Elements are light handles into their document, valid while it lives.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace rt::xml {

// Text that is not well-formed XML: what is wrong and where (line and column from 1,
// byte offset from 0).
class ParseError : public std::runtime_error {
public:
    ParseError(std::string reason, std::size_t line, std::size_t column, std::size_t offset);
    const std::string& reason() const { return reason_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    std::size_t offset() const { return offset_; }

private:
    std::string reason_;
    std::size_t line_, column_, offset_;
};

class Element {
public:
    Element() = default;
    explicit operator bool() const { return node_ != nullptr; }

    std::string name() const;
    bool hasAttribute(std::string_view attr) const;
    std::string attribute(std::string_view attr, std::string_view fallback = {}) const;

    // The first child element of that name (an empty handle when there is none).
    Element child(std::string_view name) const;
    // Child elements, all or only those of that name, in document order.
    std::vector<Element> children(std::string_view name = {}) const;
    // The first child element of that name whose attribute `attr` equals `value`.
    Element childWith(std::string_view name, std::string_view attr, std::string_view value) const;

    bool hasChildElements() const;
    // The element's text and CDATA, joined, with entities resolved.
    std::string text() const;
    // The content as XML text: child elements written out, text escaped, CDATA as is.
    std::string innerXml() const;

private:
    friend class Document;
    explicit Element(pugi::xml_node_struct* n) : node_(n) {}
    pugi::xml_node_struct* node_ = nullptr;
};

class Document {
public:
    // Throws ParseError. A UTF-8 byte-order mark at the start is accepted.
    static Document parse(std::string_view text);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    Element root() const;  // the document element

private:
    Document();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt::xml
