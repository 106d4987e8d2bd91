/*
 * Decodes UTF-8 one step at a time, refusing overlong forms, surrogates and code points past
 * U+10FFFF. On those steps it builds an escaping of any bytes into valid UTF-8, which
 * UnescapedBytes reverses. EscapedBytes writes as head plus two hex digits each byte of a
 * malformed step, of a control character, of a literal escape or of a piece the caller's predicate
 * names. CodePoints puts U+FFFD for each malformed step.
 */
#include "system/Utf8.h"

namespace tessaline::utf8 {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Whether `head` and two hexadecimal digits start at `at`.
bool EscapeAt(std::string_view text, std::size_t at, std::string_view head) {
    const std::size_t digits = at + head.size();
    // substr clamps at the end and digits + 1 < size makes sure both digits exist, so a cut-off
    // tail such as "\x4" never matches.
    return text.substr(at, head.size()) == head && digits + 1 < text.size() && HexValue(text[digits]) >= 0 &&
           HexValue(text[digits + 1]) >= 0;
}

void AppendEscaped(unsigned char byte, std::string_view head, std::string& out) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += head;
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

} // namespace

Step Decode(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) return {first, 1};

    std::size_t need;
    char32_t cp;
    unsigned char lowest = 0x80, highest = 0xBF; // allowed range of the second byte
    // C0 and C1 could only start overlong two-byte forms, so valid two-byte leads begin at C2.
    if (first >= 0xC2 && first <= 0xDF) {
        need = 1, cp = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        need = 2, cp = first & 0x0F;
        if (first == 0xE0) lowest = 0xA0; // overlong
        if (first == 0xED) highest = 0x9F; // surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
        need = 3, cp = first & 0x07;
        if (first == 0xF0) lowest = 0x90; // overlong
        if (first == 0xF4) highest = 0x8F; // beyond U+10FFFF
    } else {
        // C0, C1, F5 to FF and stray continuation bytes take one malformed byte each.
        return {std::nullopt, 1};
    }

    for (std::size_t k = 1; k <= need; ++k) {
        // A sequence cut off by the end takes only the bytes seen: "E4 B8" at the end gives
        // nothing with Length 2.
        if (at + k >= text.size()) return {std::nullopt, k};
        const auto next = static_cast<unsigned char>(text[at + k]);
        // The offending byte is not counted, so it starts the next step instead of being
        // swallowed.
        if (next < (k == 1 ? lowest : 0x80) || next > (k == 1 ? highest : 0xBF)) return {std::nullopt, k};
        cp = cp << 6 | (next & 0x3F);
    }
    return {cp, need + 1};
}

} // namespace tessaline::utf8

namespace tessaline::utf8 {

std::string EscapedBytes(std::string_view bytes, std::string_view head, EscapeAlso also) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Step step = Decode(bytes, i);
        const bool control = step.CodePoint && (*step.CodePoint < 0x20 || *step.CodePoint == 0x7F);
        // A literal escape is escaped through its first byte: "\x41" becomes "\x5Cx41", which
        // UnescapedBytes turns back into "\x41".
        if (!step.CodePoint || control || EscapeAt(bytes, i, head) || (also && also(bytes, i))) {
            for (std::size_t k = 0; k < step.Length; ++k)
                AppendEscaped(static_cast<unsigned char>(bytes[i + k]), head, out);
        } else {
            out.append(bytes.substr(i, step.Length));
        }
        i += step.Length;
    }
    return out;
}

std::string UnescapedBytes(std::string_view text, std::string_view head) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (EscapeAt(text, i, head)) {
            const std::size_t digits = i + head.size();
            // EscapeAt has checked both digits, so HexValue never gives -1 here.
            out += static_cast<char>(HexValue(text[digits]) * 16 + HexValue(text[digits + 1]));
            i = digits + 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string Visible(std::string_view bytes) { return EscapedBytes(bytes, "\\x"); }

std::string FromVisible(std::string_view text) { return UnescapedBytes(text, "\\x"); }

std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const Step step = Decode(text, at);
        out += step.CodePoint.value_or(U'\uFFFD');
        at += step.Length;
    }
    return out;
}

} // namespace tessaline::utf8
