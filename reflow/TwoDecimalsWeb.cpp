#include "reflow/TwoDecimals.h"

#include <cstdio>

namespace tessaline {

// The browser's C++ library has no floating-point to_chars; its C library knows only the "C"
// locale, so printf's decimal point is always a full stop there.
std::string TwoDecimals(double value) {
    char number[64];
    const int length = std::snprintf(number, sizeof number, "%.2f", value);
    return std::string(number, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace tessaline
