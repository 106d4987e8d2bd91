/*
 * Checks ReadInteger against a table of strings. It accepts decimal with an optional sign and
 * blanks around it, and hexadecimal with a 0x, 0X or $ prefix after the sign. It returns
 * std::nullopt for anything that is not wholly one number or falls outside the 32-bit signed
 * range.
 */
#include "settings/IniInteger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tessaline::ini {
namespace {

TEST(IniInteger, ReadsDecimalAndHexadecimalThatFitsInThirtyTwoBits) {
    struct Case {
        std::string value;
        std::optional<std::int32_t> number;
    };
    // The bounds are tested in both bases. -0x80000000 reaches INT32_MIN while 0x80000000 alone is
    // refused, so the allowed magnitude depends on the sign, and $FFFFFFFF is refused rather than
    // read as a bit pattern.
    const Case cases[] = {
        {"0", 0},
        {"590", 590},
        {"  42", 42},
        {"\t42 ", 42},
        {"-7", -7},
        {"+7", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"0x0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0x7FFFFFFF", 2147483647},
        {"-0x80000000", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"yes", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"- 1", std::nullopt},
        {"0x-1", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes make leading and trailing blanks visible in a failure trace.
        SCOPED_TRACE("\"" + c.value + "\"");
        EXPECT_EQ(ReadInteger(c.value), c.number);
    }
}

} // namespace
} // namespace tessaline::ini
