#pragma once
// Just enough JSON writing for what the engine tells the page.

#include <string>
#include <string_view>

namespace tessaline::web {

// `text` (UTF-8) as a JSON string, quotes included.
std::string JsonString(std::string_view text);

} // namespace tessaline::web
