#pragma once
// Everything the settings file keeps: the main window's size and the value of every setting of
// the option table. Texts are UTF-8, as the controls show them.

#include "options/OptionValues.h"

namespace tessaline {

// The main window's design size, which is also its minimum.
inline constexpr int kDesignWidth = 590;
inline constexpr int kDesignHeight = 417;

// Starts with every setting at its default and the window at its design size.
struct SettingsModel : OptionValues {
    int Width = kDesignWidth;
    int Height = kDesignHeight;

    bool operator==(const SettingsModel&) const = default;
};

struct WindowSize {
    int Width;
    int Height;
    bool operator==(const WindowSize&) const = default;
};

// The size the window opens at: the stored size, raised to the design size where smaller.
WindowSize OpeningSize(const SettingsModel& settings);

} // namespace tessaline
