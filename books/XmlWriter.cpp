/*
 * Builds XML by appending to `out_` as calls come. Open writes "<name" and leaves the start tag
 * open for Attribute. The next call that adds content (Raw, Open, Text, Newline) ends the tag with
 * '>'. Close writes "/>" where nothing followed, else an end tag named from the `open_` stack.
 * Every text and attribute value passes through Escaped, which copies runs of harmless bytes whole
 * and escapes or drops the rest. XmlSafe filters without escaping, and OpenXhtml writes a book
 * page's head and leaves html open.
 */
#include "books/XmlWriter.h"

#include <array>
#include <stdexcept>

#include "system/Utf8.h"

namespace tessaline::books {
namespace {

// Below 0x20 only tab, line feed and carriage return pass.
bool AllowedInXml(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    // C1 controls are allowed by XML 1.0 but discouraged, and no reader shows them.
    if (c >= 0x7F && c <= 0x9F) return false;
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

// The declaration is the first text in `out_`, so a Raw call made before anything else lands right
// after it.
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
    // After Text, Close or any content, no start tag is open and an attribute has nowhere to go.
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
    // An element with nothing in it is written self-closed: Element("p", "") gives "<p/>".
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

// Newlines fall between end tags, not after the last one; Finish adds the final newline.
void XmlWriter::CloseAll() {
    while (!open_.empty()) {
        Close();
        if (!open_.empty()) Newline();
    }
}

std::string XmlWriter::Finish() {
    if (!open_.empty()) throw std::logic_error("XML element left open");
    out_ += '\n';
    // `out_` is moved from, so what the writer holds afterwards is unspecified.
    return std::move(out_);
}

namespace {

// The ASCII bytes that stand for themselves in text and attributes alike.
constexpr std::array<bool, 256> kPlainBytes = [] {
    // Printable ASCII except & < > " is plain. The apostrophe stays plain because attribute values
    // are quoted with ". Controls and every byte from 0x80 on take the slower paths.
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) plain[b] = b != '&' && b != '<' && b != '>' && b != '"';
    return plain;
}();

// The length of the well-formed character at `at` that XML allows, for the usual two- and
// three-byte ones (Hangul, punctuation), else 0.
std::size_t UsualCharacterAt(std::string_view text, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t left = text.size() - at;
    // Only lead bytes from E1 on take this path; E0 sequences go to the full decode. A 0 from
    // ThreeByteAt counts as no usual character.
    if (left >= 3 && p[0] >= 0xE1) {
        const char32_t c = utf8::ThreeByteAt(p);
        return c != 0 && c != 0xFFFE && c != 0xFFFF ? 3 : 0;
    }
    // Two bytes from U+00A0 on: the C1 controls (C2 80 to C2 9F) are left out.
    if (left >= 2 && p[0] >= 0xC2 && p[0] <= 0xDF && (p[1] & 0xC0) == 0x80 && (p[0] > 0xC2 || p[1] >= 0xA0)) return 2;
    return 0;
}

} // namespace

// `run` marks where the bytes not yet copied begin. The fast paths only advance `at`. A byte
// needing handling flushes the run, writes its replacement (or nothing) and moves `run` past it.
void XmlWriter::Escaped(std::string_view text, bool attribute) {
    // Runs of characters that need nothing are appended whole.
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (kPlainBytes[b]) {
            ++at;
            continue;
        }
        if (const std::size_t usual = b >= 0x80 ? UsualCharacterAt(text, at) : 0) {
            at += usual;
            continue;
        }
        const utf8::Step step = utf8::Decode(text, at);
        // ASCII reaching this point is a special or a control, which must reach the switch even
        // where XML allows it: '&' is allowed but must be escaped.
        if (b >= 0x80 && step.CodePoint && AllowedInXml(*step.CodePoint)) {
            at += step.Length;
            continue;
        }
        out_.append(text.substr(run, at - run));
        // Bytes that decode to nothing, and a NUL byte, map to 0 and are dropped; the decoded
        // Length still moves past them.
        switch (step.CodePoint.value_or(0)) {
        case 0: break; // no UTF-8
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '"': out_ += attribute ? "&quot;" : "\""; break;
        // Line breaks and tabs in an attribute would be read back as spaces.
        case '\n': out_ += attribute ? "&#10;" : "\n"; break;
        // A literal carriage return would be turned into a line feed by XML line-end handling, so
        // it is always written as a reference.
        case '\r': out_ += "&#13;"; break;
        case '\t': out_ += attribute ? "&#9;" : "\t"; break;
        // Other controls, C1 controls and U+FFFE/U+FFFF land here and are left out.
        default: break; // not allowed in XML
        }
        at += step.Length;
        run = at;
    }
    // Flushes the last run of bytes that needed nothing.
    out_.append(text.substr(run));
}

std::string XmlSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Step step = utf8::Decode(text, at);
        // Each allowed character's bytes are kept as they are, so '&' stays unescaped; bad
        // sequences and disallowed code points vanish.
        if (step.CodePoint && AllowedInXml(*step.CodePoint)) out.append(text.substr(at, step.Length));
        at += step.Length;
    }
    return out;
}

void OpenXhtml(XmlWriter& xml, std::string_view title, std::string_view css) {
    xml.Raw("<!DOCTYPE html>");
    xml.Open("html");
    xml.Attribute("xmlns", "http://www.w3.org/1999/xhtml");
    xml.Attribute("xmlns:epub", "http://www.idpf.org/2007/ops");
    xml.Attribute("xml:lang", "ko");
    xml.Attribute("lang", "ko");
    xml.Newline();
    xml.Open("head");
    xml.Newline();
    xml.Element("title", title);
    xml.Newline();
    xml.Open("link");
    xml.Attribute("rel", "stylesheet");
    xml.Attribute("type", "text/css");
    xml.Attribute("href", css);
    // No content follows, so this writes "<link …/>".
    xml.Close();
    xml.Newline();
    // Closes head; html stays open for the caller's body.
    xml.Close();
    xml.Newline();
}

} // namespace tessaline::books
