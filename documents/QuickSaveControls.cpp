/*
 * Reacts to the Quick Save controls. The prefix check writes a warning or an empty message through
 * ShowStatus. The folder button and AskForMissingBackupFolder both go through ChooseBackupFolder,
 * and FollowDeletion keeps Backup tied to DelOriginal.
 */
#include "documents/QuickSaveControls.h"

#include "documents/StatusLine.h"

namespace tessaline {

void CheckPrefixKey(std::string_view typed, Shell& shell) {
    constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";
    // Only a one-byte typed text is checked, so an empty text or a multi-byte UTF-8 character
    // never warns.
    const bool bad = typed.size() == 1 && kNotInFileNames.find(typed.front()) != std::string_view::npos;
    ShowStatus(shell, bad ? kBadFileNameCharacterWarning : "");
}

void ChooseBackupFolder(BackupControls& controls, Shell& shell) {
    if (auto folder = shell.AskFolder(kBackupFolderCaption)) controls.BackupFolder = std::move(*folder);
}

void FollowDeletion(BackupControls& controls) {
    controls.BackupEnabled = controls.DelOriginal;
    // Clearing deletion unchecks a checked Backup, but setting deletion again never re-checks it.
    if (controls.Backup) controls.Backup = controls.DelOriginal;
}

void AskForMissingBackupFolder(BackupControls& controls, Shell& shell) {
    if (controls.Backup && controls.BackupFolder.empty()) ChooseBackupFolder(controls, shell);
}

} // namespace tessaline
