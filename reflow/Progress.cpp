// Guarded by tests/reflow/PipelineTest.cpp (FormatProgress.*, ConvertText.ReportsEveryStep).
#include "reflow/Progress.h"

#include "reflow/TwoDecimals.h"

namespace tessaline {

std::string FormatProgress(int step, int total, std::string_view stepName) {
    if (total < step) total = step;
    const double percent = total == 0 ? 0.0 : static_cast<double>(step) / total * 100.0;
    std::string text = "약 [";
    text += TwoDecimals(percent);
    text += "%] 변환중... ";
    if (!stepName.empty()) {
        text += '(';
        text.append(stepName);
        text += ')';
    }
    return text;
}

} // namespace tessaline
