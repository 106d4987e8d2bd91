#pragma once
// tessaline-convert: the conversion engine from a terminal, for scripts and for checking.

#include <iosfwd>
#include <string>
#include <vector>

namespace tessaline::cli {

enum ExitCode : int { kSuccess = 0, kFileError = 1, kUsageError = 2 };

// Where the converter reads and writes besides files.
struct Console {
    std::istream& In; // INPUT "-"
    std::ostream& Out; // converted bytes without -o, and --help
    std::ostream& Err; // messages, progress texts and the summary
    bool ErrIsTerminal = false; // a progress bar is drawn on `Err` for several files
};

// Runs the converter with `args` (without the program name).
int RunConvert(const std::vector<std::string>& args, const Console& console);

// As above, with standard input as `In` and no progress bar.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tessaline::cli
