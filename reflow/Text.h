#pragma once
// The text model: a byte string in code page 949 with CR LF line breaks. A byte 0x81-0xFE and
// the byte after it form one character (a lead byte that ends the text stands alone); every
// other byte is a character by itself. Character boundaries are those of a walk from the
// first byte. Positions are 1-based; 0 means "not found". Comparison is byte-exact.

#include <cstddef>
#include <string>
#include <string_view>

#include "system/Cp949Bytes.h"

namespace tessaline {

inline constexpr std::string_view kCrLf = "\r\n";

using cp949::IsLeadByte;

// Position of the leftmost occurrence of `pattern` that begins at or after `start` (>= 1) and
// on a character boundary; 0 if none, if `pattern` is empty or longer than `text`.
std::size_t AutoPos(std::string_view text, std::string_view pattern, std::size_t start);

// Every occurrence (left to right, non-overlapping, on character boundaries) replaced.
// Bytes produced by a replacement are not examined again. `pattern` must not be empty.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

// ReplaceAll repeated until `pattern` no longer occurs. The caller guarantees termination.
std::string ReplaceWhilePresent(std::string text, std::string_view pattern, std::string_view replacement);

struct SplitResult {
    std::string Left;
    std::string Right;
};

// Splits at the first occurrence of `delimiter`: Left is what precedes it, Right what
// follows its first byte. Without an occurrence Left is all of `s` and Right is empty.
SplitResult SplitStr(std::string_view s, std::string_view delimiter);

} // namespace tessaline
