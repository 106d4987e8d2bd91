#pragma once
// Code that names one setting does so through an OptionKey: a key written in the source is
// looked up in the option table while the program is compiled, so a misspelt key, or the key
// of a setting of another kind, does not compile. Keys read at run time (a settings file, the
// command line) go through FindOption instead.

#include <cstddef>
#include <string_view>

#include "options/OptionTable.h"

namespace tessaline {

namespace detail {

// Never defined: a lookup that fails reaches this call, which cannot be evaluated while
// compiling, and the compiler's message names it.
void NoSettingOfThatKeyAndKind();

consteval std::size_t CompiledIndexOf(std::string_view key, OptionKind kind) {
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        if (kOptions[i].Key == key && kOptions[i].Binding.Kind == kind) return i;
    NoSettingOfThatKeyAndKind();
    return 0;
}

} // namespace detail

template <OptionKind Kind>
class OptionKey {
public:
    // Implicit, so that a literal key stands where an OptionKey is asked for.
    consteval OptionKey(const char* key) : index_(detail::CompiledIndexOf(key, Kind)) {}

    // The setting's position in kOptions, and its entry.
    constexpr std::size_t Index() const { return index_; }
    constexpr const Option& Entry() const { return kOptions[index_]; }

    constexpr bool operator==(const OptionKey&) const = default;

private:
    std::size_t index_;
};

using SwitchKey = OptionKey<OptionKind::Switch>;
using TextKey = OptionKey<OptionKind::Text>;
using ChoiceKey = OptionKey<OptionKind::Choice>;

} // namespace tessaline
