#pragma once
// The value of every setting, in the form the controls, the settings file and the command line
// use (texts in UTF-8), and the records the commands read, made from them.

#include <array>
#include <string>
#include <string_view>

#include "options/OptionKey.h"

namespace tessaline {

class OptionValues {
public:
    // Every setting at its default.
    OptionValues();
    // The settings as the records hold them.
    OptionValues(const ReflowOptions& rules, const ProgramOptions& program);

    OptionValue& operator[](const Option& option) { return values_[IndexOf(option)]; }
    const OptionValue& operator[](const Option& option) const { return values_[IndexOf(option)]; }

    // The value of one setting, named in the source.
    bool& Switch(SwitchKey key) { return std::get<bool>(values_[key.Index()]); }
    bool Switch(SwitchKey key) const { return std::get<bool>(values_[key.Index()]); }
    std::string& Text(TextKey key) { return std::get<std::string>(values_[key.Index()]); }
    const std::string& Text(TextKey key) const { return std::get<std::string>(values_[key.Index()]); }
    int& Choice(ChoiceKey key) { return std::get<int>(values_[key.Index()]); }
    int Choice(ChoiceKey key) const { return std::get<int>(values_[key.Index()]); }

    // The records a command reads. A rule list's character that CP949 lacks becomes "?".
    ReflowOptions Rules() const;
    ProgramOptions Program() const;

    bool operator==(const OptionValues&) const = default;

private:
    void WriteInto(ReflowOptions& rules, ProgramOptions& program) const;

    std::array<OptionValue, kOptionCount> values_;
};

} // namespace tessaline
