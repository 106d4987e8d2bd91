/*
 * Reads and writes the program's settings file through an IniDocument. Reading looks up the two
 * window-size keys, then each option of kOptions in the section for its kind, turning every stored
 * string into the option's value. Writing loads the existing text, sets every key and writes the
 * whole text back. Folders missing on the way are made first and removed again when the write
 * fails. A presence check tells a surely missing file, which ReadAtStart and ReadIfPresent accept,
 * from one that cannot be examined.
 */
#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "system/AppError.h"
#include "system/Files.h"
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

// The window size is no setting of the option table; it comes first in its own section.
struct SizeEntry {
    std::string_view Key;
    // Member pointer to the SettingsModel field that the key is read into and written from.
    int SettingsModel::*Field;
};
// Width comes before Height, which is the order in which they are found and written.
constexpr SizeEntry kSizeEntries[] = {{"Width", &SettingsModel::Width}, {"Height", &SettingsModel::Height}};

std::string_view SectionOf(const Option& option) {
    // Choices share the text section with texts; only switches have a section of their own.
    return option.Kind() == OptionKind::Switch ? kSwitchSection : kTextSection;
}

bool SameWord(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Stored choice words match without regard to ASCII case, so a stored "YES" selects a word
    // "yes".
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool AcceptableName(std::string_view text) {
    // The view is built with length 3 so that NUL is among the bytes searched; the literal alone
    // would end at it.
    return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

std::string StoredValue(const Option& option, const OptionValue& value) {
    switch (option.Kind()) {
    case OptionKind::Switch:
        // Switches are written as 1 or 0, while reading accepts any integer, nonzero meaning on.
        return std::get<bool>(value) ? "1" : "0";
    case OptionKind::Text:
        return ini::EncodeText(std::get<std::string>(value));
    case OptionKind::Choice:
        // The int value indexes Choices directly, so it must lie within Choices.
        return std::string(option.Choices[static_cast<std::size_t>(std::get<int>(value))].Word);
    }
    return {};
}

// A switch whose value is no integer, and a choice whose word is none of its words, keep their
// value; so does a name holding a NUL or a line break, which is refused (false).
bool ApplyStoredValue(const std::string& stored, const Option& option, OptionValue& value) {
    switch (option.Kind()) {
    case OptionKind::Switch:
        // "2" or "$10" turns the switch on, "0" turns it off, and "yes" leaves it as it was.
        if (auto number = ini::ReadInteger(stored)) value = *number != 0;
        break;
    case OptionKind::Text: {
        std::string text = ini::DecodeText(stored);
        // Only texts that name a file are checked; through escapes such as "{U+000A}", a decoded
        // text can hold any character.
        if (option.NamesAFile && !AcceptableName(text)) return false;
        value = std::move(text);
        break;
    }
    case OptionKind::Choice:
        for (std::size_t i = 0; i < option.Choices.size(); ++i)
            if (SameWord(option.Choices[i].Word, stored)) value = static_cast<int>(i);
        break;
    }
    return true;
}

enum class Presence { Absent, Present, Unknown };

Presence PresenceOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return Presence::Present;
    // Any other error, such as a folder of the path that cannot be searched, leaves presence
    // unknown rather than absent.
    return errno == ENOENT || errno == ENOTDIR ? Presence::Absent : Presence::Unknown;
}

void RemoveFolders(const std::vector<std::string>& folders) {
    // Innermost first, since made lists them outermost first; rmdir fails on a folder that is not
    // empty, and that folder stays.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) ::rmdir(folder->c_str());
}

// A link keeps pointing at the file it names: the file behind it is the one replaced.
std::string FileBehind(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    // A path that cannot be resolved, for instance because the file does not exist yet, is used as
    // given.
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
        // An empty part adds nothing. A root such as "/" fails with EEXIST and passes below as an
        // existing folder.
        if (part.empty() || ::mkdir(partial.c_str(), 0700) == 0) {
            if (!part.empty()) made.push_back(partial.string());
            continue;
        }
        struct stat st {};
        // An existing folder is fine. A file in the way, or any other mkdir error, undoes the
        // folders made so far.
        if (errno == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        RemoveFolders(made);
        throw failure;
    }
    return made;
}

} // namespace

std::string SettingsPath() {
    // getenv gives null for an unset variable, and that null is passed on as it is.
    return ChooseSettingsPath(ProgramFolder(), UserConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
}

FoundKeys SettingsFile::Read(SettingsModel& settings, FoundKeys* rejected) const {
    // The document is built before anything is applied, so a failing ReadAll leaves settings
    // untouched.
    const ini::IniDocument document(files::ReadAll(path_));
    FoundKeys found;
    for (const SizeEntry& entry : kSizeEntries) {
        const auto value = document.Value(kWindowSizeSection, entry.Key);
        if (!value) continue;
        // A size that is no integer is skipped but still counted as found, and it is not reported
        // as rejected.
        if (auto number = ini::ReadInteger(*value)) settings.*entry.Field = *number;
        found.push_back(entry.Key);
    }
    for (const Option& option : kOptions) {
        const auto value = document.Value(SectionOf(option), option.Key);
        if (!value) continue;
        // The key counts as found whether or not its value is then applied.
        found.push_back(option.Key);
        // Only names refused by ApplyStoredValue are collected, that is, file-naming texts holding
        // a NUL or a line break.
        if (!ApplyStoredValue(*value, option, settings[option]) && rejected) rejected->push_back(option.Key);
    }
    return found;
}

StartReading SettingsFile::ReadAtStart(SettingsModel& settings) const {
    StartReading reading;
    // Only a surely absent file skips the read; when presence is unknown the read is still tried,
    // and its failure becomes Problem.
    if (PresenceOf(path_) == Presence::Absent) return reading;
    // The read goes into a copy, so a throw part-way leaves settings as they were; only a complete
    // read is moved in.
    SettingsModel read = settings;
    try {
        reading.Found = Read(read, &reading.Rejected);
    } catch (const std::exception& error) {
        reading.Problem = ErrorMessage(error);
        return reading;
    }
    settings = std::move(read);
    return reading;
}

std::string StartReadingStatus(const StartReading& reading) {
    if (!reading.Problem.empty()) return "Settings.ini파일을 읽지 못해 기본값을 사용합니다 (" + reading.Problem + ")";
    if (reading.Rejected.empty()) return {};
    std::string keys;
    for (std::string_view key : reading.Rejected) {
        // Rejected keys are joined with ", " in the order they were found.
        if (!keys.empty()) keys += ", ";
        keys += key;
    }
    return "Settings.ini파일의 " + keys + " 값이 올바르지 않아 기본값을 사용합니다";
}

std::optional<FoundKeys> SettingsFile::ReadIfPresent(SettingsModel& settings) const {
    if (PresenceOf(path_) == Presence::Absent) return std::nullopt;
    // Read can still throw when the file exists but cannot be read.
    return Read(settings);
}

void SettingsFile::Write(const SettingsModel& settings) const {
    const AppError unableToWrite("Unable to write to " + path_);
    // Writing to the resolved target leaves a symbolic link at path_ in place.
    const std::string target = FileBehind(path_);
    std::string existing;
    switch (PresenceOf(target)) {
    case Presence::Absent:
        break;
    case Presence::Unknown:
        // When the target cannot be examined, its lines are unknown, so nothing is written over
        // them.
        throw unableToWrite;
    case Presence::Present:
        // Replacing the file by renaming would get round its write protection.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw unableToWrite;
        // Any failure to read the existing file becomes the one write error for path_.
        try {
            existing = files::ReadAll(target);
        } catch (const AppError&) {
            throw unableToWrite;
        }
        break;
    }

    // An absent file starts an empty document, so the sections are appended in the order their
    // first keys are set.
    ini::IniDocument document(existing);
    for (const SizeEntry& entry : kSizeEntries)
        document.Set(kWindowSizeSection, entry.Key, std::to_string(settings.*entry.Field));
    for (const Option& option : kOptions)
        document.Set(SectionOf(option), option.Key, StoredValue(option, settings[option]));
    // The user's configuration folder is made on the first save.
    const std::vector<std::string> made = MakeMissingFolders(fs::path(target).parent_path(), unableToWrite);
    try {
        files::WriteFile(target, document.Text());
    } catch (const AppError&) {
        // Only the folders this call made are removed again; folders that existed before stay.
        RemoveFolders(made);
        throw unableToWrite;
    }
}

void SettingsFile::Remove() const {
    // A file already gone, or a path running through something that is not a folder, counts as
    // removed.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
        throw AppError("Unable to delete " + path_);
}

} // namespace tessaline
