#pragma once
// Everything the settings file keeps: the main window's size and the state of every option
// control. Each entry bears its control's name, which is also its key in the file. Texts are
// UTF-8, as the controls show them; whoever turns them into rules converts them to CP949.

#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace tessaline {

// The main window's design size, which is also its minimum.
inline constexpr int kDesignWidth = 590;
inline constexpr int kDesignHeight = 417;

// Every member starts at the default its control has when no settings file is read.
struct SettingsModel {
    int Width = kDesignWidth;
    int Height = kDesignHeight;
    bool ChkFastOpen = true;
    bool ChkDoubleReturn = true;
    bool ChkIndent = true;
    bool ChkLineEndSpace = true;
    bool ChkDoubleSpace = true;
    bool ChkDot = false;
    std::string EdtLineHead = "*(-_+=[{''‘\"“<「『0123456789";
    std::string EdtLineEnd = ".*~!)-_=]}\"”''’;>?/」』0123456789";
    bool ChkDblResult = false;
    bool ChkDelMarks = true;
    bool ChkDelFlag = true;
    bool ChkNumBreak = true;
    bool ChkShortTitle = true;
    bool ChkPrsv3 = true;
    bool ChkAutoConvert = false;
    bool ChkAutoSave = false;
    bool ChkWordwrap = false;
    bool ChkDelOriginal = true;
    std::string EdtFileHeader = "[#]";
    std::string EdtBackupFolder;
    bool ChkBackup = false;
    bool ChkAutoOpen = true;
    bool ChkAutoDelQueue = true;
    bool ChkHideOnBatch = true;
    bool ChkFastPreview = true;

    bool operator==(const SettingsModel&) const = default;
};

// A window size (integer), a check box (boolean) or an edit field (text).
using SettingsField =
    std::variant<int SettingsModel::*, bool SettingsModel::*, std::string SettingsModel::*>;

struct SettingsEntry {
    std::string_view Key;
    SettingsField Field;
};

// All entries in the order in which they are written: the window size, then the controls in
// the order in which the main window creates them.
inline constexpr std::array<SettingsEntry, 27> kSettingsEntries{{
    {"Width", &SettingsModel::Width},
    {"Height", &SettingsModel::Height},
    {"ChkFastOpen", &SettingsModel::ChkFastOpen},
    {"ChkDoubleReturn", &SettingsModel::ChkDoubleReturn},
    {"ChkIndent", &SettingsModel::ChkIndent},
    {"ChkLineEndSpace", &SettingsModel::ChkLineEndSpace},
    {"ChkDoubleSpace", &SettingsModel::ChkDoubleSpace},
    {"ChkDot", &SettingsModel::ChkDot},
    {"EdtLineHead", &SettingsModel::EdtLineHead},
    {"EdtLineEnd", &SettingsModel::EdtLineEnd},
    {"ChkDblResult", &SettingsModel::ChkDblResult},
    {"ChkDelMarks", &SettingsModel::ChkDelMarks},
    {"ChkDelFlag", &SettingsModel::ChkDelFlag},
    {"ChkNumBreak", &SettingsModel::ChkNumBreak},
    {"ChkShortTitle", &SettingsModel::ChkShortTitle},
    {"ChkPrsv3", &SettingsModel::ChkPrsv3},
    {"ChkAutoConvert", &SettingsModel::ChkAutoConvert},
    {"ChkAutoSave", &SettingsModel::ChkAutoSave},
    {"ChkWordwrap", &SettingsModel::ChkWordwrap},
    {"ChkDelOriginal", &SettingsModel::ChkDelOriginal},
    {"EdtFileHeader", &SettingsModel::EdtFileHeader},
    {"EdtBackupFolder", &SettingsModel::EdtBackupFolder},
    {"ChkBackup", &SettingsModel::ChkBackup},
    {"ChkAutoOpen", &SettingsModel::ChkAutoOpen},
    {"ChkAutoDelQueue", &SettingsModel::ChkAutoDelQueue},
    {"ChkHideOnBatch", &SettingsModel::ChkHideOnBatch},
    {"ChkFastPreview", &SettingsModel::ChkFastPreview},
}};

// The check box or edit field of that control name, or nullptr when there is none.
bool* FindSwitch(SettingsModel& settings, std::string_view control);
const bool* FindSwitch(const SettingsModel& settings, std::string_view control);
std::string* FindText(SettingsModel& settings, std::string_view control);
const std::string* FindText(const SettingsModel& settings, std::string_view control);

struct WindowSize {
    int Width;
    int Height;
    bool operator==(const WindowSize&) const = default;
};

// The size the window opens at: the stored size, raised to the design size where smaller.
WindowSize OpeningSize(const SettingsModel& settings);

} // namespace tessaline
