#pragma once
// What the converter says of a serial it made a book of, for scripts: a JSON file.

#include <string>

#include "books/Series.h"

namespace tessaline::cli {

// {"episodes": [{"number", "title", "file"}...] in book order, "missing": [...], "duplicates":
// [...], "dropped": [{"text", "count"}...], "notes": n}; a number an episode does not say is null.
std::string SeriesReportJson(const books::Series& series);

} // namespace tessaline::cli
