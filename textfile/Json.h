#pragma once
// Just enough JSON writing for what the engine tells the page and the converter reports.

#include <string>
#include <string_view>

namespace tessaline {

// `text` (UTF-8) as a JSON string, quotes included.
std::string JsonString(std::string_view text);

} // namespace tessaline
