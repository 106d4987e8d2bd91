#pragma once
// The MS-DOS date and time a ZIP entry carries, the one way every archive of the program dates
// its entries.

#include <cstdint>

#include "books/UtcTime.h"

namespace tessaline::books {

struct DosStamp {
    std::uint16_t Date = 0; // bits 15-9 years since 1980, 8-5 month (1-12), 4-0 day
    std::uint16_t Time = 0; // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
};

// `seconds` since 1970 in UTC, so that the same book has the same bytes in every time zone;
// held within the years a DOS date has (1980 to 2107).
inline DosStamp DosStampOf(std::int64_t seconds) {
    const UtcTime t = UtcTimeOf(seconds);
    if (t.Year < 1980) return {(1 << 5) | 1, 0};
    if (t.Year > 1980 + 127) return {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
    return {static_cast<std::uint16_t>((t.Year - 1980) << 9 | t.Month << 5 | t.Day),
            static_cast<std::uint16_t>(t.Hour << 11 | t.Minute << 5 | t.Second / 2)};
}

} // namespace tessaline::books
