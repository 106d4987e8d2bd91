#pragma once
// Writes an XML document into a string: elements, attributes and text, with every text and
// attribute value escaped, and characters XML does not allow (control characters, lone
// surrogates, U+FFFE/U+FFFF, bytes that are no UTF-8) left out, so that no input makes the
// document ill-formed.

#include <string>
#include <string_view>
#include <vector>

namespace tessaline::books {

class XmlWriter {
public:
    // Starts the document with its XML declaration.
    XmlWriter();

    // A declaration line right after the XML declaration, such as "<!DOCTYPE html>".
    void Raw(std::string_view markup);

    void Open(std::string_view name);
    // An attribute of the element just opened; only before its content.
    void Attribute(std::string_view name, std::string_view value);
    void Text(std::string_view utf8);
    void Close();
    // An element holding only text (`text` may be empty).
    void Element(std::string_view name, std::string_view text);
    // A line break between elements, which keeps the document readable.
    void Newline();
    // Closes every element still open, each end tag after the first on a line of its own.
    void CloseAll();

    // The document; every element must be closed.
    std::string Finish();

private:
    void EndStartTag();
    void Escaped(std::string_view text, bool attribute);

    std::string out_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
};

// `utf8` with the characters XML does not allow left out.
std::string XmlSafe(std::string_view utf8);

// Begins an XHTML document of a book: its doctype, the html element with the namespaces and the
// language, and a head with `title` and the style sheet `css`. The body is the caller's.
void OpenXhtml(XmlWriter& xml, std::string_view title, std::string_view css);

} // namespace tessaline::books
