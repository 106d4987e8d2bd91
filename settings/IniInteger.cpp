/*
 * Parses an INI integer. It trims blanks, takes an optional sign, and picks base 16 after a "$" or
 * "0x" prefix. Digits are then summed in 64 bits, with a range check after each one.
 */
#include "settings/IniInteger.h"

#include <limits>

namespace tessaline::ini {
namespace {

int DigitValue(char c, int base) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    // A hex letter in a decimal value gives a digit of 10 or more and is refused; any other
    // non-digit stays -1.
    return digit < base ? digit : -1;
}

} // namespace

std::optional<std::int32_t> ReadInteger(std::string_view value) {
    constexpr std::string_view kBlanks = " \t";
    const auto first = value.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    value = value.substr(first, value.find_last_not_of(kBlanks) - first + 1);

    const bool negative = value.front() == '-';
    if (negative || value.front() == '+') value.remove_prefix(1);
    int base = 10;
    if (value.starts_with('$')) {
        base = 16;
        value.remove_prefix(1);
    } else if (value.starts_with("0x") || value.starts_with("0X")) {
        base = 16;
        value.remove_prefix(2);
    }
    if (value.empty()) return std::nullopt;

    // The limit is 2147483648 for a negative value and 2147483647 otherwise, so "-2147483648" is
    // accepted while "2147483648" is refused.
    const std::int64_t limit =
        negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()} : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (char c : value) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checking after every digit keeps magnitude at most 16 times the limit plus 15, far
        // inside 64 bits, so a long run of digits cannot overflow.
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace tessaline::ini
