/*
 * Tests the document commands behind opening, appending, converting, viewing, Save As and Quick
 * Save, each against a temporary folder and a scripted shell. The shell records every status line,
 * question, save dialog and folder chooser, and hands out prepared answers, names and folders in
 * turn. Each test therefore scripts the user's replies before the call and checks the records
 * after. All commands act on one shared DocumentState: loading fills SourceText and CurrentFile
 * and clears ResultValid, converting fills ResultText and sets ResultValid, and the saves read
 * both. Quick Save then disposes of the original by trash, deletion or a backup folder, as the
 * ProgramOptions fields decide.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "documents/DocumentCommands.h"
#include "documents/StatusLine.h"
#include "system/AppError.h"
#include "system/Version.h"
#include "reflow/Pipeline.h"
#include "support/ChildProcess.h"
#include "support/Converted.h"
#include "support/FileSizeLimit.h"
#include "support/FolderTest.h"
#include "support/Korean.h"
#include "support/ScriptedShell.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;
using test::K;

using test::Converted;

class Documents : public test::FolderTest {
protected:
    test::ScriptedShell shell_;
    DocumentState doc_;
    // commands_ refers to doc_ and shell_, which are declared above it and so are built first.
    DocumentCommands commands_{doc_, shell_};
    ReflowOptions rules_;
    ProgramOptions options_;
};

TEST(StatusLine, StartsWithTheProgramNameAndVersion) {
    EXPECT_EQ(StatusLineText(""), "Tessaline " + GetFileVersion());
    // With an empty message only the program name and version remain, without the " : " separator.
    EXPECT_EQ(StatusLineText("Settings.ini파일에 설정을 저장하였습니다."),
              "Tessaline " + GetFileVersion() + " : Settings.ini파일에 설정을 저장하였습니다.");
}

TEST_F(Documents, OpeningReplacesTheDocument) {
    // An earlier result is set up to show that opening clears ResultValid but leaves ResultText as
    // it was.
    doc_.ResultText = "old result";
    doc_.ResultValid = true;
    const std::string path = Write("a.txt", "a\r\nb");

    EXPECT_TRUE(commands_.LoadTxt(path));
    // A missing final line break is added: "a\r\nb" becomes "a\r\nb\r\n".
    EXPECT_EQ(doc_.SourceText, "a\r\nb\r\n");
    EXPECT_EQ(doc_.CurrentFile, path);
    EXPECT_FALSE(doc_.ResultValid);
    EXPECT_EQ(doc_.ResultText, "old result");
    // StatusLines hold the full text built by StatusLineText, whereas LastStatus is compared with
    // the message alone.
    ASSERT_EQ(shell_.StatusLines.size(), 2u);
    EXPECT_EQ(shell_.StatusLines[0], StatusLineText("a.txt 여는중..."));
    EXPECT_EQ(shell_.StatusLines[1], StatusLineText("a.txt 열기 완료."));
    EXPECT_EQ(shell_.QueueRedraws, 1);
}

// A missing file and a folder both make LoadTxt return false without throwing. They leave the
// document, the status line and the queue untouched.
TEST_F(Documents, OpeningNothingOrAFolderChangesNothing) {
    doc_.SourceText = "kept\r\n";
    for (const std::string& path : {Path("missing.txt"), folder_.string()}) {
        EXPECT_FALSE(commands_.LoadTxt(path));
        EXPECT_EQ(doc_.SourceText, "kept\r\n");
        EXPECT_EQ(doc_.CurrentFile, "");
        EXPECT_TRUE(shell_.StatusLines.empty());
        EXPECT_EQ(shell_.QueueRedraws, 0);
    }
}

TEST_F(Documents, AnEmptyFileOpensAsAnEmptyDocument) {
    EXPECT_TRUE(commands_.LoadTxt(Write("e.txt", "")));
    // No line break is added to an empty file, unlike the one added at the end of a non-empty
    // text.
    EXPECT_EQ(doc_.SourceText, "");
    EXPECT_EQ(doc_.CurrentFile, Path("e.txt"));
    EXPECT_EQ(shell_.LastStatus(), "e.txt 열기 완료.");
}

TEST_F(Documents, AFileThatCannotBeReadLeavesTheDocumentAndTheStatusAsTheyWere) {
    doc_.SourceText = "kept\r\n";
    const std::string unreadable = "/proc/self/mem"; // a file that exists and fails on reading
    const std::string error = ErrorOf([&] { commands_.LoadTxt(unreadable); });
    // rfind at position 0 checks only that the message starts with this text, since the reason
    // after it comes from the system.
    EXPECT_EQ(error.rfind("Cannot open file \"/proc/self/mem\". ", 0), 0u) << error;
    EXPECT_EQ(doc_.SourceText, "kept\r\n");
    EXPECT_EQ(doc_.CurrentFile, "");
    // The status line is left at the opening message; the done message never comes.
    EXPECT_EQ(shell_.LastStatus(), "mem 여는중...");
}

TEST_F(Documents, AppendingAddsAfterAnEmptyLineAndKeepsTheCurrentFile) {
    const std::string first = Write("a.txt", "x\r\n");
    ASSERT_TRUE(commands_.LoadTxt(first));
    // Converting first makes ResultValid true, so the check below shows that appending clears it.
    ASSERT_TRUE(commands_.ConvertText(rules_));

    EXPECT_TRUE(commands_.LoadAndAddTxt(Write("b.txt", "y")));
    // A blank line separates the two texts, and "y" gets its missing line break: "x\r\n" + "\r\n"
    // + "y\r\n".
    EXPECT_EQ(doc_.SourceText, "x\r\n\r\ny\r\n");
    EXPECT_EQ(doc_.CurrentFile, first);
    EXPECT_FALSE(doc_.ResultValid);
    EXPECT_EQ(shell_.LastStatus(), "b.txt 덧붙여 여는중...");

    EXPECT_TRUE(commands_.LoadAndAddTxt(Write("empty.txt", "")));
    // An empty file still adds the separating line break, with nothing after it.
    EXPECT_EQ(doc_.SourceText, "x\r\n\r\ny\r\n\r\n");
}

TEST_F(Documents, AppendingToNothingStartsWithALineBreak) {
    EXPECT_TRUE(commands_.LoadAndAddTxt(Write("b.txt", "y\r\n")));
    // The separator is added even to an empty document, so the text starts with a blank line.
    // CurrentFile stays empty, which leaves Quick Save no original.
    EXPECT_EQ(doc_.SourceText, "\r\ny\r\n");
    EXPECT_EQ(doc_.CurrentFile, "");
}

TEST_F(Documents, AppendingAMissingFileFails) {
    doc_.SourceText = "kept\r\n";
    // Unlike LoadTxt, appending a missing file throws instead of returning false.
    EXPECT_EQ(ErrorOf([&] { commands_.LoadAndAddTxt(Path("gone.txt")); }),
              "Cannot open file \"" + Path("gone.txt") + "\". No such file or directory");
    EXPECT_EQ(doc_.SourceText, "kept\r\n");
}

TEST_F(Documents, ConvertingStoresTheResultAndReportsProgress) {
    doc_.SourceText = "ab\r\n";
    EXPECT_TRUE(commands_.ConvertText(rules_));
    EXPECT_TRUE(doc_.ResultValid);
    EXPECT_EQ(doc_.ResultText, Converted("ab\r\n"));
    // Conversion reports progress through the status line: 71 lines in all for this text, the
    // second naming a percentage and the step in hand.
    EXPECT_EQ(shell_.StatusLines.size(), 71u);
    EXPECT_EQ(shell_.StatusLines[1], StatusLineText("약 [1.45%] 변환중... (이중 엔터 병합)"));

    DocumentState empty;
    empty.ResultText = "stays";
    DocumentCommands onEmpty(empty, shell_);
    // An empty source gives false, leaves ResultText untouched and keeps ResultValid false.
    EXPECT_FALSE(onEmpty.ConvertText(rules_));
    EXPECT_EQ(empty.ResultText, "stays");
    EXPECT_FALSE(empty.ResultValid);
}

TEST_F(Documents, ViewingConvertsOnlyWhenNeededAndAutoSavesANewConversion) {
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    // With auto-save on and deletion off, the first viewing converts and writes [#]a.txt while
    // a.txt stays.
    options_.ChkAutoSave = true;
    options_.ChkDelOriginal = false;
    EXPECT_TRUE(commands_.ConvertForViewing(rules_, options_));
    EXPECT_TRUE(doc_.ResultValid);
    EXPECT_EQ(Read(Path("[#]a.txt")), Converted("ab\r\n"));

    // Removing the saved file lets the next call show that it writes nothing again.
    fs::remove(Path("[#]a.txt"));
    const std::size_t statuses = shell_.StatusLines.size();
    EXPECT_FALSE(commands_.ConvertForViewing(rules_, options_)); // current already: no conversion, no save
    EXPECT_EQ(shell_.StatusLines.size(), statuses);
    EXPECT_FALSE(fs::exists(Path("[#]a.txt")));
}

TEST_F(Documents, SaveAsAsksFirstAndConvertsOnlyAfterwards) {
    commands_.SaveAs(rules_, options_); // no document: no dialog
    EXPECT_TRUE(shell_.SaveFilters.empty());

    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    const std::size_t statusesBefore = shell_.StatusLines.size();
    // A cancelled dialog (no name) stops before converting: no status lines are added and the
    // result stays invalid.
    shell_.SaveNames = {std::nullopt};
    commands_.SaveAs(rules_, options_);
    EXPECT_EQ(shell_.SaveFilters, std::vector<std::string>{"텍스트 파일|*.txt;전자책 파일|*.epub"});
    EXPECT_FALSE(doc_.ResultValid);
    EXPECT_EQ(shell_.StatusLines.size(), statusesBefore);

    const std::string chosen = Path("out");
    shell_.SaveNames = {chosen};
    // Only after a name is given does Save As convert, write and report the path as saved.
    commands_.SaveAs(rules_, options_);
    // Both dialogs started in the opened file's folder with the name Quick Save would give.
    EXPECT_EQ(shell_.SaveProposals, (std::vector<std::string>{Path("[#]a.txt"), Path("[#]a.txt")}));
    EXPECT_EQ(Read(chosen), Converted("ab\r\n"));
    EXPECT_TRUE(doc_.ResultValid);
    EXPECT_EQ(shell_.LastStatus(), chosen + " 저장 완료");
}

// With ResultValid already true, SaveAs writes the stored ResultText as it is; SourceText is set
// only so there is a document to save.
TEST_F(Documents, SavingACurrentResultWritesItUnchanged) {
    doc_.SourceText = "ab\r\n";
    doc_.ResultText = "stored result";
    doc_.ResultValid = true;
    shell_.SaveNames = {Path("out.txt")};
    commands_.SaveAs(rules_, options_);
    EXPECT_EQ(Read(Path("out.txt")), "stored result");
    EXPECT_EQ(shell_.StatusLines.size(), 1u); // no progress: nothing was converted
}

// One Quick Save scenario: the options, whether backup/a.txt exists beforehand, the scripted
// reply, the files expected after, and the status note.
struct QuickSaveCase {
    const char* name;
    bool delOriginal;
    bool backup;
    bool backupFolderSet;
    bool backupHasFile;
    std::optional<Answer> answer; // the question is asked exactly when this is set
    std::set<std::string> files;
    std::string backupContent; // of backup/a.txt, if it is there
    std::string note = {}; // after " 저장 완료": where the original went, or why it stayed
};

// The cases cover keeping, deleting and backing up the original. When backup/a.txt already exists,
// the reply decides: Yes replaces it with the original, No leaves it and sends the original to the
// trash, Cancel keeps everything.
TEST_F(Documents, QuickSaveWritesBesideTheOriginalAndDisposesOfIt) {
    const std::string original = "ab\r\n";
    const std::string toTrash = ", 원본은 휴지통으로";
    const std::string toBackup = ", 원본은 백업폴더로 (" + Path("backup") + ")";
    const QuickSaveCase cases[] = {
        {"keep the original", false, false, true, false, {}, {"a.txt", "[#]a.txt"}, ""},
        {"delete it", true, false, true, false, {}, {"[#]a.txt"}, "", toTrash},
        {"move it into the backup folder",
         true,
         true,
         true,
         false,
         {},
         {"[#]a.txt", "backup/a.txt"},
         original,
         toBackup},
        {"no backup folder, none chosen: keep",
         true,
         true,
         false,
         false,
         {},
         {"a.txt", "[#]a.txt"},
         "",
         ", 원본 보존: 백업폴더가 지정되지 않음"},
        {"backup taken, Yes: replace it",
         true,
         true,
         true,
         true,
         Answer::Yes,
         {"[#]a.txt", "backup/a.txt"},
         original,
         toBackup},
        {"backup taken, No: delete",
         true,
         true,
         true,
         true,
         Answer::No,
         {"[#]a.txt", "backup/a.txt"},
         "older",
         toTrash},
        {"backup taken, Cancel: keep both",
         true,
         true,
         true,
         true,
         Answer::Cancel,
         {"a.txt", "[#]a.txt", "backup/a.txt"},
         "older",
         ", 원본은 그대로"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty folder with an empty backup folder. The options are set
        // field by field because options_ carries over between cases.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "backup");
        if (c.backupHasFile) Write("backup/a.txt", "older");
        ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", original)));
        options_.ChkDelOriginal = c.delOriginal;
        options_.ChkBackup = c.backup;
        options_.EdtBackupFolder = c.backupFolderSet ? Path("backup") : "";
        // The shell records questions across calls, so they are cleared for the count below.
        shell_.Questions.clear();
        if (c.answer) shell_.Answers = {*c.answer};
        // Backup on with no folder set opens the folder chooser. A null entry scripts it as
        // cancelled, which keeps the original.
        if (c.backup && !c.backupFolderSet) shell_.Folders = {std::nullopt}; // the chooser, cancelled

        commands_.QuickSave(rules_, options_);

        EXPECT_EQ(Files(), c.files);
        EXPECT_EQ(Read(Path("[#]a.txt")), Converted(original));
        if (c.files.count("backup/a.txt")) {
            EXPECT_EQ(Read(Path("backup/a.txt")), c.backupContent);
        }
        // The question comes only when the backup folder already holds a file of that name.
        EXPECT_EQ(shell_.Questions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(shell_.Questions[0], "Confirm|백업폴더에 같은 이름의 파일이 있습니다. 덮어씌울까요?");
        }
        EXPECT_EQ(shell_.LastStatus(), Path("[#]a.txt") + " 저장 완료" + c.note);
        // Quick Save keeps CurrentFile at the opened path even when that file has gone.
        EXPECT_EQ(doc_.CurrentFile, Path("a.txt"));
    }
}

// Paragraphs of Hangul prose broken every `width` characters, as serials are posted; CP949.
std::string WrappedSerial(std::size_t width) {
    // Counting is done on the UTF-8 text, before K, so widths are in characters rather than bytes.
    const std::string sentence = "그는 골목 끝에서 낡은 사진을 꺼내 들고 한참 동안 말없이 바라보았다. ";
    std::string text;
    for (int paragraph = 0; paragraph < 12; ++paragraph) {
        std::string line;
        std::size_t characters = 0;
        const std::string body = sentence + sentence + sentence;
        for (std::size_t i = 0; i < body.size(); ++i) {
            // A byte whose top two bits are not 10 starts a character; continuation bytes join the
            // line without being counted.
            const bool starts = (static_cast<unsigned char>(body[i]) & 0xC0) != 0x80;
            // The break goes before the character that would be number width+1. With width 30,
            // each full line holds exactly 30 characters, spaces included.
            if (starts && characters == width) {
                text += line + "⏎";
                line.clear();
                characters = 0;
            }
            if (starts) ++characters;
            line += body[i];
        }
        // Two line ends close each paragraph, leaving a blank line between the twelve paragraphs.
        text += line + "⏎⏎";
    }
    return K(text);
}

// OpenToRead adds a note suggesting the smart paragraph mode when the lines look broken at a fixed
// width and the mode is off; here the note names the width, 30. Many short lines that each end a
// paragraph, and a text of only two lines, get no note.
TEST_F(Documents, OpeningAWrappedTextWithTheSmartModeOffSuggestsIt) {
    struct Case {
        const char* name;
        std::string text;
        bool smartMode;
        std::string note;
    };
    const std::string unwrapped = K("그는 골목 끝에서 낡은 사진을 꺼내 들었다.⏎");
    std::string lines;
    // Sixty copies of one short line, each a whole paragraph: many lines, yet none broken inside a
    // paragraph.
    for (int i = 0; i < 60; ++i) lines += unwrapped;
    const Case cases[] = {
        {"wrapped, smart mode off", WrappedSerial(30), false, " (30자 폭 줄바꿈: 스마트 문단 인식 추천)"},
        {"wrapped, smart mode on", WrappedSerial(30), true, ""},
        {"one paragraph a line", lines, false, ""},
        {"too few lines to tell", K("가나다라마바사⏎아자차카타파하⏎"), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules_.SmartReflow = c.smartMode;
        ASSERT_TRUE(commands_.OpenToRead(Write("a.txt", c.text), rules_));
        EXPECT_EQ(shell_.LastStatus(), "a.txt 열기 완료." + c.note);
    }
    // Nor when a file is opened for a save or a batch, whose messages follow at once.
    rules_.SmartReflow = false;
    // LoadTxt, the opening used for saves and batches, never adds the note.
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", WrappedSerial(30))));
    EXPECT_EQ(shell_.LastStatus(), "a.txt 열기 완료.");
}

// The user's data folder for one test: its trash starts empty.
class DataHome {
public:
    // Points XDG_DATA_HOME at the given folder for the object's life, so the trash lands under it
    // as Trash/files and Trash/info. The destructor puts the earlier value back or removes the
    // variable.
    explicit DataHome(const std::string& folder) : before_(std::getenv("XDG_DATA_HOME")) {
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() {
        if (before_) setenv("XDG_DATA_HOME", before_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Not copyable, so only one object restores the variable.
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    std::optional<std::string> before_;
};

// ChkTrashOriginal alone picks between the trash and deletion. That holds too when the original is
// deleted after No to replacing a backup file.
TEST_F(Documents, QuickSaveSendsADeletedOriginalToTheTrashUnlessToldOtherwise) {
    struct Case {
        const char* name;
        bool trash;
        std::optional<Answer> backupTaken; // the answer to the backup question, when it is asked
        std::set<std::string> files;
    };
    const Case cases[] = {
        {"to the trash", true, {}, {"[#]a.txt", "data/Trash/files/a.txt", "data/Trash/info/a.txt.trashinfo"}},
        {"for good", false, {}, {"[#]a.txt"}},
        {"backup taken, No: to the trash",
         true,
         Answer::No,
         {"[#]a.txt", "backup/a.txt", "data/Trash/files/a.txt", "data/Trash/info/a.txt.trashinfo"}},
        {"backup taken, No: for good", false, Answer::No, {"[#]a.txt", "backup/a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        // Made after the folder is removed, so each case's trash starts empty. It is destroyed,
        // and the variable restored, at the end of each iteration.
        DataHome data(Path("data"));
        ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
        options_.ChkTrashOriginal = c.trash;
        // The backup option is on only in the cases that script a reply. Those cases also place an
        // older backup/a.txt, so the question is asked.
        options_.ChkBackup = c.backupTaken.has_value();
        options_.EdtBackupFolder = Path("backup");
        if (c.backupTaken) {
            Write("backup/a.txt", "older");
            shell_.Answers = {*c.backupTaken};
        }
        commands_.QuickSave(rules_, options_);
        EXPECT_EQ(Files(), c.files);
        // The status line says where to look for the original.
        EXPECT_EQ(shell_.LastStatus(), Path("[#]a.txt") + " 저장 완료, 원본은 " + (c.trash ? "휴지통으로" : "삭제됨"));
        if (c.trash) {
            EXPECT_EQ(Read(Path("data/Trash/files/a.txt")), "ab\r\n");
            // The info file records the original's full path in a Path= line, as the
            // freedesktop.org trash layout has it.
            EXPECT_NE(Read(Path("data/Trash/info/a.txt.trashinfo")).find("\nPath=" + Path("a.txt") + "\n"),
                      std::string::npos);
        }
    }
}

TEST_F(Documents, AnOriginalNoTrashTakesStaysAndTheStatusLineSaysWhy) {
    // A regular file named data stands where the trash's parent folder would be, so making the
    // trash under data/share fails with ENOTDIR. The original stays, and the note carries that
    // error's system text.
    Write("data", "a file where the data folder should be");
    DataHome data(Path("data/share"));
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    // With the default options the original would go to the trash.
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "[#]a.txt", "data"}));
    EXPECT_EQ(shell_.LastStatus(),
              Path("[#]a.txt") + " 저장 완료, 원본 보존: 휴지통으로 옮기기 실패 (" + std::strerror(ENOTDIR) + ")");
}

// Unlike Save As, Quick Save replaces an existing target without asking.
TEST_F(Documents, QuickSaveReplacesAnEarlierTargetWithoutAsking) {
    Write("[#]a.txt", "earlier");
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    options_.ChkDelOriginal = false;
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Read(Path("[#]a.txt")), Converted("ab\r\n"));
    EXPECT_TRUE(shell_.Questions.empty());
}

TEST_F(Documents, QuickSaveNeverDisposesOfTheFileItHasJustWritten) {
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    options_.EdtFileHeader = ""; // the target is the opened file itself
    commands_.QuickSave(rules_, options_);
    // The opened file now holds the converted text and is still there; disposing of the original
    // here would remove the result.
    EXPECT_EQ(Read(Path("a.txt")), Converted("ab\r\n"));

    // The backup target is the file just written ("sub/" prefix, backup folder "sub").
    fs::remove_all(folder_);
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    Write("sub/a.txt", "older");
    options_.EdtFileHeader = "sub/";
    options_.ChkBackup = true;
    // With prefix sub/, the target sub/a.txt is also where the backup move would put the original.
    // Even with Yes scripted, the converted file stays and a.txt keeps its text.
    options_.EdtBackupFolder = Path("sub");
    shell_.Answers = {Answer::Yes};
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Read(Path("sub/a.txt")), Converted("ab\r\n"));
    EXPECT_EQ(Read(Path("a.txt")), "ab\r\n");
}

TEST_F(Documents, QuickSaveAgainFindsNothingToDisposeOf) {
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    commands_.QuickSave(rules_, options_);
    // The default options disposed of a.txt, so the second Quick Save has no original.
    ASSERT_FALSE(fs::exists(Path("a.txt")));

    // The backup folder's file is never deleted when no original is there to take its place.
    Write("backup/a.txt", "older");
    options_.ChkBackup = true;
    options_.EdtBackupFolder = Path("backup");
    // Yes is scripted, yet no question is asked and the backup file keeps its older text.
    shell_.Answers = {Answer::Yes};
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]a.txt", "backup/a.txt"}));
    EXPECT_EQ(Read(Path("backup/a.txt")), "older");
    EXPECT_TRUE(shell_.Questions.empty());
}

TEST_F(Documents, QuickSaveOfAnAppendedDocumentUsesThePrefixAlone) {
    const fs::path previous = fs::current_path();
    // The appended document has no current file, so the target is the prefix alone, taken relative
    // to the working directory. The folder is therefore made the working directory for the save
    // and set back after.
    fs::current_path(folder_);
    ASSERT_TRUE(commands_.LoadAndAddTxt(Write("b.txt", "ab\r\n")));
    commands_.QuickSave(rules_, options_);
    fs::current_path(previous);
    // b.txt stays because there is no opened original to dispose of.
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]", "b.txt"}));
}

TEST_F(Documents, QuickSaveWithoutADocumentDoesNothing) {
    commands_.QuickSave(rules_, options_);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(shell_.StatusLines.empty());
}

TEST_F(Documents, AFailedSaveKeepsTheOriginal) {
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    options_.EdtFileHeader = "no-such-folder/";
    // a.txt stays as nothing was written, and the error escapes QuickSave to the caller.
    EXPECT_EQ(ErrorOf([&] { commands_.QuickSave(rules_, options_); }),
              "Cannot create file \"" + Path("no-such-folder/a.txt") + "\". No such file or directory");
    EXPECT_EQ(Files(), std::set<std::string>{"a.txt"});
    EXPECT_NE(shell_.LastStatus().find("결과물 최종 마무리"), std::string::npos); // progress, no "저장 완료"
}

// A write cut short by the file-size limit stands for a full disk.
TEST_F(Documents, AWriteThatFailsPartWayLeavesEveryFileAsItWas) {
    // 20000 bytes plus a CRLF, 20002 in all, which the check at the end compares against.
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", std::string(20000, 'x') + "\r\n")));
    Write("[#]a.txt", "earlier");

    std::string error;
    {
        // The limit lives only in this block, so the checks below run without it.
        test::FileSizeLimit limit(4096);
        error = ErrorOf([&] { commands_.QuickSave(rules_, options_); });
    }

    // The write fails with EFBIG, shown as "File too large". The earlier target keeps its bytes
    // and the original its full size.
    EXPECT_EQ(error, "Cannot create file \"" + Path("[#]a.txt") + "\". File too large");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "[#]a.txt"})); // no temporary left
    EXPECT_EQ(Read(Path("[#]a.txt")), "earlier");
    EXPECT_EQ(Read(Path("a.txt")).size(), 20002u);
}

TEST_F(Documents, MovingIntoABackupFolderOnAnotherFileSystemCopiesThenDeletes) {
    struct stat here {
    }, there{};
    // Different st_dev values mean /dev/shm is another file system; otherwise the test is skipped,
    // since a move within one file system would not need to copy.
    if (stat(folder_.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const test::TempFolder backupFolder("/dev/shm");
    const fs::path& backup = backupFolder.Root();
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    options_.ChkBackup = true;
    options_.EdtBackupFolder = backup.string();
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Files(), std::set<std::string>{"[#]a.txt"});
    // The original is gone from its folder and the backup holds its bytes.
    EXPECT_EQ(Read((backup / "a.txt").string()), "ab\r\n");
}

// --- An original goes only while it is the file that was opened ---

TEST_F(Documents, AnOriginalThatChangedSinceItWasOpenedStays) {
    // Each change happens after LoadTxt and before QuickSave. Appending alters the contents; the
    // rename puts another file under the same name.
    const struct {
        const char* name;
        std::function<void()> change;
        std::string now; // what a.txt holds afterwards
    } changes[] = {
        {"a chapter appended", [&] { std::ofstream(Path("a.txt"), std::ios::app) << "new chapter\r\n"; },
         "ab\r\nnew chapter\r\n"},
        {"another file moved into its place", [&] { fs::rename(Write("other.txt", "other\r\n"), Path("a.txt")); },
         "other\r\n"},
    };
    for (const auto& change : changes) {
        for (const bool backup : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (backup ? ", backup" : ", delete"));
            fs::remove_all(folder_);
            fs::create_directories(folder_ / "backup");
            ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
            change.change();
            options_.ChkBackup = backup;
            options_.EdtBackupFolder = Path("backup");

            commands_.QuickSave(rules_, options_);

            // In both delete and backup modes the original stays and the backup folder stays
            // empty. The result still comes from the text as it was opened.
            EXPECT_EQ(Read(Path("a.txt")), change.now);
            EXPECT_EQ(Read(Path("[#]a.txt")), Converted("ab\r\n"));
            EXPECT_TRUE(fs::is_empty(folder_ / "backup"));
            EXPECT_EQ(shell_.LastStatus(), Path("[#]a.txt") + " 저장 완료, 원본 보존: 연 뒤에 바뀐 파일");
        }
    }
}

// --- A backup without a backup folder ---

TEST_F(Documents, ABackupWithoutAFolderOffersTheChooserAndKeepsTheOriginalWhenCancelled) {
    options_.ChkBackup = true;
    options_.EdtBackupFolder = "";
    for (const std::optional<std::string>& chosen :
         {std::optional<std::string>(Path("chosen")), std::optional<std::string>()}) {
        SCOPED_TRACE(chosen.value_or("cancelled"));
        fs::remove_all(folder_);
        fs::create_directories(Path("chosen"));
        // Captions are cleared each round, so exactly one chooser opening is expected per Quick
        // Save.
        shell_.FolderCaptions.clear();
        shell_.Folders = {chosen};
        ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
        commands_.QuickSave(rules_, options_);
        EXPECT_EQ(shell_.FolderCaptions, std::vector<std::string>{"백업파일들을 담을 폴더를 선택하세요"});
        // A chosen folder takes the original; a cancelled chooser keeps it in place.
        EXPECT_EQ(fs::exists(Path("a.txt")), !chosen);
        EXPECT_EQ(fs::exists(Path("chosen/a.txt")), chosen.has_value());
        EXPECT_EQ(shell_.LastStatus(), Path("[#]a.txt") + " 저장 완료" +
                                           (chosen ? ", 원본은 백업폴더로 (" + *chosen + ")"
                                                   : ", 원본 보존: 백업폴더가 지정되지 않음"));
    }
}

// --- Replacing a file the user names ---

TEST_F(Documents, SaveAsAsksBeforeReplacingAFile) {
    const struct {
        const char* name;
        Answer answer;
        std::string taken, other; // what taken.txt and other.txt hold afterwards ("" = absent)
    } cases[] = {
        {"Yes replaces it", Answer::Yes, "converted", ""},
        {"No asks for another name", Answer::No, "earlier", "converted"},
        {"Cancel saves nothing", Answer::Cancel, "earlier", ""},
    };
    // Two names are scripted. After No to the first, a second dialog takes other.txt; Yes and
    // Cancel never use the second name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Write("taken.txt", "earlier");
        doc_.SourceText = "ab\r\n";
        doc_.ResultText = "converted";
        doc_.ResultValid = true;
        shell_.Questions.clear();
        shell_.SaveNames = {Path("taken.txt"), Path("other.txt")};
        shell_.Answers = {c.answer};

        commands_.SaveAs(rules_, options_);

        // The question names the file alone, without its folder.
        EXPECT_EQ(shell_.Questions, std::vector<std::string>{"Confirm|taken.txt 파일이 이미 있습니다. 덮어씌울까요?"});
        EXPECT_EQ(Read(Path("taken.txt")), c.taken);
        EXPECT_EQ(fs::exists(Path("other.txt")) ? Read(Path("other.txt")) : "", c.other);
        // Clearing drops an unused second name, so it cannot answer the next case's dialog.
        shell_.SaveNames.clear();
    }
}

// --- Names that are no file names ---

TEST_F(Documents, APrefixWithANulNeverCutsTheTargetShort) {
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    // The prefix holds a zero byte. Creating the file fails with EINVAL rather than the name being
    // cut at the zero to "x", and the message shows the byte as \x00.
    options_.EdtFileHeader = std::string("x\0", 2);
    EXPECT_EQ(ErrorOf([&] { commands_.QuickSave(rules_, options_); }),
              "Cannot create file \"" + Path("x\\x00a.txt") + "\". Invalid argument");
    EXPECT_EQ(Files(), std::set<std::string>{"a.txt"});
}

TEST_F(Documents, ACp949NameIsShownReadableAndItsBytesReachEveryFile) {
    const std::string folder = "\xBC\xD2\xBC\xB3"; // "소설" in CP949
    const std::string name = "\xB0\xA1.txt"; // "가.txt" in CP949
    const std::string original = Write(folder + "/" + name, "ab\r\n");
    DataHome data(Path("data"));
    ASSERT_TRUE(commands_.LoadTxt(original));
    // The status line shows the name decoded and marked (CP949).
    EXPECT_EQ(shell_.LastStatus(), "가.txt (CP949) 열기 완료.");
    // A Korean prefix is written in CP949 too, so the new name reads as one.
    options_.EdtFileHeader = "[변환]";
    commands_.QuickSave(rules_, options_);
    // The expected name joins the CP949 folder bytes, a bracketed byte form of the prefix, and the
    // name's bytes.
    const std::string written = folder + "/[\xBA\xAF\xC8\xAF]" + name;
    // With the default options the original goes to the trash, keeping its byte name there.
    EXPECT_EQ(Files(), (std::set<std::string>{written, "data/Trash/files/" + name, "data/Trash/info/" + name + ".trashinfo"}));
    EXPECT_EQ(Read(Path(written)), Converted("ab\r\n"));
    // The status line shows the path in readable form, again marked (CP949).
    EXPECT_EQ(shell_.LastStatus(), Path("소설/[변환]가.txt") + " (CP949) 저장 완료, 원본은 휴지통으로");
    // The Path= line percent-encodes each raw byte of the folder and file names.
    EXPECT_NE(Read(Path("data/Trash/info/" + name + ".trashinfo")).find("/%BC%D2%BC%B3/%B0%A1.txt\n"),
              std::string::npos);
}

TEST_F(Documents, NamesOfNeitherEncodingAreKeptAndShownWithEscapesKoreanFontsDrawAsWritten) {
    // Bytes that decode as neither UTF-8 nor CP949.
    const std::string name = "\xB0\xFF.txt";
    ASSERT_TRUE(commands_.LoadTxt(Write(name, "ab\r\n")));
    // Each such byte is shown as ＼x and two hex digits, using the full-width backslash.
    EXPECT_EQ(shell_.LastStatus(), "＼xB0＼xFF.txt 열기 완료.");
    options_.ChkDelOriginal = false;
    options_.EdtFileHeader = "[변환]";
    commands_.QuickSave(rules_, options_);
    // The name is kept byte for byte, and the prefix is put in front of it as written.
    EXPECT_EQ(Files(), (std::set<std::string>{name, "[변환]" + name}));
    EXPECT_EQ(shell_.LastStatus(), Path("[변환]＼xB0＼xFF.txt") + " 저장 완료");
}

// --- Opening only regular files ---

TEST_F(Documents, OpeningAFifoIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0644), 0);
    // Opening a FIFO for reading can block while no writer is there, so the child process with a
    // ten-second limit turns such a hang into a failed result. The child returns the error and the
    // current file joined by "|"; the empty part after it shows CurrentFile stayed empty.
    const auto result = test::RunInChild({.TimeoutSeconds = 10}, [&] {
        return ErrorOf([&] { commands_.LoadTxt(Path("fifo.txt")); }) + "|" + doc_.CurrentFile;
    });
    EXPECT_EQ(result, (test::ChildResult{"Cannot open file \"" + Path("fifo.txt") + "\". Not a regular file|", true}));
}

// --- Saving as a direct write would ---

TEST_F(Documents, QuickSaveOntoAWriteProtectedTargetFailsAndKeepsTheOriginal) {
    // The folder is writable by all, so the unprivileged child could replace the target by a
    // rename. The expected failure shows that Quick Save instead respects the target's own
    // read-only mode.
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    Write("[#]a.txt", "protected");
    ASSERT_EQ(chmod(Path("[#]a.txt").c_str(), 0444), 0);
    // Unprivileged, since a privileged process would ignore the permission bits.
    const auto result = test::RunInChild({.Unprivileged = true},
                                         [&] { return ErrorOf([&] { commands_.QuickSave(rules_, options_); }); });
    EXPECT_EQ(result, (test::ChildResult{"Cannot create file \"" + Path("[#]a.txt") + "\". Permission denied", true}));
    EXPECT_EQ(Read(Path("[#]a.txt")), "protected");
    EXPECT_EQ(Read(Path("a.txt")), "ab\r\n");
}

// The link's target takes the new text; another name of that file (a hard link) keeps the old
// one whole, as a new file goes in under the name written.
TEST_F(Documents, QuickSaveWritesThroughALinkedTarget) {
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    Write("kept/target.txt", "old");
    // The relative link resolves against the folder holding it, so it points at kept/target.txt in
    // the test folder.
    fs::create_symlink("kept/target.txt", Path("[#]a.txt"));
    fs::create_hard_link(Path("kept/target.txt"), Path("kept/second-name.txt"));
    commands_.QuickSave(rules_, options_);
    // The name written stays a link; the new text goes to its target.
    EXPECT_TRUE(fs::is_symlink(Path("[#]a.txt")));
    EXPECT_EQ(Read(Path("kept/target.txt")), Converted("ab\r\n"));
    // The hard link keeps the old text, so the target name receives a new file rather than being
    // rewritten in place.
    EXPECT_EQ(Read(Path("kept/second-name.txt")), "old");
    // a.txt is gone, disposed of under the default options.
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]a.txt", "kept/target.txt", "kept/second-name.txt"}));
}

// --- A failed move is reported ---

TEST_F(Documents, AFailedMoveIntoTheBackupFolderIsReported) {
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    options_.ChkBackup = true;
    // The backup folder does not exist, so the move fails, a.txt stays and the note gives the
    // reason.
    options_.EdtBackupFolder = Path("no-such-folder");
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "[#]a.txt"}));
    EXPECT_EQ(shell_.LastStatus(),
              Path("[#]a.txt") + " 저장 완료, 원본 보존: 백업폴더로 옮기기 실패 (No such file or directory)");
}

} // namespace
} // namespace tessaline
