#include "settings/IniText.h"

#include <cstdio>
#include <optional>

#include "platform/Cp949.h"

namespace tessaline::ini {
namespace {

// One UTF-8 character: its code point, or nothing for a byte that starts no well-formed
// sequence. `length` is how many bytes it takes (1 for such a byte).
struct Utf8Char {
    std::optional<char32_t> CodePoint;
    std::size_t Length;
};

Utf8Char NextUtf8Char(std::string_view s) {
    const auto first = static_cast<unsigned char>(s[0]);
    if (first < 0x80) return {first, 1};
    std::size_t length;
    char32_t cp;
    char32_t minimum;
    if (first >= 0xC2 && first <= 0xDF) length = 2, cp = first & 0x1F, minimum = 0x80;
    else if (first >= 0xE0 && first <= 0xEF) length = 3, cp = first & 0x0F, minimum = 0x800;
    else if (first >= 0xF0 && first <= 0xF4) length = 4, cp = first & 0x07, minimum = 0x10000;
    else return {std::nullopt, 1};
    if (s.size() < length) return {std::nullopt, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[k]);
        if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
        cp = cp << 6 | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {std::nullopt, 1};
    return {cp, length};
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

bool HasControl(std::string_view utf8) {
    for (char c : utf8)
        if (IsControl(static_cast<unsigned char>(c))) return true;
    return false;
}

// CP949 bytes that read back as exactly this UTF-8 text, or nothing.
std::optional<std::string> ExactCp949(std::string_view utf8) {
    auto bytes = cp949::FromUtf8Exact(utf8);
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
    const std::size_t digits = close == std::string_view::npos ? 0 : close - 3;
    if (digits == 0 || digits > (byte ? 2u : 6u)) return 0;
    unsigned value = 0;
    for (char c : s.substr(3, digits)) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else return 0;
        value = value * 16 + digit;
    }
    if (byte) {
        out += static_cast<char>(value);
    } else {
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        AppendUtf8(value, out);
    }
    return close + 1;
}

} // namespace

std::string EncodeText(std::string_view utf8) {
    if (!utf8.starts_with(kEscapedMark) && !HasControl(utf8))
        if (auto bytes = ExactCp949(utf8)) return *bytes;

    std::string marked(kEscapedMark);
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = NextUtf8Char(utf8.substr(i));
        const std::string_view piece = utf8.substr(i, c.Length);
        i += c.Length;
        if (!c.CodePoint) {
            marked += Escape("{B+%02X}", static_cast<unsigned char>(piece[0]));
        } else if (IsControl(*c.CodePoint) || *c.CodePoint == '{' || !ExactCp949(piece)) {
            marked += Escape("{U+%04X}", static_cast<unsigned>(*c.CodePoint));
        } else {
            marked += piece;
        }
    }
    // Every character left unescaped was checked above, so this conversion is exact.
    return cp949::FromUtf8(marked);
}

std::string DecodeText(std::string_view value) {
    if (!value.starts_with(kEscapedMark)) return cp949::ToUtf8(value);
    const std::string marked = cp949::ToUtf8(value.substr(kEscapedMark.size()));
    std::string text;
    for (std::size_t i = 0; i < marked.size();) {
        if (const std::size_t length = ReadEscape(std::string_view(marked).substr(i), text)) {
            i += length;
        } else {
            text += marked[i++];
        }
    }
    return text;
}

} // namespace tessaline::ini
