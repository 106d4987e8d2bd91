#pragma once
// Converting one file: read it, reflow it, write the result. Every way of running the
// converter comes down to this.

#include <iosfwd>
#include <string>

#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"

namespace tessaline::cli {

// As an INPUT, standard input; as an OUTPUT, standard output.
inline constexpr const char* kStandardStream = "-";

// Converts `input` (code page 949, or UTF-16LE with a byte-order mark; "-" reads `in`) with
// `rules` and writes the result in code page 949 with CR LF line breaks to `output` ("-"
// writes to `out`). An output file replaces an earlier one only once it is completely on disk;
// an output that is the input itself is refused. Throws AppError with the program's message.
void ConvertFile(const std::string& input, const std::string& output, const ReflowOptions& rules,
                 const ProgressSink& progress, std::istream& in, std::ostream& out);

} // namespace tessaline::cli
