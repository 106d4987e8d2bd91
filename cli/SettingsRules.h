#pragma once
// The conversion rules and the result format kept in a settings file, read as the program reads
// its own.

#include <string>

#include "options/OptionValues.h"

namespace tessaline::cli {

// Every rule the file at `path` holds, and its result format, replace their values in
// `settings`; an absent entry, a switch whose value is no integer or a choice of none of its
// words leaves it as it is, and the program's other settings are not touched. Throws AppError when the file cannot be read or a list holds a character that
// code page 949 lacks.
void ReadRules(const std::string& path, OptionValues& settings);

} // namespace tessaline::cli
