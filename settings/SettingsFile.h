#pragma once
// The settings file: an INI text in CP949 with CR LF line breaks and three sections, the
// window size ("창 크기"), the switches ("논리값", 1 or 0) and the texts and choices ("문자열",
// a choice by its word).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsModel.h"

namespace tessaline {

// The program's settings file: "Settings.ini" beside the running executable when it is there and
// writable (a portable copy), otherwise the user's own (see SettingsLocation.h).
std::string SettingsPath();

// The keys a read found in the file, in entry order.
using FoundKeys = std::vector<std::string_view>;

// What reading the file at start came to: the keys applied, the keys whose values were refused
// (their entries keep their values), and why the file could not be read at all, if it could not.
struct StartReading {
    FoundKeys Found;
    FoundKeys Rejected;
    std::string Problem;
};

// The status-line text for a start's reading; empty when there is nothing to tell.
std::string StartReadingStatus(const StartReading& reading);

class SettingsFile {
public:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // Applies every entry the file holds to `settings`. An absent entry, an integer or check
    // box whose value is no integer, and a file name or folder holding a NUL or a line break
    // keep their value; the last go to `rejected` when it is given. Throws AppError
    // "Cannot open file ..." when the file cannot be read, a missing file included.
    FoundKeys Read(SettingsModel& settings, FoundKeys* rejected = nullptr) const;

    // As ReadIfPresent, for the program's start, which must complete whatever the file holds:
    // nothing is thrown, a file that cannot be read leaves `settings` as it was.
    StartReading ReadAtStart(SettingsModel& settings) const;

    // As Read, except that no file at all is no error: nothing is applied and nothing returned.
    std::optional<FoundKeys> ReadIfPresent(SettingsModel& settings) const;

    // Stores every entry. A key already in the file is replaced where it stands, a missing key
    // is added at the end of its section, a missing section at the end of the file; all other
    // lines stay. Missing folders on the way to the file are made (private to the user). The
    // file is replaced as a whole only once it is completely on disk, so a failed write leaves
    // it, and the folders, exactly as they were. Throws AppError "Unable to write to <path>",
    // also when the file is read-only.
    void Write(const SettingsModel& settings) const;

    // Deletes the file; when there is none, there is nothing to do. Throws AppError
    // "Unable to delete <path>" when the file stays.
    void Remove() const;

private:
    std::string path_;
};

} // namespace tessaline
