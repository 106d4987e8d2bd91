#pragma once
// tessaline-convert: the conversion engine from a terminal, for scripts and for checking.

#include <iosfwd>
#include <string>
#include <vector>

namespace tessaline::cli {

enum ExitCode : int { kSuccess = 0, kFileError = 1, kUsageError = 2 };

// Runs the converter with `args` (without the program name). Converted bytes go to the output
// file or to `out`; messages and progress texts go to `err`.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tessaline::cli
