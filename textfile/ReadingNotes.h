#pragma once
// What the status line says about a file's encoding and about an original that must stay
// because its text did not come through whole.

#include <cstddef>
#include <string>

#include "textfile/TextEncoding.h"

namespace tessaline {

inline constexpr const char* kOriginalKeptHead = "원본 보존: ";

// Why the original of a document may not be deleted or moved, or empty when it may: its
// reading found less than the whole file, or `replacedOnSave` characters were written as "?".
std::string KeepOriginalReason(const TextFacts& facts, std::size_t replacedOnSave = 0);

// Follows " 열기 완료.": the encoding when it is not CP949 ("(UTF-8)"), and the reason the
// original will stay, each after a space; empty for a whole CP949 file.
std::string OpenedNote(const TextFacts& facts);

// Follows " 저장 완료" when `replaced` characters had no form in `written`; empty otherwise.
std::string ReplacedNote(TextEncoding written, std::size_t replaced);

} // namespace tessaline
