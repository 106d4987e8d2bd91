#pragma once
// The settings the page offers, taken from the option table: the rules, the encodings of
// sources and results, and the prefix of a result's name.

#include <string>
#include <string_view>

#include "options/OptionValues.h"

namespace tessaline::web {

// The page's settings as a JSON array of {key, caption, hint, kind ("switch", "text",
// "choice"), value (the default: true/false, a text, or a choice's word), choices
// [{word, caption}]}, in the table's order.
std::string PageOptionsJson();

// Every setting at its default, changed by `settings`: lines "KEY=VALUE" as the converter's
// --set takes them (a switch 0 or 1, a text in UTF-8, a choice's word). Throws AppError with
// a Korean text for an unknown key or a value the setting cannot take.
OptionValues ReadPageSettings(std::string_view settings);

} // namespace tessaline::web
