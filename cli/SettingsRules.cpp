#include "cli/SettingsRules.h"

#include <algorithm>
#include <stdexcept>

#include "platform/AppError.h"
#include "platform/Cp949.h"
#include "settings/SettingsFile.h"

namespace tessaline::cli {
namespace {

template <typename T>
T& Entry(T* entry, std::string_view control) {
    if (!entry) throw std::logic_error("no settings entry for the rule " + std::string(control));
    return *entry;
}

} // namespace

void ReadRules(const std::string& path, ReflowOptions& rules) {
    SettingsModel settings;
    // A switch whose stored value is no integer falls back to the rule as it stands.
    for (const RuleSwitch& rule : kRuleSwitches)
        Entry(FindSwitch(settings, rule.Control), rule.Control) = rules.*rule.Field;

    const FoundKeys found = SettingsFile(path).Read(settings);

    for (const RuleSwitch& rule : kRuleSwitches)
        rules.*rule.Field = Entry(FindSwitch(settings, rule.Control), rule.Control);
    for (const RuleList& rule : kRuleLists) {
        if (std::find(found.begin(), found.end(), rule.Control) == found.end()) continue;
        auto list = cp949::FromUtf8Exact(Entry(FindText(settings, rule.Control), rule.Control));
        if (!list)
            throw AppError("The value of " + std::string(rule.Control) + " in \"" + path +
                           "\" has a character that code page 949 lacks");
        rules.*rule.Field = std::move(*list);
    }
}

} // namespace tessaline::cli
