#pragma once
// Progress texts of a conversion, shared by the classic pipeline and the smart mode.

#include <functional>
#include <string>
#include <string_view>

namespace tessaline {

// Receives every progress text ("약 [0.00%] 변환중... (다중 엔터 보호)"), UTF-8.
using ProgressSink = std::function<void(const std::string&)>;

// The progress text for report number `step` (0-based) of `total` steps.
std::string FormatProgress(int step, int total, std::string_view stepName);

} // namespace tessaline
