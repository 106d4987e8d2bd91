#pragma once
// The conversion rules kept in a settings file, read as the program reads its own.

#include <string>

#include "reflow/ReflowOptions.h"

namespace tessaline::cli {

// Every rule entry the file at `path` holds replaces its rule in `rules`; an absent entry, or a
// switch whose value is no integer, leaves its rule as it is. Throws AppError when the file
// cannot be read or a list holds a character that code page 949 lacks.
void ReadRules(const std::string& path, ReflowOptions& rules);

} // namespace tessaline::cli
