#pragma once
// What `tessaline-convert --help` prints, in the user's language.

#include <string>

namespace tessaline::cli {

// The usage, the options, and every rule key that --set takes with the caption and the hint its
// control has in the window, all from the option table.
std::string HelpText();

} // namespace tessaline::cli
