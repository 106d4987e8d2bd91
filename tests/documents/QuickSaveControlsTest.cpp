/*
 * Checks the quick-save option helpers that act on a shell and a BackupControls value. They cover
 * the warning shown while a prefix key is typed, how the backup check and its enabled state follow
 * the delete-original check, and when the backup folder chooser opens, either because backup is
 * checked without a folder or because the side button was used.
 */
#include <gtest/gtest.h>

#include "documents/QuickSaveControls.h"
#include "support/ScriptedShell.h"
#include "support/StatusText.h"

namespace tessaline {
namespace {

TEST(CheckPrefixKey, WarnsOnlyForCharactersAFileNameCannotHold) {
    const struct {
        const char* typed;
        bool warns;
    } cases[] = {
        {"?", true}, {"\\", true}, {"/", true},  {":", true},  {"*", true},  {"\"", true}, {"<", true}, {">", true},
        {"|", true}, {"8", false}, {",", false}, {".", false}, {";", false}, {"'", false}, {"", false}, // Backspace
    };
    // Each key gets a fresh shell and must produce exactly one status line: the warning for
    // characters a file name cannot hold, and an empty status for every other key, Backspace
    // included.
    for (const auto& c : cases) {
        test::ScriptedShell shell;
        CheckPrefixKey(c.typed, shell);
        ASSERT_EQ(shell.StatusLines.size(), 1u);
        EXPECT_EQ(shell.StatusLines[0], test::Status(c.warns ? "파일명으로 부적합한 문자가 입력되었습니다." : ""))
            << c.typed;
    }
}

TEST(BackupControls, UncheckingDeletionUnchecksAndDisablesTheBackup) {
    BackupControls controls{.DelOriginal = false, .Backup = true, .BackupEnabled = true, .BackupFolder = "/b"};
    // With deletion off, backup is unchecked and disabled. Turning deletion back on re-enables
    // backup but leaves it unchecked.
    FollowDeletion(controls);
    EXPECT_FALSE(controls.Backup);
    EXPECT_FALSE(controls.BackupEnabled);

    controls.DelOriginal = true;
    FollowDeletion(controls);
    EXPECT_FALSE(controls.Backup);
    EXPECT_TRUE(controls.BackupEnabled);
}

TEST(BackupControls, CheckingTheBackupWithoutAFolderOpensTheChooser) {
    test::ScriptedShell shell;
    BackupControls controls{.DelOriginal = true, .Backup = true, .BackupEnabled = true, .BackupFolder = ""};
    shell.Folders = {std::nullopt};
    AskForMissingBackupFolder(controls, shell);
    EXPECT_EQ(shell.FolderCaptions, std::vector<std::string>{"백업파일들을 담을 폴더를 선택하세요"});
    EXPECT_TRUE(controls.Backup); // cancelled: still checked, still no folder
    EXPECT_EQ(controls.BackupFolder, "");

    shell.Folders = {"/home/reader/backup"};
    AskForMissingBackupFolder(controls, shell);
    EXPECT_EQ(controls.BackupFolder, "/home/reader/backup");

    // Two captions were recorded earlier, one for the cancelled call and one for the chosen
    // folder, so the count staying at two shows no chooser opened.
    AskForMissingBackupFolder(controls, shell); // a folder is set: no chooser
    EXPECT_EQ(shell.FolderCaptions.size(), 2u);
}

TEST(BackupControls, TheSideButtonKeepsTheFolderWhenCancelled) {
    test::ScriptedShell shell;
    BackupControls controls{.BackupFolder = "/kept"};
    shell.Folders = {std::nullopt};
    // When the side button's chooser is cancelled, the folder already set is kept.
    ChooseBackupFolder(controls, shell);
    EXPECT_EQ(controls.BackupFolder, "/kept");
}

} // namespace
} // namespace tessaline
