#include "settings/SettingsLocation.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "system/AppError.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsFileName = "Settings.ini";

bool Writable(const std::string& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// A save writes a new file beside the one it replaces (or beside the file a link names), so
// both that file and its folder must be writable.
bool CanBeReplaced(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    if (error || !fs::is_regular_file(target, error)) return false;
    return Writable(target.string()) && Writable(target.parent_path().string());
}

} // namespace

std::string ProgramFolder() {
    std::error_code error;
    const std::string executable = fs::read_symlink("/proc/self/exe", error).string();
    if (error) throw AppError("Cannot open file \"/proc/self/exe\". " + error.message());
    return executable.substr(0, executable.rfind('/') + 1);
}

std::string UserConfigHome(const char* xdgConfigHome, const char* home) {
    // A relative value is invalid and ignored, as the desktop's rules for these folders say.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return xdgConfigHome;
    std::string base = home && home[0] ? home : "";
    if (base.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) base = user->pw_dir;
    }
    return base + "/.config";
}

std::string ChooseSettingsPath(const std::string& programFolder, const std::string& configHome) {
    const std::string portable = programFolder + kSettingsFileName;
    if (CanBeReplaced(portable)) return portable;
    std::string folder = configHome;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "tessaline/" + kSettingsFileName;
}

} // namespace tessaline
