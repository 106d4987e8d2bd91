/*
 * Converts edit-field texts between UTF-8 and settings-file values. EncodeText keeps the plain
 * CP949 form only when converting it back gives the same text. Otherwise it builds the marked form
 * one character at a time, escaping what CP949 cannot hold, control characters and '{'. DecodeText
 * converts the value to UTF-8 first and expands escapes afterwards, so escapes are read in the
 * UTF-8 text.
 */
#include "settings/IniText.h"

#include <cstdio>
#include <optional>

#include "textfile/Cp949.h"
#include "system/Utf8.h"

namespace tessaline::ini {
namespace {

constexpr bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

bool HasControl(std::string_view utf8) {
    // UTF-8 bytes of non-ASCII characters are all 0x80 or above, so testing byte by byte finds
    // only ASCII controls.
    for (char c : utf8)
        if (IsControl(static_cast<unsigned char>(c))) return true;
    return false;
}

// CP949 bytes that read back as exactly this UTF-8 text, or nothing.
std::optional<std::string> ExactCp949(std::string_view utf8) {
    auto bytes = cp949::FromUtf8Exact(utf8);
    // The bytes are kept only when converting them back gives the input byte for byte.
    if (!bytes || cp949::ToUtf8(*bytes) != utf8) return std::nullopt;
    return bytes;
}

std::string Escape(const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Reads "{U+XXXX}" or "{B+XX}" at the start of `s`, appending what it stands for; its length,
// or 0 when `s` starts with no such escape.
std::size_t ReadEscape(std::string_view s, std::string& out) {
    const bool byte = s.starts_with("{B+");
    if (!byte && !s.starts_with("{U+")) return 0;
    const auto close = s.find('}');
    // The text starts with "{U+" or "{B+", so any '}' lies at 3 or later. Without one, digits is 0
    // and nothing is read; "{U+}" gives 0 as well.
    const std::size_t digits = close == std::string_view::npos ? 0 : close - 3;
    // A byte takes up to 2 hex digits and a code point up to 6: "{U+1F600}" has 5 and is read.
    if (digits == 0 || digits > (byte ? 2u : 6u)) return 0;
    unsigned value = 0;
    for (char c : s.substr(3, digits)) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            return 0;
        value = value * 16 + digit;
    }
    if (byte) {
        out += static_cast<char>(value);
    } else {
        // Values beyond Unicode and surrogate code points are no escape and stay as literal text.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        utf8::Append(value, out);
    }
    return close + 1;
}

} // namespace

std::string EncodeText(std::string_view utf8) {
    // A text that itself starts with the mark is always stored marked, its '{' escaped, so it is
    // never taken for a marked value.
    if (!utf8.starts_with(kEscapedMark) && !HasControl(utf8))
        if (auto bytes = ExactCp949(utf8)) return *bytes;

    std::string marked(kEscapedMark);
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::Step c = utf8::Decode(utf8, i);
        const std::string_view piece = utf8.substr(i, c.Length);
        i += c.Length;
        if (!c.CodePoint) {
            // Each byte of an invalid UTF-8 sequence is escaped alone; a stray 0xFF becomes
            // "{B+FF}".
            for (const char byte : piece) marked += Escape("{B+%02X}", static_cast<unsigned char>(byte));
        } else if (IsControl(*c.CodePoint) || *c.CodePoint == '{' || !ExactCp949(piece)) {
            // '{' is escaped even though CP949 holds it, so every '{' left in the marked text
            // begins an escape.
            marked += Escape("{U+%04X}", static_cast<unsigned>(*c.CodePoint));
        } else {
            marked += piece;
        }
    }
    // Every character left unescaped was checked above, so this conversion is exact.
    return cp949::FromUtf8(marked);
}

std::string DecodeText(std::string_view value) {
    // Without the mark, the value is plain CP949 even if it holds something that looks like an
    // escape.
    if (!value.starts_with(kEscapedMark)) return cp949::ToUtf8(value);
    const std::string marked = cp949::ToUtf8(value.substr(kEscapedMark.size()));
    std::string text;
    for (std::size_t i = 0; i < marked.size();) {
        // A position that starts no escape is copied one byte at a time, so a malformed "{U+zz}"
        // stays as written.
        if (const std::size_t length = ReadEscape(std::string_view(marked).substr(i), text)) {
            i += length;
        } else {
            text += marked[i++];
        }
    }
    return text;
}

} // namespace tessaline::ini
