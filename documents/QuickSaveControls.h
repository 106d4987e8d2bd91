#pragma once
// How the settings page's Quick Save controls (the file-name prefix, "저장후 원본 삭제",
// "원본 삭제시 백업" and the backup folder) answer the user. The window calls these on the
// user's own clicks and key presses only; setting a control from code runs none of them.

#include <string>
#include <string_view>

#include "documents/Shell.h"

namespace tessaline {

inline constexpr const char* kBadFileNameCharacterWarning = "파일명으로 부적합한 문자가 입력되었습니다.";
inline constexpr const char* kBackupFolderCaption = "백업파일들을 담을 폴더를 선택하세요";

// A key typed into the prefix field; `typed` is the text the key types (empty for keys that type
// nothing). Warns for a character a file name cannot hold, otherwise clears the status line.
// The character is typed all the same.
void CheckPrefixKey(std::string_view typed, Shell& shell);

// The state of the deletion and backup controls.
struct BackupControls {
    bool DelOriginal = true;
    bool Backup = false;
    bool BackupEnabled = true;
    std::string BackupFolder;
};

// The backup folder's side button: a confirmed choice replaces the folder.
void ChooseBackupFolder(BackupControls& controls, Shell& shell);

// After "저장후 원본 삭제" was clicked (DelOriginal holds its new state): the backup is possible
// only while originals are deleted.
void FollowDeletion(BackupControls& controls);

// After "원본 삭제시 백업" was clicked (Backup holds its new state): a backup without a folder
// asks for one.
void AskForMissingBackupFolder(BackupControls& controls, Shell& shell);

} // namespace tessaline
