#pragma once
// Name helpers of the drop filter. Paths are native: "/" separates, ":" is an ordinary character.

#include <string>
#include <string_view>

namespace tessaline {

// Upper-cases a to z only; every other byte (UTF-8 sequences included) stays as it is.
std::string UpperCase(std::string_view text);

// From the last dot after the last "/" to the end, dot included; empty when there is none.
std::string_view ExtractFileExt(std::string_view name);

} // namespace tessaline
