#pragma once
// How the settings file's integers (window size, check boxes) are read.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaline::ini {

// A signed 32-bit integer: blanks around it allowed, an optional sign, then decimal digits
// or hexadecimal digits after "0x" or "$" (letter case free). Nothing when the value is no
// such integer or does not fit; the caller then keeps its current value.
std::optional<std::int32_t> ReadInteger(std::string_view value);

} // namespace tessaline::ini
