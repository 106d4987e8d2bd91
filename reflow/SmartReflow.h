#pragma once
// The smart paragraph mode: the line breaks that end paragraphs are found by an analysis of
// the whole document's layout instead of the short-line, number-head and list rules; the
// switches for spaces, middle dots, punctuation, joining and doubled results keep their meaning.

#include <string>

#include "reflow/Progress.h"
#include "reflow/ReflowOptions.h"

namespace tessaline {

// As ConvertTextInPlace, for a non-empty `text`; reports its own steps through `progress`.
void ConvertSmartInPlace(std::string& text, const ReflowOptions& options, const ProgressSink& progress);

} // namespace tessaline
