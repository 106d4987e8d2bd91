#include "books/XmlWriter.h"

#include <cstdint>
#include <stdexcept>

namespace tessaline::books {
namespace {

// The length of the well-formed UTF-8 character at `at`, or 0; `character` gets its code.
std::size_t NextCharacter(std::string_view s, std::size_t at, char32_t& character) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    std::size_t length;
    char32_t code, least;
    if (lead < 0x80) return character = lead, 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, least = 0x10000;
    else return 0;
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (b(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    character = code;
    return length;
}

bool AllowedInXml(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    // C1 controls are allowed by XML 1.0 but discouraged, and no reader shows them.
    if (c >= 0x7F && c <= 0x9F) return false;
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

XmlWriter::XmlWriter() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

void XmlWriter::Raw(std::string_view markup) {
    EndStartTag();
    out_ += markup;
    out_ += '\n';
}

void XmlWriter::EndStartTag() {
    if (startTagOpen_) out_ += '>';
    startTagOpen_ = false;
}

void XmlWriter::Open(std::string_view name) {
    EndStartTag();
    out_ += '<';
    out_ += name;
    open_.emplace_back(name);
    startTagOpen_ = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
    if (!startTagOpen_) throw std::logic_error("XML attribute outside a start tag");
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    Escaped(value, true);
    out_ += '"';
}

void XmlWriter::Text(std::string_view utf8) {
    EndStartTag();
    Escaped(utf8, false);
}

void XmlWriter::Close() {
    if (open_.empty()) throw std::logic_error("XML element closed twice");
    if (startTagOpen_) {
        out_ += "/>";
        startTagOpen_ = false;
    } else {
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    open_.pop_back();
}

void XmlWriter::Element(std::string_view name, std::string_view text) {
    Open(name);
    if (!text.empty()) Text(text);
    Close();
}

void XmlWriter::Newline() {
    EndStartTag();
    out_ += '\n';
}

std::string XmlWriter::Finish() {
    if (!open_.empty()) throw std::logic_error("XML element left open");
    out_ += '\n';
    return std::move(out_);
}

void XmlWriter::Escaped(std::string_view utf8, bool attribute) {
    // Runs of characters that need nothing are appended whole.
    std::size_t run = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[at]);
        if (b >= 0x20 && b < 0x7F && b != '&' && b != '<' && b != '>' && b != '"') {
            ++at;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = NextCharacter(utf8, at, c);
        if (b >= 0x80 && length != 0 && AllowedInXml(c)) {
            at += length;
            continue;
        }
        out_.append(utf8.substr(run, at - run));
        switch (length == 0 ? 0 : c) {
        case 0: break; // no UTF-8
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '"': out_ += attribute ? "&quot;" : "\""; break;
        // Line breaks and tabs in an attribute would be read back as spaces.
        case '\n': out_ += attribute ? "&#10;" : "\n"; break;
        case '\r': out_ += "&#13;"; break;
        case '\t': out_ += attribute ? "&#9;" : "\t"; break;
        default: break; // not allowed in XML
        }
        at += length == 0 ? 1 : length;
        run = at;
    }
    out_.append(utf8.substr(run));
}

std::string XmlSafe(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = NextCharacter(utf8, at, c);
        if (length == 0) {
            ++at;
            continue;
        }
        if (AllowedInXml(c)) out.append(utf8.substr(at, length));
        at += length;
    }
    return out;
}

} // namespace tessaline::books
