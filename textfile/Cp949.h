#pragma once
// Code page 949 <-> Unicode, using glibc iconv's "CP949" table (standard CP949, a clean
// bijection). Document texts are CP949 byte strings; user-visible strings and paths are UTF-8.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/Cp949Bytes.h"

namespace tessaline::cp949 {

// The character of every double-byte code (lead << 8 | trail), 0 where CP949 assigns none; and
// the double-byte code of every BMP character from U+0080 up, 0 where CP949 lacks it. For loops
// over whole texts; the two functions below look up one at a time.
using CharacterTable = std::array<char16_t, 0x10000>;
using CodeTable = std::array<std::uint16_t, 0x10000>;
const CharacterTable& Characters();
const CodeTable& Codes();

inline char16_t CharacterOf(std::uint16_t code) { return Characters()[code]; }

inline std::uint16_t CodeOf(char32_t character) {
    return character >= 0x80 && character <= 0xFFFF ? Codes()[character] : 0;
}

// UTF-16 (native code units) to CP949; every character CP949 lacks becomes one "?".
std::string FromUtf16(std::u16string_view text);

// UTF-8 to CP949; every character CP949 lacks, and every malformed sequence, becomes "?".
std::string FromUtf8(std::string_view utf8);

// UTF-8 to CP949, or nothing when any character is malformed or missing from CP949.
std::optional<std::string> FromUtf8Exact(std::string_view utf8);

// CP949 to UTF-8; a byte sequence that is no CP949 character becomes `replacement`.
std::string ToUtf8(std::string_view cp949, std::string_view replacement = "?");

} // namespace tessaline::cp949
