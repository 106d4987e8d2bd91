#pragma once
// The status line in the title bar: "Tessaline " + version, then " : " + message.

#include <string>
#include <string_view>

#include "documents/Shell.h"

namespace tessaline {

std::string StatusLineText(std::string_view message);

// Shows `message` (UTF-8, may be empty) on the status line at once.
inline void ShowStatus(Shell& shell, std::string_view message) { shell.SetStatusLine(StatusLineText(message)); }

} // namespace tessaline
