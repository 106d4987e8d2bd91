/*
 * Converts between the per-setting value array and the two records by walking kOptions, each
 * option's Binding reading its value from the records or writing it back into them.
 */
#include "options/OptionValues.h"

namespace tessaline {

OptionValues::OptionValues() : OptionValues(ReflowOptions{}, ProgramOptions{}) {}

OptionValues::OptionValues(const ReflowOptions& rules, const ProgramOptions& program) {
    for (const Option& option : kOptions) (*this)[option] = option.Binding.Read(rules, program);
}

void OptionValues::WriteInto(ReflowOptions& rules, ProgramOptions& program) const {
    for (const Option& option : kOptions) option.Binding.Write((*this)[option], rules, program);
}

ReflowOptions OptionValues::Rules() const {
    ReflowOptions rules;
    ProgramOptions program;
    WriteInto(rules, program);
    return rules;
}

// Both records are filled on every call, and only one is returned; each starts at its defaults.
ProgramOptions OptionValues::Program() const {
    ReflowOptions rules;
    ProgramOptions program;
    WriteInto(rules, program);
    return program;
}

} // namespace tessaline
