#include "settings/SettingsFile.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/AppError.h"
#include "platform/Files.h"
#include "settings/IniDocument.h"
#include "settings/IniInteger.h"
#include "settings/IniText.h"
#include "settings/SettingsLocation.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

// The section names in CP949: "창 크기", "논리값", "문자열".
constexpr std::string_view kWindowSizeSection = "\xC3\xA2 \xC5\xA9\xB1\xE2";
constexpr std::string_view kSwitchSection = "\xB3\xED\xB8\xAE\xB0\xAA";
constexpr std::string_view kTextSection = "\xB9\xAE\xC0\xDA\xBF\xAD";

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

std::string_view SectionOf(const SettingsEntry& entry) {
    return std::visit(Overloaded{
                          [](int SettingsModel::*) { return kWindowSizeSection; },
                          [](bool SettingsModel::*) { return kSwitchSection; },
                          [](std::string SettingsModel::*) { return kTextSection; },
                      },
                      entry.Field);
}

std::string StoredValue(const SettingsModel& settings, const SettingsEntry& entry) {
    return std::visit(Overloaded{
                          [&](int SettingsModel::*f) { return std::to_string(settings.*f); },
                          [&](bool SettingsModel::*f) { return std::string(settings.*f ? "1" : "0"); },
                          [&](std::string SettingsModel::*f) { return ini::EncodeText(settings.*f); },
                      },
                      entry.Field);
}

void ApplyStoredValue(const std::string& value, const SettingsEntry& entry, SettingsModel& settings) {
    std::visit(Overloaded{
                   [&](int SettingsModel::*f) {
                       if (auto number = ini::ReadInteger(value)) settings.*f = *number;
                   },
                   [&](bool SettingsModel::*f) {
                       if (auto number = ini::ReadInteger(value)) settings.*f = *number != 0;
                   },
                   [&](std::string SettingsModel::*f) { settings.*f = ini::DecodeText(value); },
               },
               entry.Field);
}

enum class Presence { Absent, Present, Unknown };

Presence PresenceOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return Presence::Present;
    return errno == ENOENT || errno == ENOTDIR ? Presence::Absent : Presence::Unknown;
}

void RemoveFolders(const std::vector<std::string>& folders) {
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) ::rmdir(folder->c_str());
}

// A link keeps pointing at the file it names: the file behind it is the one replaced.
std::string FileBehind(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    return error ? path : target.string();
}

// The folders of `folder`'s path that do not exist yet are made, private to the user as
// configuration folders are; returns those made, outermost first. Throws `failure`, leaving no
// folder made, when one cannot be made.
std::vector<std::string> MakeMissingFolders(const fs::path& folder, const AppError& failure) {
    std::vector<std::string> made;
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (part.empty() || ::mkdir(partial.c_str(), 0700) == 0) {
            if (!part.empty()) made.push_back(partial.string());
            continue;
        }
        struct stat st {};
        if (errno == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        RemoveFolders(made);
        throw failure;
    }
    return made;
}

} // namespace

std::string SettingsPath() {
    return ChooseSettingsPath(ProgramFolder(), UserConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
}

FoundKeys SettingsFile::Read(SettingsModel& settings) const {
    const ini::IniDocument document(files::ReadAll(path_));
    FoundKeys found;
    for (const SettingsEntry& entry : kSettingsEntries) {
        const auto value = document.Value(SectionOf(entry), entry.Key);
        if (!value) continue;
        ApplyStoredValue(*value, entry, settings);
        found.push_back(entry.Key);
    }
    return found;
}

std::optional<FoundKeys> SettingsFile::ReadIfPresent(SettingsModel& settings) const {
    if (PresenceOf(path_) == Presence::Absent) return std::nullopt;
    return Read(settings);
}

void SettingsFile::Write(const SettingsModel& settings) const {
    const AppError unableToWrite("Unable to write to " + path_);
    const std::string target = FileBehind(path_);
    std::string existing;
    switch (PresenceOf(target)) {
    case Presence::Absent:
        break;
    case Presence::Unknown:
        throw unableToWrite;
    case Presence::Present:
        // Replacing the file by renaming would get round its write protection.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw unableToWrite;
        try {
            existing = files::ReadAll(target);
        } catch (const AppError&) {
            throw unableToWrite;
        }
        break;
    }

    ini::IniDocument document(existing);
    for (const SettingsEntry& entry : kSettingsEntries)
        document.Set(SectionOf(entry), entry.Key, StoredValue(settings, entry));
    // The user's configuration folder is made on the first save.
    const std::vector<std::string> made = MakeMissingFolders(fs::path(target).parent_path(), unableToWrite);
    try {
        files::WriteAtomically(target, document.Text());
    } catch (const AppError&) {
        RemoveFolders(made);
        throw unableToWrite;
    }
}

void SettingsFile::Remove() const {
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
        throw AppError("Unable to delete " + path_);
}

} // namespace tessaline
