/*
 * Exercises QueueCommands against a FileQueue, a DocumentState and a scripted shell, with every
 * file written into the folder that FolderTest provides. Each test fills the queue, sets focus or
 * selection, scripts the dialog answers and calls one command. It then checks the queue's paths,
 * the document's current file and text, the files left on disk, and the status lines and dialogs
 * the shell recorded. The commands cover opening, appending, quick saving and moving the focused
 * entry, adding from a dialog, a drop or a command line, batch conversion with disposal of
 * originals, and joining selected entries into one file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "documents/QueueCommands.h"
#include "documents/StatusLine.h"
#include "paths/TextFileSearch.h"
#include "system/AppError.h"
#include "reflow/Pipeline.h"
#include "support/Converted.h"
#include "support/FolderTest.h"
#include "support/ScriptedShell.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using test::Converted;

// Fixture that wires one DocumentState and one scripted shell into both DocumentCommands and
// QueueCommands, so the command under test and the checks see the same document and the same
// recorded dialogs. Members are built in declaration order, and documents_ and commands_ take
// references to the members declared above them.
class Queue : public test::FolderTest {
protected:
    // Only sets rows to selected; rows not named keep whatever selection state they already had.
    void Select(std::initializer_list<std::size_t> rows) {
        for (std::size_t row : rows) queue_.SetSelected(row, true);
    }

    test::ScriptedShell shell_;
    DocumentState doc_;
    FileQueue queue_;
    DocumentCommands documents_{doc_, shell_};
    QueueCommands commands_{queue_, doc_, documents_, shell_};
    // Both are default-constructed; a test that changes an options_ field keeps that change for
    // all of its later calls and loop passes.
    ReflowOptions rules_;
    ProgramOptions options_;
};

TEST_F(Queue, OpensTheFocusedEntryAndShowsItOnTheSourceTab) {
    queue_.Append({Write("a.txt", "ab\r\n"), Write("b.txt", "cd\r\n")});
    queue_.SetFocused(1);
    // Opening loads the focused file's raw bytes with CRLF kept, shows them on the source pane and
    // counts one switch to the source tab.
    commands_.OpenFocused(rules_);
    EXPECT_EQ(doc_.CurrentFile, Path("b.txt"));
    ASSERT_EQ(shell_.Shown.size(), 1u);
    EXPECT_EQ(shell_.Shown[0].Text, "cd\r\n");
    EXPECT_EQ(shell_.Shown[0].Where, Pane::Source);
    EXPECT_EQ(shell_.SourceTabSelections, 1);

    // a.txt is deleted and row 0 is focused, so the next open targets a file that no longer
    // exists; the current file and the tab count must stay as they were.
    fs::remove(Path("a.txt"));
    queue_.SetFocused(0);
    commands_.OpenFocused(rules_); // gone: nothing happens
    EXPECT_EQ(doc_.CurrentFile, Path("b.txt"));
    EXPECT_EQ(shell_.SourceTabSelections, 1);
}

TEST_F(Queue, CommandsOnAnEmptyQueueDoNothing) {
    // Each command runs with no entries and no focus, and the expectations hold only if none of
    // them reports a status or loads any text.
    commands_.OpenFocused(rules_);
    commands_.AppendFocused(options_);
    commands_.QuickSaveFocused(rules_, options_);
    commands_.MoveFocused(-1);
    commands_.ProcessQueue(rules_, options_);
    EXPECT_TRUE(shell_.StatusLines.empty());
    EXPECT_EQ(doc_.SourceText, "");
}

TEST_F(Queue, AppendsTheFocusedEntry) {
    queue_.Append({Write("a.txt", "x\r\n"), Write("b.txt", "y\r\n")});
    commands_.OpenFocused(rules_);
    queue_.SetFocused(1);
    // Batch hiding is turned off so that the appended result is shown and can be checked.
    options_.ChkHideOnBatch = false;
    commands_.AppendFocused(options_);
    // Appending joins the current text and the focused file's text with one blank line, "x\r\n" +
    // "\r\n" + "y\r\n", while the current file stays a.txt.
    EXPECT_EQ(doc_.SourceText, "x\r\n\r\ny\r\n");
    EXPECT_EQ(doc_.CurrentFile, Path("a.txt"));
    EXPECT_EQ(shell_.Shown.back().Text, "x\r\n\r\ny\r\n");

    // Unlike OpenFocused, appending a focused entry whose file is gone raises AppError instead of
    // doing nothing.
    fs::remove(Path("b.txt"));
    EXPECT_THROW(commands_.AppendFocused(options_), AppError);
}

TEST_F(Queue, QuickSavesTheFocusedEntry) {
    queue_.Append(Write("a.txt", "ab\r\n"));
    commands_.QuickSaveFocused(rules_, options_);
    // The converted copy is written beside the original under the "[#]" prefix, and nothing is
    // previewed.
    EXPECT_EQ(Files(), std::set<std::string>{"[#]a.txt"});
    EXPECT_TRUE(shell_.Shown.empty());
}

TEST_F(Queue, MovesTheFocusedEntryUpAndDownButNotPastTheEnds) {
    queue_.Append(std::vector<std::string>{"a", "b", "c"});
    queue_.SetSelected(0, true);
    // Row 0 is already at the top, so moving it up changes nothing; moving it down swaps it with
    // b, and the focus follows to row 1.
    commands_.MoveFocused(-1);
    EXPECT_EQ(queue_.Paths(), (std::vector<std::string>{"a", "b", "c"}));
    commands_.MoveFocused(+1);
    EXPECT_EQ(queue_.Paths(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(queue_.Focused(), 1u);
    EXPECT_TRUE(queue_.IsSelected(1)); // the selection moves with the entry
    // The first of these moves puts a last; the second finds it already at the end and leaves the
    // order unchanged.
    commands_.MoveFocused(+1);
    commands_.MoveFocused(+1);
    EXPECT_EQ(queue_.Paths(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(Queue, RemovesSelectedAndMissingEntries) {
    const std::string a = Write("a.txt", "a"), b = Write("b.txt", "b");
    queue_.Append({a, Path("gone.txt"), b, folder_.string(), a});
    Select({2, 4});
    queue_.SetFocused(3);
    // Rows 2 (b) and 4 (the second a) are removed. The focused folder entry shifts from row 3 to
    // row 2 because one removed row came before it.
    commands_.RemoveSelected();
    EXPECT_EQ(queue_.Paths(), (std::vector<std::string>{a, Path("gone.txt"), folder_.string()}));
    EXPECT_EQ(queue_.Focused(), 2u);

    // Removing missing entries drops gone.txt and also the folder entry, leaving only a, and
    // reports the clean-up on the status line.
    commands_.RemoveMissing();
    EXPECT_EQ(queue_.Paths(), std::vector<std::string>{a});
    EXPECT_EQ(shell_.LastStatus(), "존재하지 않는 파일을 목록에서 정리하였습니다");
}

TEST(ShortenForRow, DropsLeadingFoldersUntilTheNameFits) {
    // Width is the byte count, so room is measured in characters of this ASCII path.
    auto width = [](std::string_view text) { return static_cast<int>(text.size()); };
    const std::string path = "/novels/long series/part 12.txt";
    const struct {
        int room;
        std::string shown;
    } cases[] = {
        {100, path},
        {static_cast<int>(path.size()), ">novels/long series/part 12.txt"}, // ">" counts from the start
        {25, ">long series/part 12.txt"},
        {12, ">part 12.txt"},
        {3, ">part 12.txt"}, // never less than the file name
    };
    // The cases trace the dropping. At room 25, ">novels/long series/part 12.txt" (31) is too
    // wide, so "novels/" goes and ">long series/part 12.txt" (24) fits. At room 12, only ">part
    // 12.txt" (12) fits.
    for (const auto& c : cases) EXPECT_EQ(ShortenForRow(path, c.room, width), c.shown) << c.room;
    // A bare name has no folder to drop, so it comes back unchanged and without the ">" marker,
    // however narrow the room.
    EXPECT_EQ(ShortenForRow("a-very-long-name.txt", 3, width), "a-very-long-name.txt");
}

TEST_F(Queue, AddingFromTheDialogOpensTheFirstChosenFile) {
    const std::vector<std::string> chosen = {Write("c.txt", "cc\r\n"), Write("a.txt", "aa\r\n"), Path("typed.txt")};
    // The dialog is run with automatic opening on and then off. Both times all three names,
    // including typed.txt, which is not on disk, enter the queue in dialog order; the first name
    // is opened only when automatic opening is on.
    for (bool autoOpen : {true, false}) {
        queue_.Clear();
        doc_ = {};
        options_.ChkAutoOpen = autoOpen;
        shell_.OpenNames = {chosen};
        commands_.AddFromDialog(rules_, options_);
        EXPECT_EQ(queue_.Paths(), chosen);
        EXPECT_EQ(doc_.CurrentFile, autoOpen ? chosen[0] : "");
    }
    // The dialog is offered the text-file filter.
    EXPECT_EQ(shell_.OpenFilters.front(), "텍스트 파일|*.txt");
    EXPECT_EQ(shell_.SourceTabSelections, 0); // the tab stays as it was

    shell_.OpenNames = {{}}; // cancelled: no names
    commands_.AddFromDialog(rules_, options_);
    // The cancelled dialog leaves the three entries from the last loop pass untouched.
    EXPECT_EQ(queue_.Size(), 3u);
}

TEST_F(Queue, DroppedFoldersAreSearchedForTextFilesInNameOrder) {
    Write("drop/b.TXT", "b");
    Write("drop/a.txt", "a");
    Write("drop/notes.doc", "n");
    Write("drop/10화.txt", "10");
    Write("drop/2화.txt", "2");
    Write("drop/sub/deep.txt", "d");
    Write("drop/.hidden.txt", "h");
    Write("elsewhere/linked.txt", "l");
    // The linked folder checks that the search does not follow folder links: linked.txt must not
    // appear in the result.
    fs::create_directory_symlink(Path("elsewhere"), Path("drop/link-to-folder"));

    // The expected order includes the hidden file, places "2화" before "10화" as numbers rather than
    // characters, accepts the upper-case .TXT extension, searches subfolders and skips notes.doc.
    EXPECT_EQ(GetChildFiles(Path("drop")).Files,
              (std::vector<std::string>{Path("drop/.hidden.txt"), Path("drop/2화.txt"), Path("drop/10화.txt"),
                                        Path("drop/a.txt"), Path("drop/b.TXT"), Path("drop/sub/deep.txt")}));
}

TEST_F(Queue, DropQueuesFilesAndFolderContentsAndOpensOnlyAFirstFile) {
    const std::string file = Write("x.txt", "xx\r\n");
    Write("folder/a.txt", "a");
    const struct {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::string> queued;
        std::string opened;
    } cases[] = {
        {"a file, then a folder", {file, Path("folder")}, {file, Path("folder/a.txt")}, file},
        {"a folder first opens nothing", {Path("folder"), file}, {Path("folder/a.txt"), file}, ""},
        {"a link text is ignored", {"https://example.org/novel", file}, {file}, ""},
        {"the same file twice", {file, file}, {file, file}, file},
    };
    // A dropped folder's text files are expanded into the queue where the folder stood. Only a
    // file dropped first is opened, so a leading folder or link text leaves the document empty,
    // and a file dropped twice is queued twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue_.Clear();
        doc_ = {};
        commands_.AddDropped(c.names, rules_, options_);
        EXPECT_EQ(queue_.Paths(), c.queued);
        EXPECT_EQ(doc_.CurrentFile, c.opened);
    }
}

TEST_F(Queue, AutomaticConversionAndSavingFollowAnAutomaticOpen) {
    const struct {
        bool autoConvert, autoSave, converted;
        std::set<std::string> files;
    } cases[] = {
        {false, false, false, {"a.txt"}},
        {true, false, true, {"a.txt"}},
        {false, true, false, {"a.txt"}},
        {true, true, true, {"[#]a.txt"}},
    };
    // Conversion happens only when automatic conversion is on. "[#]a.txt" is written only when
    // automatic saving and conversion are both on; saving alone writes nothing.
    for (const auto& c : cases) {
        // Wiping the folder removes the previous case's output, so Files() shows only what this
        // case wrote.
        fs::remove_all(folder_);
        queue_.Clear();
        doc_ = {};
        options_.ChkAutoConvert = c.autoConvert;
        options_.ChkAutoSave = c.autoSave;
        commands_.AddDropped({Write("a.txt", "ab\r\n")}, rules_, options_);
        EXPECT_EQ(doc_.ResultValid, c.converted);
        EXPECT_EQ(Files(), c.files);
        EXPECT_EQ(shell_.Shown.back().Where, Pane::Source); // the tab stays on the source
    }
}

TEST_F(Queue, AFirstDroppedFileThatCannotBeReadStopsTheDrop) {
    const std::string later = Write("later.txt", "l");
    // The unreadable first name is queued, opening it throws AppError, and later.txt never enters
    // the queue.
    EXPECT_THROW(commands_.AddDropped({"/proc/self/mem", later}, rules_, options_), AppError);
    EXPECT_EQ(queue_.Paths(), std::vector<std::string>{"/proc/self/mem"});
}

TEST_F(Queue, BatchConvertsAndQuickSavesEveryQueuedFile) {
    options_.ChkDelOriginal = false;
    options_.ChkAutoDelQueue = false;
    queue_.Append({Write("a.txt", "a1\r\n"), Write("b.txt", "b1\r\n"), Write("c.txt", "c1\r\n")});
    // Deletion of originals and queue clearing are both off, so each entry is opened, converted
    // and quick-saved in turn, and all originals stay. The document ends holding the last file,
    // c.txt, in converted form.
    commands_.ProcessQueue(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "[#]a.txt", "[#]b.txt", "[#]c.txt"}));
    EXPECT_EQ(Read(Path("[#]b.txt")), Converted("b1\r\n"));
    EXPECT_EQ(shell_.LastStatus(), "3 개 파일 변환 저장 완료");
    EXPECT_EQ(queue_.Size(), 3u);
    EXPECT_TRUE(shell_.Shown.empty()); // previews are off during batch work by default
    EXPECT_EQ(doc_.CurrentFile, Path("c.txt"));
    EXPECT_TRUE(doc_.ResultValid);
}

TEST_F(Queue, BatchSkipsMissingFilesAndClearsTheQueueWhenAsked) {
    for (bool autoDel : {false, true}) {
        SCOPED_TRACE(autoDel);
        fs::remove_all(folder_);
        queue_.Clear();
        queue_.Append({Write("a.txt", "a1\r\n"), Path("gone.txt"), Write("c.txt", "c1\r\n")});
        options_.ChkAutoDelQueue = autoDel;
        options_.ChkHideOnBatch = false;
        commands_.ProcessQueue(rules_, options_);
        // The count is 2 because gone.txt is skipped. Under the default disposal both originals
        // leave the folder, so only the two outputs remain.
        EXPECT_EQ(shell_.LastStatus(), "2 개 파일 변환 저장 완료, 원본은 휴지통으로");
        EXPECT_EQ(Files(), (std::set<std::string>{"[#]a.txt", "[#]c.txt"}));
        // When queue clearing is on, every entry goes, including the skipped one.
        EXPECT_EQ(queue_.Size(), autoDel ? 0u : 3u);
        // With batch hiding off, the last pane shown is the converted result.
        EXPECT_EQ(shell_.Shown.back().Where, Pane::Converted);
    }
}

TEST_F(Queue, BatchMovesOriginalsIntoTheBackupFolderAndAsksOnlyAboutOlderBackups) {
    options_.ChkBackup = true;
    options_.EdtBackupFolder = Path("backup");
    Write("backup/b.txt", "older b");
    // Two originals named a.txt: the second must not replace the backup the batch just made.
    queue_.Append({Write("one/a.txt", "first\r\n"), Write("two/a.txt", "second\r\n"), Write("b.txt", "b1\r\n")});
    // Only one answer is scripted: Yes, to replace the older backup/b.txt. The second a.txt must
    // not raise any question.
    shell_.Answers = {Answer::Yes};
    commands_.ProcessQueue(rules_, options_);

    EXPECT_EQ(shell_.Questions.size(), 1u); // about b.txt only
    EXPECT_EQ(Read(Path("backup/a.txt")), "first\r\n");
    EXPECT_EQ(Read(Path("two/a.txt")), "second\r\n"); // stays where it was
    EXPECT_EQ(Read(Path("backup/b.txt")), "b1\r\n");
    EXPECT_TRUE(fs::exists(Path("one/[#]a.txt")) && fs::exists(Path("two/[#]a.txt")) && fs::exists(Path("[#]b.txt")));
    // The status names the backup folder and counts one kept original, the second a.txt.
    EXPECT_EQ(shell_.LastStatus(), "3 개 파일 변환 저장 완료, 원본은 백업폴더로 (" + Path("backup") + ") (원본 보존: 1개)");
}

TEST_F(Queue, TheBatchsLastStatusCountsTheOriginalsOfEachPlaceTheyWentTo) {
    options_.ChkBackup = true;
    options_.EdtBackupFolder = Path("backup");
    Write("backup/b.txt", "older b");
    Write("backup/c.txt", "older c");
    queue_.Append({Write("a.txt", "a1\r\n"), Write("b.txt", "b1\r\n"), Write("c.txt", "c1\r\n")});
    shell_.Answers = {Answer::No, Answer::Cancel}; // b.txt to the trash, c.txt stays
    commands_.ProcessQueue(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]a.txt", "[#]b.txt", "[#]c.txt", "c.txt", "backup/a.txt",
                                              "backup/b.txt", "backup/c.txt"}));
    // The status splits the three originals by where they went: a.txt to the backup folder without
    // a question, b.txt to the trash after No, and c.txt kept after Cancel.
    EXPECT_EQ(shell_.LastStatus(),
              "3 개 파일 변환 저장 완료, 원본은 휴지통으로 1개, 백업폴더로 (" + Path("backup") + ") 1개, 그대로 1개");
}

TEST_F(Queue, BatchLeavesAnEmptyFileInPlace) {
    queue_.Append({Write("empty.txt", ""), Write("a.txt", "a1\r\n")});
    // The empty original stays in place with no "[#]" output, yet the status still counts two
    // files.
    commands_.ProcessQueue(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"empty.txt", "[#]a.txt"}));
    EXPECT_EQ(shell_.LastStatus(), "2 개 파일 변환 저장 완료, 원본은 휴지통으로");
}

TEST_F(Queue, AFailingSaveEndsTheBatchAndKeepsTheOriginals) {
    // A prefix naming a missing folder makes the first save fail. AppError ends the batch, both
    // originals and both queue rows are kept, and no completion status appears.
    options_.EdtFileHeader = "no-such-folder/";
    queue_.Append({Write("a.txt", "a1\r\n"), Write("b.txt", "b1\r\n")});
    EXPECT_THROW(commands_.ProcessQueue(rules_, options_), AppError);
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(queue_.Size(), 2u);
    EXPECT_EQ(shell_.LastStatus().find("개 파일 변환 저장 완료"), std::string::npos);
}

TEST_F(Queue, JoinsTheSelectedEntriesInQueueOrder) {
    queue_.Append({Write("a.txt", "x\r\n"), Write("skip.txt", "s\r\n"), Write("b.txt", "y\r\n")});
    Select({0, 2});
    // The scripted answer repeats the proposed default, which is "[합침]" followed by the first
    // joined file's name.
    shell_.Texts = {std::string("[합침]a.txt")};
    commands_.JoinSelected(rules_, options_);

    // Only rows 0 and 2 are joined, in queue order, with a blank line between their texts: "x\r\n"
    // + "\r\n" + "y\r\n".
    EXPECT_EQ(doc_.SourceText, "x\r\n\r\ny\r\n");
    EXPECT_EQ(doc_.CurrentFile, Path("a.txt"));
    ASSERT_EQ(shell_.Prompts.size(), 1u);
    EXPECT_EQ(shell_.Prompts[0],
              "파일 이어붙이기|파일명을 입력해주세요.\r\n첫번째 파일과 같은 폴더에 저장됩니다.|[합침]a.txt");
    EXPECT_EQ(Read(Path("[합침]a.txt")), Converted("x\r\n\r\ny\r\n"));
    EXPECT_EQ(shell_.Information, std::vector<std::string>{"파일 이어붙이기 완료!"});
    // Joining only adds the new file: the sources remain and the queue keeps all three rows.
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "skip.txt", "b.txt", "[합침]a.txt"}));
    EXPECT_EQ(queue_.Size(), 3u);
}

TEST_F(Queue, JoiningTakesTheNameRelativeToTheFirstFilesFolder) {
    queue_.Append(Write("novel/a.txt", "x\r\n"));
    Select({0});
    // The first name is relative and resolves against the first file's folder, giving
    // novel/sub/joined. The second name is absolute and is used as given.
    shell_.Texts = {std::string("sub/joined"), Path("elsewhere.txt")};
    // The subfolder is created first, so the relative target has an existing folder to land in.
    Write("novel/sub/.keep", "");
    commands_.JoinSelected(rules_, options_);
    EXPECT_TRUE(fs::exists(Path("novel/sub/joined")));
    commands_.JoinSelected(rules_, options_);
    EXPECT_TRUE(fs::exists(Path("elsewhere.txt")));
}

TEST_F(Queue, JoiningWithNothingSelectedWritesTheCurrentDocument) {
    ASSERT_TRUE(documents_.LoadTxt(Write("a.txt", "x\r\n")));
    // a.txt is queued but not selected, so the join takes the loaded document and still proposes a
    // name built from its file.
    queue_.Append(Path("a.txt"));
    shell_.Texts = {std::string("out.txt")};
    commands_.JoinSelected(rules_, options_);
    EXPECT_EQ(shell_.Prompts[0].substr(shell_.Prompts[0].rfind('|') + 1), "[합침]a.txt");
    EXPECT_EQ(Read(Path("out.txt")), Converted("x\r\n"));
}

TEST_F(Queue, CancellingAJoinWritesNothing) {
    queue_.Append({Write("a.txt", "x\r\n"), Write("b.txt", "y\r\n")});
    Select({0, 1});
    shell_.Texts = {std::nullopt};
    // Cancelling the name prompt reports the cancellation, writes nothing and leaves the document
    // without a converted result.
    commands_.JoinSelected(rules_, options_);
    EXPECT_EQ(shell_.Information, std::vector<std::string>{"파일 이어붙이기 취소됨"});
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(doc_.ResultValid);
}

TEST_F(Queue, AJoinWhoseFirstEntryIsGoneStopsBeforeAsking) {
    ASSERT_TRUE(documents_.LoadTxt(Write("open.txt", "o\r\n")));
    queue_.Append({Path("gone.txt"), Write("b.txt", "y\r\n")});
    Select({0, 1});
    // The missing first entry throws before any prompt appears, and the open document keeps its
    // text.
    EXPECT_THROW(commands_.JoinSelected(rules_, options_), AppError);
    EXPECT_TRUE(shell_.Prompts.empty());
    EXPECT_EQ(doc_.SourceText, "o\r\n");
    EXPECT_EQ(Files(), (std::set<std::string>{"open.txt", "b.txt"}));
}

// --- The batch disposes of an original only while it is the file it opened ---

TEST_F(Queue, BatchKeepsAnOriginalThatChangedMeanwhileAndCountsIt) {
    options_.ChkAutoDelQueue = false;
    queue_.Append({Write("a.txt", "a1\r\n"), Write("b.txt", "b1\r\n"), Write("c.txt", "c1\r\n")});
    // The status hook appends to b.txt right after its open is reported, so the file on disk no
    // longer matches what was converted. The batch therefore keeps b.txt and counts it as
    // preserved.
    shell_.OnStatus = [&](const std::string& message) {
        if (message == "b.txt 열기 완료.") std::ofstream(Path("b.txt"), std::ios::app) << "b2\r\n";
    };
    commands_.ProcessQueue(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"b.txt", "[#]a.txt", "[#]b.txt", "[#]c.txt"}));
    EXPECT_EQ(Read(Path("b.txt")), "b1\r\nb2\r\n");
    EXPECT_EQ(shell_.LastStatus(), "3 개 파일 변환 저장 완료, 원본은 휴지통으로 (원본 보존: 1개)");
}

TEST_F(Queue, BatchOffersTheBackupFolderChooserOnce) {
    options_.ChkBackup = true;
    options_.EdtBackupFolder = "";
    // With no backup folder set, the chooser runs once per batch, so the second scripted folder
    // must stay unused. A chosen folder receives both originals; cancelling keeps both originals
    // and counts them as preserved.
    for (const std::optional<std::string>& chosen :
         {std::optional<std::string>(Path("chosen")), std::optional<std::string>()}) {
        SCOPED_TRACE(chosen.value_or("cancelled"));
        fs::remove_all(folder_);
        // The chosen folder exists in both passes, so only the scripted answer differs between
        // them.
        fs::create_directories(Path("chosen"));
        queue_.Clear();
        queue_.Append({Write("a.txt", "a1\r\n"), Write("b.txt", "b1\r\n")});
        shell_.FolderCaptions.clear();
        shell_.Folders = {chosen, Path("never-asked")};
        commands_.ProcessQueue(rules_, options_);
        EXPECT_EQ(shell_.FolderCaptions.size(), 1u);
        if (chosen) {
            EXPECT_EQ(Files(), (std::set<std::string>{"[#]a.txt", "[#]b.txt", "chosen/a.txt", "chosen/b.txt"}));
            EXPECT_EQ(shell_.LastStatus(), "2 개 파일 변환 저장 완료, 원본은 백업폴더로 (" + *chosen + ")");
        } else {
            EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "b.txt", "[#]a.txt", "[#]b.txt"}));
            EXPECT_EQ(shell_.LastStatus(), "2 개 파일 변환 저장 완료 (원본 보존: 2개)");
        }
    }
}

TEST_F(Queue, BatchCountsOriginalsThatCouldNotBeMoved) {
    options_.ChkBackup = true;
    options_.EdtBackupFolder = Path("no-such-folder");
    queue_.Append({Write("a.txt", "a1\r\n"), Write("b.txt", "b1\r\n")});
    std::vector<std::string> reports;
    // Collects every status line that mentions a failure. Each line reports the saved output
    // together with the failed move that kept the original.
    shell_.OnStatus = [&](const std::string& message) {
        if (message.find("실패") != std::string::npos) reports.push_back(message);
    };
    commands_.ProcessQueue(rules_, options_);
    EXPECT_EQ(reports,
              (std::vector<std::string>{
                  Path("[#]a.txt") + " 저장 완료, 원본 보존: 백업폴더로 옮기기 실패 (No such file or directory)",
                  Path("[#]b.txt") + " 저장 완료, 원본 보존: 백업폴더로 옮기기 실패 (No such file or directory)"}));
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "b.txt", "[#]a.txt", "[#]b.txt"}));
    EXPECT_EQ(shell_.LastStatus(), "2 개 파일 변환 저장 완료 (원본 보존: 2개)");
}

TEST_F(Queue, ABatchWithANulInThePrefixWritesNothingAndKeepsEveryOriginal) {
    // The two-byte prefix has an embedded NUL, so it cannot form a valid path. The batch throws,
    // writes no output and leaves every original in place.
    options_.EdtFileHeader = std::string("x\0", 2);
    queue_.Append({Write("a.txt", "a1\r\n"), Write("b.txt", "b1\r\n")});
    EXPECT_THROW(commands_.ProcessQueue(rules_, options_), AppError);
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "b.txt"}));
}

// --- Only regular files enter the queue ---

TEST_F(Queue, FifosDevicesAndSocketsAreNotQueued) {
    const std::string file = Write("a.txt", "a\r\n");
    ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0644), 0);
    Write("folder/b.txt", "b");
    ASSERT_EQ(mkfifo(Path("folder/pipe.txt").c_str(), 0644), 0);
    // A link that leads nowhere is passed over without a word, as a dropped name that is no file.
    fs::create_symlink(Path("nowhere"), Path("folder/gone.txt"));
    // When several names are refused, the status names the first and counts the rest: "null 외 1 개"
    // covers /dev/null plus folder/pipe.txt.
    const struct {
        const char* name;
        std::vector<std::string> dropped;
        std::vector<std::string> queued;
        std::string status;
    } cases[] = {
        {"a dropped FIFO",
         {Path("fifo.txt"), file},
         {file},
         "일반 파일이 아니라서 대기열에 넣지 않았습니다 : fifo.txt"},
        {"a device and a FIFO in a folder",
         {"/dev/null", Path("folder")},
         {Path("folder/b.txt")},
         "일반 파일이 아니라서 대기열에 넣지 않았습니다 : null 외 1 개"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue_.Clear();
        commands_.AddDropped(c.dropped, rules_, options_);
        EXPECT_EQ(queue_.Paths(), c.queued);
        EXPECT_EQ(shell_.LastStatus(), c.status);
    }

    queue_.Clear();
    // The add dialog applies the same check: the FIFO is refused, while a typed name not yet on
    // disk still enters the queue.
    shell_.OpenNames = {{Path("fifo.txt"), file, Path("typed.txt")}};
    commands_.AddFromDialog(rules_, options_);
    EXPECT_EQ(queue_.Paths(), (std::vector<std::string>{file, Path("typed.txt")}));
    EXPECT_EQ(shell_.LastStatus(), "일반 파일이 아니라서 대기열에 넣지 않았습니다 : fifo.txt");

}

TEST_F(Queue, NamedFilesThatDoNotExistAreReportedWhereDroppedOnesAreIgnored) {
    const std::string file = Write("a.txt", "a\r\n");
    ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0644), 0);
    const struct {
        const char* name;
        std::vector<std::string> named;
        std::string status;
    } cases[] = {
        {"one missing name", {Path("없는파일.txt")}, "파일을 찾을 수 없습니다 : 없는파일.txt"},
        {"several, counted",
         {Path("x.txt"), file, Path("y.txt"), Path("z.txt")},
         "파일을 찾을 수 없습니다 : x.txt 외 2 개"},
        {"beside a refused name",
         {Path("fifo.txt"), Path("x.txt")},
         "일반 파일이 아니라서 대기열에 넣지 않았습니다 : fifo.txt, 파일을 찾을 수 없습니다 : x.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue_.Clear();
        // Missing named files are reported with the first one's file name and a count of the rest.
        // A refusal message and a not-found message are joined with a comma.
        commands_.AddNamed(c.named, rules_, options_);
        EXPECT_EQ(shell_.LastStatus(), c.status);
    }

    shell_.StatusLines.clear();
    commands_.AddDropped({Path("x.txt")}, rules_, options_);
    EXPECT_EQ(shell_.LastStatus(), "<none>");
}

TEST_F(Queue, ANamedFileOpenedIsChosenAndShownInTheTabThatIsUpWhereADroppedOneShowsItsText) {
    queue_.Append({Write("a.txt", "a\r\n"), Write("b.txt", "b\r\n")});
    Select({0, 1});
    queue_.SetFocused(0);
    // Named again: the new entry is the one chosen, not the first of that name.
    commands_.AddNamed({Path("a.txt"), Write("named.txt", "n\r\n")}, rules_, options_);
    // The named a.txt is appended as row 2 and opened. The selection is replaced by that one row,
    // focus moves to it, and the shell is asked once to show the chosen entry instead of its text.
    EXPECT_EQ(doc_.CurrentFile, Path("a.txt"));
    EXPECT_EQ(queue_.Size(), 4u);
    EXPECT_EQ(queue_.Focused(), 2u);
    EXPECT_EQ(queue_.SelectedPaths(), std::vector<std::string>{Path("a.txt")});
    EXPECT_TRUE(queue_.IsSelected(2));
    EXPECT_EQ(shell_.ChosenShowings, 1);
    EXPECT_TRUE(shell_.Shown.empty());

    // A dropped file is opened and its text is shown on the source pane, but the focus and the
    // chosen-entry count stay where they were.
    commands_.AddDropped({Write("dropped.txt", "d\r\n")}, rules_, options_);
    EXPECT_EQ(doc_.CurrentFile, Path("dropped.txt"));
    EXPECT_EQ(queue_.Focused(), 2u);
    EXPECT_EQ(shell_.ChosenShowings, 1);
    ASSERT_EQ(shell_.Shown.size(), 1u);
    EXPECT_EQ(shell_.Shown[0].Where, Pane::Source);

    // Not opened: nothing is chosen.
    options_.ChkAutoOpen = false;
    commands_.AddNamed({Write("later.txt", "l\r\n")}, rules_, options_);
    EXPECT_EQ(doc_.CurrentFile, Path("dropped.txt"));
    EXPECT_EQ(queue_.Focused(), 2u);
    EXPECT_EQ(shell_.ChosenShowings, 1);
}

// --- Joining asks before replacing, and never writes over what it joins ---

TEST_F(Queue, JoiningNeverWritesOverOneOfItsSources) {
    queue_.Append({Write("a.txt", "x\r\n"), Write("b.txt", "y\r\n")});
    Select({0, 1});
    // The first typed name is one of the sources, so it is refused with a notice and asked for
    // again. The second name is free, so no overwrite question arises.
    shell_.Texts = {std::string("b.txt"), std::string("joined.txt")};
    commands_.JoinSelected(rules_, options_);
    EXPECT_EQ(shell_.Information, (std::vector<std::string>{"이어붙이는 파일과 같은 이름으로는 저장할 수 없습니다",
                                                            "파일 이어붙이기 완료!"}));
    ASSERT_EQ(shell_.Prompts.size(), 2u);
    EXPECT_EQ(shell_.Prompts[1].substr(shell_.Prompts[1].rfind('|') + 1), "b.txt"); // asked again with it
    EXPECT_EQ(Read(Path("b.txt")), "y\r\n");
    EXPECT_EQ(Read(Path("joined.txt")), Converted("x\r\n\r\ny\r\n"));
    EXPECT_TRUE(shell_.Questions.empty());
}

TEST_F(Queue, JoiningAsksBeforeReplacingAFile) {
    const struct {
        const char* name;
        Answer answer;
        std::string taken; // what taken.txt holds afterwards
        std::vector<std::string> information;
    } cases[] = {
        {"Yes replaces it", Answer::Yes, "joined", {"파일 이어붙이기 완료!"}},
        {"No asks for another name", Answer::No, "earlier", {"파일 이어붙이기 완료!"}},
        {"Cancel joins nothing", Answer::Cancel, "earlier", {"파일 이어붙이기 취소됨"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        queue_.Clear();
        queue_.Append({Write("a.txt", "x\r\n")});
        Select({0});
        Write("taken.txt", "earlier");
        shell_.Questions.clear();
        shell_.Information.clear();
        // Each case types taken.txt first. Yes writes over it, No goes on to other.txt, and Cancel
        // ends the join with taken.txt unchanged.
        shell_.Texts = {std::string("taken.txt"), std::string("other.txt")};
        shell_.Answers = {c.answer};
        commands_.JoinSelected(rules_, options_);
        EXPECT_EQ(shell_.Questions, std::vector<std::string>{"Confirm|taken.txt 파일이 이미 있습니다. 덮어씌울까요?"});
        EXPECT_EQ(Read(Path("taken.txt")), c.taken == "joined" ? Converted("x\r\n") : c.taken);
        EXPECT_EQ(fs::exists(Path("other.txt")), c.answer == Answer::No);
        EXPECT_EQ(shell_.Information, c.information);
        shell_.Texts.clear();
    }
}

TEST_F(Queue, JoiningProposesAShownNameThatGivesItsBytesBack) {
    const std::string cp949 = "\xB0\xA1.txt"; // "가.txt" in CP949
    const std::string joinedCp949 = "[\xC7\xD5\xC4\xA7]"; // "[합침]" in CP949
    const struct {
        const char* what;
        std::string name;
        std::string proposed;
        std::string typed;
        std::string written;
    } cases[] = {
        {"CP949, as proposed", cp949, "[합침]가.txt (CP949)", "[합침]가.txt (CP949)", joinedCp949 + cp949},
        {"CP949, changed", cp949, "[합침]가.txt (CP949)", "[합침]가 완결.txt (CP949)", joinedCp949 + "\xB0\xA1 \xBF\xCF\xB0\xE1.txt"},
        {"CP949, the mark taken away", cp949, "[합침]가.txt (CP949)", "[합침]가.txt", "[합침]가.txt"},
        {"neither encoding", "\xB0\xFF.txt", "[합침]＼xB0＼xFF.txt", "[합침]＼xB0＼xFF.txt", "[합침]\xB0\xFF.txt"},
        {"into a folder typed with an escape", cp949, "[합침]가.txt (CP949)", "sub＼xC7/a.txt", "sub\xC7/a.txt"},
    };
    // A CP949 name is proposed as readable text marked "(CP949)". A typed name that keeps the mark
    // is written back as CP949 bytes, and without the mark it is written as typed. Bytes valid in
    // neither encoding are proposed as full-width backslash escapes, and typing an escape back
    // restores the raw byte, also inside a folder part.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        // The folder with a raw byte in its name is recreated in each pass for the escaped-folder
        // case.
        Write("sub\xC7/keep", "");
        queue_.Clear();
        queue_.Append({Write(c.name, "x\r\n")});
        Select({0});
        shell_.Prompts.clear();
        shell_.Texts = {c.typed};
        commands_.JoinSelected(rules_, options_);
        EXPECT_EQ(shell_.Prompts.at(0).substr(shell_.Prompts[0].rfind('|') + 1), c.proposed);
        EXPECT_EQ(Files(), (std::set<std::string>{c.name, c.written, "sub\xC7/keep"}));
    }
}

TEST_F(Queue, NamesOfEveryEncodingAreQueuedAsTheirBytesFromADropOrATerminal) {
    const std::string cp949 = Write("\xB0\xA1.txt", "a\r\n"); // "가.txt" in CP949
    const std::string garbled = Write("\xFF.txt", "b\r\n");
    const std::string inFolder = Write("\xBC\xD2\xBC\xB3/\xB0\xA1.txt", "c\r\n"); // "소설/가.txt"
    // Both a drop and a terminal command line queue each name as its raw bytes, expand the folder,
    // and open the first file.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named in a terminal" : "dropped");
        queue_.Clear();
        const std::vector<std::string> names = {cp949, garbled, Path("\xBC\xD2\xBC\xB3")};
        if (named) commands_.AddNamed(names, rules_, options_);
        else
            commands_.AddDropped(names, rules_, options_);
        EXPECT_EQ(queue_.Paths(), (std::vector<std::string>{cp949, garbled, inFolder}));
        EXPECT_EQ(doc_.CurrentFile, cp949);
    }
    // The open status shows the CP949 name decoded and marked, once for each of the two passes.
    EXPECT_EQ(std::count(shell_.StatusLines.begin(), shell_.StatusLines.end(), StatusLineText("가.txt (CP949) 열기 완료.")), 2);
}

// Qt's dialog lists no name that is no UTF-8; a desktop's dialog may hand one back with U+FFFD
// in place of the bytes it could not read.
TEST_F(Queue, TheAddDialogNeverQueuesANameItCouldNotRead) {
    const std::string readable = Write("\xEF\xBF\xBD.txt", "x\r\n"); // a real file named "\uFFFD.txt"
    // The name made of two replacement characters has no file behind it, so it is reported as not
    // found. The real file and the plain typed name are still queued, even though the typed name
    // is not on disk either.
    shell_.OpenNames = {{Path("\xEF\xBF\xBD\xEF\xBF\xBD.txt"), readable, Path("typed.txt")}};
    commands_.AddFromDialog(rules_, options_);
    EXPECT_EQ(queue_.Paths(), (std::vector<std::string>{readable, Path("typed.txt")}));
    EXPECT_EQ(shell_.LastStatus(), "파일을 찾을 수 없습니다 : \xEF\xBF\xBD\xEF\xBF\xBD.txt");
}

} // namespace
} // namespace tessaline
