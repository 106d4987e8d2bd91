#pragma once
// A number as the progress texts show it.

#include <string>

namespace tessaline {

// `value` rounded to two decimals ("12.50"), with a full stop whatever the locale.
std::string TwoDecimals(double value);

} // namespace tessaline
