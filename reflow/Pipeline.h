#pragma once
// The reflow pipeline: a fixed sequence of whole-text passes that keeps the line breaks ending
// paragraphs and titles, joins the others, and tidies spaces and punctuation.

#include <string>
#include <string_view>

#include "reflow/Progress.h"
#include "reflow/ReflowOptions.h"

namespace tessaline {

// Converts `source` into `result`. An empty source does nothing at all (no report, `result`
// untouched) and returns false; otherwise `result` receives the converted text and the
// function returns true. `progress` may be empty.
bool ConvertText(std::string_view source, const ReflowOptions& options, const ProgressSink& progress,
                 std::string& result);

// The same conversion of `text` into itself, reusing its memory, for callers that no longer
// need the source. An empty text stays as it is and the function returns false.
bool ConvertTextInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress);

} // namespace tessaline
