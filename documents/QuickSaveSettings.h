#pragma once
// Reactions of the settings-page controls that govern Quick Save. The window calls them on
// the user's own clicks and key presses only; setting a control from code runs none of them.

#include <string>
#include <string_view>

#include "documents/Shell.h"

namespace tessaline {

inline constexpr const char* kBadFileNameCharacterWarning = "파일명으로 부적합한 문자가 입력되었습니다.";
inline constexpr const char* kBackupFolderCaption = "백업파일들을 담을 폴더를 선택하세요";

// A key press in the prefix field; `typed` is the text the key types (empty for keys that type
// nothing). Warns for a character a file name cannot hold, otherwise clears the status line.
// The character is typed all the same.
void EdtFileHeaderKeyDown(std::string_view typed, Shell& shell);

// The check boxes "저장후 원본 삭제" / "원본 삭제시 백업" and the backup folder field.
struct BackupControls {
    bool DelOriginal = true;
    bool Backup = false;
    bool BackupEnabled = true;
    std::string BackupFolder;
};

// The side button of the backup folder field: a confirmed choice replaces the folder.
void EdtBackupFolderButtonClick(BackupControls& controls, Shell& shell);

// After the user clicked "저장후 원본 삭제" (DelOriginal already holds its new state).
void ChkDelOriginalClick(BackupControls& controls);

// After the user clicked "원본 삭제시 백업" (Backup already holds its new state).
void ChkBackupClick(BackupControls& controls, Shell& shell);

} // namespace tessaline
