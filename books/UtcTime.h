#pragma once
// Seconds since 1970 as a UTC calendar date, in 64 bits all the way: the page's WebAssembly has a
// 32-bit time_t, which dates a file of 2100 in 1963.

#include <cstdint>
#include <string>

namespace tessaline::books {

struct UtcTime {
    std::int64_t Year = 1970;
    int Month = 1; // 1-12
    int Day = 1; // 1-31
    int Hour = 0, Minute = 0, Second = 0;
};

UtcTime UtcTimeOf(std::int64_t seconds);

// "YYYY-MM-DDThh:mm:ssZ", as a book's dcterms:modified carries it.
std::string IsoUtcText(std::int64_t seconds);

} // namespace tessaline::books
