#pragma once
// UTF-8, one character at a time.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaline::utf8 {

// One step of decoding at `at`: the code point, or nothing for a malformed sequence. `Length`
// is how many bytes the step took: a whole character, or the longest ill-formed start of one
// (at least a byte), so that each malformed piece counts once.
struct Step {
    std::optional<char32_t> CodePoint;
    std::size_t Length;
};

Step Decode(std::string_view text, std::size_t at);

// The code points of `text`, U+FFFD for each malformed piece.
std::u32string CodePoints(std::string_view text);

// The code point of a well-formed three-byte character at `p` (three bytes readable), or 0: the
// usual character of Korean text, taken without the general step.
inline char32_t ThreeByteAt(const unsigned char* p) {
    const unsigned lead = p[0];
    if (lead < 0xE1 || lead > 0xEF || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (lead == 0xED && p[1] > 0x9F))
        return 0; // E0 and ED have narrower second bytes: overlong forms, surrogates
    return static_cast<char32_t>((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
}

// Writes the UTF-8 of `cp` at `bytes` (room for four) and says how many bytes it took.
inline std::size_t Encode(char32_t cp, char* bytes) {
    if (cp < 0x80) {
        bytes[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | cp >> 6);
        bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | cp >> 12);
        bytes[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | cp >> 18);
    bytes[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

inline void Append(char32_t cp, std::string& out) {
    char bytes[4];
    out.append(bytes, Encode(cp, bytes));
}

// Says whether the piece at `at` of `bytes` must be escaped although it is UTF-8.
using EscapeAlso = bool (*)(std::string_view bytes, std::size_t at);

// Any bytes as valid UTF-8 text: every byte that is not part of a UTF-8 character, of a control
// character, of a piece where `head` and two hexadecimal digits would read as an escape, or of a
// piece `also` names, is written as `head` and its two upper-case hexadecimal digits.
// UnescapedBytes with the same head gives the bytes back.
std::string EscapedBytes(std::string_view bytes, std::string_view head, EscapeAlso also = nullptr);
std::string UnescapedBytes(std::string_view text, std::string_view head);

// How a name made of any bytes is shown: valid UTF-8 as it is, while every byte that is not part
// of a UTF-8 character, every control character, and a backslash that would read as such an
// escape are written "\xHH" (two upper-case hexadecimal digits). The result is valid UTF-8 and
// FromVisible gives the bytes back.
std::string Visible(std::string_view bytes);

// The bytes a Visible text shows: every "\xHH" becomes the byte HH, everything else stays.
std::string FromVisible(std::string_view text);

} // namespace tessaline::utf8
