#include "options/OptionValues.h"

#include <stdexcept>

namespace tessaline {
namespace {

template <typename T>
T& ValueOf(OptionValue& value, std::string_view key) {
    if (auto* typed = std::get_if<T>(&value)) return *typed;
    throw std::logic_error("the setting " + std::string(key) + " is of another kind");
}

} // namespace

OptionValues::OptionValues() : OptionValues(ReflowOptions{}, ProgramOptions{}) {}

OptionValues::OptionValues(const ReflowOptions& rules, const ProgramOptions& program) {
    for (const Option& option : kOptions) (*this)[option] = option.Binding.Read(rules, program);
}

bool& OptionValues::Switch(std::string_view key) { return ValueOf<bool>((*this)[OptionNamed(key)], key); }

bool OptionValues::Switch(std::string_view key) const { return const_cast<OptionValues&>(*this).Switch(key); }

std::string& OptionValues::Text(std::string_view key) { return ValueOf<std::string>((*this)[OptionNamed(key)], key); }

const std::string& OptionValues::Text(std::string_view key) const { return const_cast<OptionValues&>(*this).Text(key); }

int& OptionValues::Choice(std::string_view key) { return ValueOf<int>((*this)[OptionNamed(key)], key); }

int OptionValues::Choice(std::string_view key) const { return const_cast<OptionValues&>(*this).Choice(key); }

void OptionValues::WriteInto(ReflowOptions& rules, ProgramOptions& program) const {
    for (const Option& option : kOptions) option.Binding.Write((*this)[option], rules, program);
}

ReflowOptions OptionValues::Rules() const {
    ReflowOptions rules;
    ProgramOptions program;
    WriteInto(rules, program);
    return rules;
}

ProgramOptions OptionValues::Program() const {
    ReflowOptions rules;
    ProgramOptions program;
    WriteInto(rules, program);
    return program;
}

} // namespace tessaline
