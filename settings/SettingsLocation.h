#pragma once
// Where Settings.ini lives: beside the executable for a portable copy, otherwise in the user's
// configuration folder, so that an installed copy can save its settings too.

#include <string>

namespace tessaline {

// The running executable's folder, with its final "/".
std::string ProgramFolder();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, otherwise
// `home` + "/.config". Either argument may be null (unset).
std::string UserConfigHome(const char* xdgConfigHome, const char* home);

// "Settings.ini" in `programFolder` when that file exists and can be replaced there (it and its
// folder are writable); otherwise "tessaline/Settings.ini" in `configHome`.
std::string ChooseSettingsPath(const std::string& programFolder, const std::string& configHome);

} // namespace tessaline
