// Guarded by tests/reflow/PipelineTest.cpp (FormatProgress.*, ConvertText.ReportsEveryStep).
#include "reflow/Progress.h"

#include <charconv>

namespace tessaline {

std::string FormatProgress(int step, int total, std::string_view stepName) {
    if (total < step) total = step;
    const double percent = total == 0 ? 0.0 : static_cast<double>(step) / total * 100.0;
    char number[64];
    // Locale-independent: the decimal separator is always a full stop.
    const auto end = std::to_chars(number, number + sizeof number, percent, std::chars_format::fixed, 2).ptr;
    std::string text = "약 [";
    text.append(number, end);
    text += "%] 변환중... ";
    if (!stepName.empty()) {
        text += '(';
        text.append(stepName);
        text += ')';
    }
    return text;
}

} // namespace tessaline
