#include "books/UtcTime.h"

#include <cstdio>

namespace tessaline::books {
namespace {

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

} // namespace

UtcTime UtcTimeOf(std::int64_t seconds) {
    const std::int64_t days = FloorDivide(seconds, 86400);
    // Taken from the remainder, not as seconds - days * 86400, which overflows at the range's ends.
    const std::int64_t inDay = (seconds % 86400 + 86400) % 86400;
    // Days to a date in the proleptic Gregorian calendar, counted in 400-year eras from 0000-03-01,
    // so that a leap day ends each year.
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDivide(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March
    UtcTime time;
    time.Day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    time.Month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    time.Year = yearOfEra + era * 400 + (time.Month <= 2);
    time.Hour = static_cast<int>(inDay / 3600);
    time.Minute = static_cast<int>(inDay / 60 % 60);
    time.Second = static_cast<int>(inDay % 60);
    return time;
}

std::string IsoUtcText(std::int64_t seconds) {
    const UtcTime t = UtcTimeOf(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(t.Year), t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text;
}

} // namespace tessaline::books
