/*
 * Computes the window's opening size from the stored settings, never below the design size.
 */
#include "settings/SettingsModel.h"

#include <algorithm>

namespace tessaline {

WindowSize OpeningSize(const SettingsModel& settings) {
    // Each side is raised on its own, so a stored 500 by 600 opens at 590 by 600.
    return {std::max(settings.Width, kDesignWidth), std::max(settings.Height, kDesignHeight)};
}

} // namespace tessaline
