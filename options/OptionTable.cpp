/*
 * Run-time helpers for the option table: CP949/UTF-8 conversion of rule text, lookup of a setting
 * by its exact key, and a setting's default value.
 */
#include "options/OptionTable.h"

#include "textfile/Cp949.h"

namespace tessaline {

namespace detail {

std::string RuleTextToUtf8(const std::string& cp949) { return cp949::ToUtf8(cp949); }

std::string RuleTextFromUtf8(const std::string& utf8) { return cp949::FromUtf8(utf8); }

} // namespace detail

const Option* FindOption(std::string_view key) {
    for (const Option& option : kOptions)
        if (option.Key == key) return &option;
    return nullptr;
}

// Freshly constructed records hold only their fields' initialisers, so reading through the binding
// gives the default.
OptionValue DefaultValue(const Option& option) { return option.Binding.Read(ReflowOptions{}, ProgramOptions{}); }

} // namespace tessaline
