#include "settings/SettingsModel.h"

#include <algorithm>

namespace tessaline {
namespace {

template <typename T>
T SettingsModel::* FindField(std::string_view control) {
    for (const SettingsEntry& entry : kSettingsEntries) {
        if (entry.Key != control) continue;
        if (auto field = std::get_if<T SettingsModel::*>(&entry.Field)) return *field;
    }
    return nullptr;
}

} // namespace

bool* FindSwitch(SettingsModel& settings, std::string_view control) {
    auto field = FindField<bool>(control);
    return field ? &(settings.*field) : nullptr;
}

const bool* FindSwitch(const SettingsModel& settings, std::string_view control) {
    auto field = FindField<bool>(control);
    return field ? &(settings.*field) : nullptr;
}

std::string* FindText(SettingsModel& settings, std::string_view control) {
    auto field = FindField<std::string>(control);
    return field ? &(settings.*field) : nullptr;
}

const std::string* FindText(const SettingsModel& settings, std::string_view control) {
    auto field = FindField<std::string>(control);
    return field ? &(settings.*field) : nullptr;
}

WindowSize OpeningSize(const SettingsModel& settings) {
    return {std::max(settings.Width, kDesignWidth), std::max(settings.Height, kDesignHeight)};
}

} // namespace tessaline
