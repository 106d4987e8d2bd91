/*
 * Formats a number in fixed notation with two decimals through std::to_chars, which ignores the
 * locale.
 */
#include "reflow/TwoDecimals.h"

#include <charconv>

namespace tessaline {

std::string TwoDecimals(double value) {
    char number[64];
    const auto end = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 2).ptr;
    return std::string(number, end);
}

} // namespace tessaline
