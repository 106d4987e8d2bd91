#pragma once
// The reflow pipeline: a fixed sequence of whole-text passes that keeps the line breaks ending
// paragraphs and titles, joins the others, and tidies spaces and punctuation.

#include <functional>
#include <string>
#include <string_view>

#include "reflow/ReflowOptions.h"

namespace tessaline {

// Receives every progress text ("약 [0.00%] 변환중... (다중 엔터 보호)"), UTF-8.
using ProgressSink = std::function<void(const std::string&)>;

// The progress text for report number `step` (0-based) of `total` steps.
std::string FormatProgress(int step, int total, std::string_view stepName);

// Converts `source` into `result`. An empty source does nothing at all (no report, `result`
// untouched) and returns false; otherwise `result` receives the converted text and the
// function returns true. `progress` may be empty.
bool ConvertText(std::string_view source, const ReflowOptions& options, const ProgressSink& progress,
                 std::string& result);

// The same conversion of `text` into itself, reusing its memory, for callers that no longer
// need the source. An empty text stays as it is and the function returns false.
bool ConvertTextInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress);

} // namespace tessaline
