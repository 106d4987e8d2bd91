#pragma once
// How an edit field's text is stored in the settings file, so that every text reads back
// unchanged. A text is stored as its CP949 bytes when CP949 holds it exactly and it fits on
// one line. Any other text is stored marked: "{escaped}" followed by the text in which every
// character CP949 lacks, every control character and every "{" is written "{U+XXXX}" (its
// code point in hexadecimal) and every byte that is no UTF-8 is written "{B+XX}". A reader
// that does not know the form shows it as plain text.

#include <string>
#include <string_view>

namespace tessaline::ini {

inline constexpr std::string_view kEscapedMark = "{escaped}";

// A UTF-8 text as the CP949 value of its line.
std::string EncodeText(std::string_view utf8);

// A line's CP949 value as UTF-8 text; an escape that is not well formed stays as it is.
std::string DecodeText(std::string_view value);

} // namespace tessaline::ini
