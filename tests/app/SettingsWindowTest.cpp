/*
 * Checks how the main window starts from its settings file. Each test builds a RecordingForm on a
 * path in a temporary folder, optionally writes the file first as CP949 with CRLF lines, shows the
 * form and inspects the controls, window size, status line and recorded error boxes. Showing the
 * form is when the file is read, so anything written after show would not be seen. Saving and
 * resetting go through the settings page's buttons and are checked on the status line and on disk.
 */
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "WindowFixture.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "textfile/Cp949.h"
#include "settings/SettingsModel.h"

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;

// The settings file is written before the window is first shown.
class SettingsWindowTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder / "Settings.ini";

    // Tests write settings as UTF-8 with bare newlines; each newline becomes CRLF, and the whole
    // text is stored as CP949 bytes.
    void WriteSettings(const std::string& utf8Lines) {
        std::string crlf;
        for (char c : utf8Lines) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        WriteBytes(path, cp949::FromUtf8(crlf));
    }
};

TEST_F(SettingsWindowTest, WithoutAFileEveryControlShowsTheDefaultTheFileWouldHold) {
    RecordingForm form(path);
    form.show();
    const SettingsModel defaults;
    EXPECT_EQ(form.size(), QSize(defaults.Width, defaults.Height));
    // Every option is found by its key as an object name. A bool default is compared with a
    // StyledCheckBox and a string default with a SideButtonEdit; a value of any other type is
    // checked by neither.
    for (const Option& option : kOptions) {
        const QString name = QString::fromUtf8(option.Key.data(), static_cast<qsizetype>(option.Key.size()));
        if (const bool* flag = std::get_if<bool>(&defaults[option])) {
            EXPECT_EQ(form.findChild<StyledCheckBox*>(name)->isChecked(), *flag) << option.Key;
        }
        if (const std::string* text = std::get_if<std::string>(&defaults[option])) {
            EXPECT_EQ(form.findChild<SideButtonEdit*>(name)->text().toStdString(), *text) << option.Key;
        }
    }
}

TEST_F(SettingsWindowTest, TheFirstShowingLoadsTheFileWithoutClickReactions) {
    WriteSettings("[창 크기]\nWidth=300\nHeight=900\n[논리값]\nChkDot=1\nChkWordwrap=1\nChkDelOriginal=0\nChkBackup=1\n"
                  "ChkFastOpen=0\n[문자열]\nEdtFileHeader=\nEdtBackupFolder=\n");
    RecordingForm form(path);
    form.show();
    // The stored width of 300 comes back as 590, while the height of 900 is kept.
    EXPECT_EQ(form.size(), QSize(590, 900));
    EXPECT_TRUE(form.Controls().CheckBox("ChkDot")->isChecked());
    EXPECT_TRUE(form.Controls().CheckBox("ChkWordwrap")->isChecked());
    // The wrap box is ticked but the source pane does not wrap, because loading sets the boxes
    // without running their click reactions.
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->WordWrap()); // the box only, not its reaction
    EXPECT_TRUE(form.Controls().CheckBox("ChkBackup")->isChecked());
    EXPECT_TRUE(form.FolderCaptions.empty()); // no folder chooser for the stored backup box
    EXPECT_EQ(form.Controls().Edit("EdtFileHeader")->text(), "");
    EXPECT_FALSE(form.Controls().CheckBox("ChkFastOpen")->isChecked());
    // ChkIndent is absent from the file and keeps its default of ticked.
    EXPECT_TRUE(form.Controls().CheckBox("ChkIndent")->isChecked()); // absent keys keep their defaults
    EXPECT_TRUE(form.Errors.empty());
}

TEST_F(SettingsWindowTest, SaveAndResetReportOnTheStatusLine) {
    RecordingForm form(path);
    form.show();
    form.Controls().Edit("EdtBackupFolder")->setText("/backup/폴더");
    QTest::mouseClick(form.Settings().SaveButton(), Qt::LeftButton);
    EXPECT_EQ(form.Title().StatusLine().toStdString(), Status("Settings.ini파일에 설정을 저장하였습니다."));

    // A second form on the same path reads back what the first one saved, including the non-ASCII
    // folder.
    RecordingForm again(path);
    again.show();
    EXPECT_EQ(again.Controls().Edit("EdtBackupFolder")->text().toStdString(), "/backup/폴더");

    // Reset runs twice: the second time there is no file to delete, yet it reports the same line
    // and shows no error.
    for (int time = 0; time < 2; ++time) {
        QTest::mouseClick(form.Settings().ResetButton(), Qt::LeftButton);
        EXPECT_EQ(form.Title().StatusLine().toStdString(),
                  Status("설정을 삭제하였습니다. 프로그램을 재시작하면 초기값으로 되돌아갑니다."));
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_TRUE(form.Errors.empty());
    EXPECT_TRUE(again.Errors.empty());
}

TEST_F(SettingsWindowTest, AFileThatCannotBeWrittenShowsTheError) {
    // A plain file stands where the settings folder should be, so writing under it must fail.
    std::ofstream(folder / "a-file") << "not a folder";
    const std::string unwritable = folder / "a-file/Settings.ini";
    RecordingForm form(unwritable);
    form.show();
    const QString before = form.Title().StatusLine();
    QTest::mouseClick(form.Settings().SaveButton(), Qt::LeftButton);
    ASSERT_EQ(form.Errors.size(), 1u);
    EXPECT_EQ(form.Errors[0], "Unable to write to " + unwritable + ".");
    // A failed save leaves the status line as it was.
    EXPECT_EQ(form.Title().StatusLine(), before);
}

TEST_F(SettingsWindowTest, AnUnreadableFileLeavesTheDefaultsAndTheStartCompletes) {
    // The directory makes reading fail; the start uses the defaults, reports on the status line
    // rather than in an error box, and still arms quick-open.
    fs::create_directory(path); // a folder where the file should be
    const std::string novel = folder / "a.txt";
    WriteBytes(novel, "ab\r\n");
    RecordingForm form(path);
    form.show();
    EXPECT_TRUE(form.Errors.empty());
    EXPECT_EQ(
        form.Title().StatusLine().toStdString(),
        Status("Settings.ini파일을 읽지 못해 기본값을 사용합니다 (Cannot open file \"" + path + "\". Is a directory)"));
    // Quick-open is armed as after any start: selecting an entry opens it.
    form.Queue().Entries().Append(novel);
    form.Queue().Redraw();
    QListView& list = *QueueList(form);
    list.selectionModel()->setCurrentIndex(list.model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(form.Document().CurrentFile, novel);
}

TEST_F(SettingsWindowTest, ANameWithANulIsRefusedAtStartAndTheStatusLineSaysWhich) {
    // The stored prefix carries a NUL, so it is refused and the default [#] stays in its edit.
    WriteSettings("[문자열]\nEdtFileHeader={escaped}x{U+0000}\n");
    RecordingForm form(path);
    form.show();
    EXPECT_EQ(form.Controls().Edit("EdtFileHeader")->text(), "[#]");
    EXPECT_EQ(form.Title().StatusLine().toStdString(),
              Status("Settings.ini파일의 EdtFileHeader 값이 올바르지 않아 기본값을 사용합니다"));
}

} // namespace
} // namespace tessaline::test
