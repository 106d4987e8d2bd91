#pragma once
// The value of every setting, in the form the controls, the settings file and the command line
// use (texts in UTF-8), and the records the commands read, made from them.

#include <array>
#include <string>
#include <string_view>

#include "options/OptionTable.h"

namespace tessaline {

class OptionValues {
public:
    // Every setting at its default.
    OptionValues();
    // The settings as the records hold them.
    OptionValues(const ReflowOptions& rules, const ProgramOptions& program);

    OptionValue& operator[](const Option& option) { return values_[IndexOf(option)]; }
    const OptionValue& operator[](const Option& option) const { return values_[IndexOf(option)]; }

    // The value of the setting of that key; throw std::logic_error for an unknown key or
    // another kind (a fault in the caller).
    bool& Switch(std::string_view key);
    bool Switch(std::string_view key) const;
    std::string& Text(std::string_view key);
    const std::string& Text(std::string_view key) const;
    int& Choice(std::string_view key);
    int Choice(std::string_view key) const;

    // The records a command reads. A rule list's character that CP949 lacks becomes "?".
    ReflowOptions Rules() const;
    ProgramOptions Program() const;

    bool operator==(const OptionValues&) const = default;

private:
    void WriteInto(ReflowOptions& rules, ProgramOptions& program) const;

    std::array<OptionValue, kOptionCount> values_;
};

} // namespace tessaline
