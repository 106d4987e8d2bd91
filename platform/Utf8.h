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

} // namespace tessaline::utf8
