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

void Append(char32_t codePoint, std::string& out);

// How a name made of any bytes is shown: valid UTF-8 as it is, while every byte that is not part
// of a UTF-8 character, every control character, and a backslash that would read as such an
// escape are written "\xHH" (two upper-case hexadecimal digits). The result is valid UTF-8 and
// FromVisible gives the bytes back.
std::string Visible(std::string_view bytes);

// The bytes a Visible text shows: every "\xHH" becomes the byte HH, everything else stays.
std::string FromVisible(std::string_view text);

} // namespace tessaline::utf8
