#pragma once
// The replace-all core shared by ReplaceAll and the pipeline's working text. Internal to reflow/.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaline::detail {

// Empties `buffer` and makes room for `size` bytes.
void ReserveFresh(std::string& buffer, std::size_t size);

// Writes `text` with every occurrence replaced into `out` and returns true; returns false
// and leaves `out` alone when there is no occurrence.
bool ReplaceAllInto(std::string_view text, std::string_view pattern, std::string_view replacement, std::string& out);

// Same, rewriting `text` itself; `replacement` must be no longer than `pattern`. The text only
// shrinks, so no byte is written ahead of the search and no second buffer is touched.
bool ReplaceAllInPlace(std::string& text, std::string_view pattern, std::string_view replacement);

} // namespace tessaline::detail
