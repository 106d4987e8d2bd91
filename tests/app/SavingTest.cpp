/*
 * Checks saving from the main window against the conversion the tests compute themselves. Each
 * test writes the sample novel as a.txt, loads it, presses Save or QuickSave or changes a tab,
 * then compares the written bytes with test::Converted of the same source under the rules the
 * controls show. The scripted dialogs supply save names and backup folders, where nullopt stands
 * for a cancelled dialog. The status line, the recorded error boxes and what became of the
 * original are checked alongside.
 */
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "WindowFixture.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "textfile/Cp949.h"
#include "reflow/Pipeline.h"
#include "support/Converted.h"

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;

class SavingTest : public WindowTest {
protected:
    TempFolder folder;
    // Members are built in declaration order, so folder exists before original is formed from it.
    std::string original = folder / "a.txt";
    std::string source = ReadBytes(TESSALINE_SAMPLE_NOVEL);

    void SetUp() override {
        // An empty sample would make every byte comparison pass trivially.
        ASSERT_FALSE(source.empty());
        WriteBytes(original, source);
        ASSERT_TRUE(form.Commands().LoadTxt(original));
    }

    // With the default ReflowOptions this is what the controls' default state should produce.
    std::string Converted(const ReflowOptions& rules = {}) const { return test::Converted(source, rules); }

    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
};

TEST_F(SavingTest, SaveWritesTheConversionUnderTheChosenName) {
    const std::string chosen = folder / "chosen";
    dialogs.SaveNames = {chosen};
    Click(ToolButton(form, Tool::Save));
    EXPECT_EQ(ReadBytes(chosen), Converted());
    EXPECT_EQ(form.Title().StatusLine().toStdString(), Status(chosen + " 저장 완료"));
    EXPECT_TRUE(fs::exists(original));
}

TEST_F(SavingTest, CancelledSaveWritesAndConvertsNothing) {
    // A cancelled dialog stops the save before any conversion, so ResultValid stays false and the
    // folder still holds only a.txt.
    dialogs.SaveNames = {std::nullopt};
    Click(ToolButton(form, Tool::Save));
    EXPECT_FALSE(form.Document().ResultValid);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(SavingTest, SaveTakesTheRulesAsTheControlsShowThem) {
    // One click turns Dot on, and the expected output is built with the same single rule changed.
    Click(form.Controls().CheckBox("ChkDot"));
    const std::string chosen = folder / "b.txt";
    dialogs.SaveNames = {chosen};
    Click(ToolButton(form, Tool::Save));
    ReflowOptions rules;
    rules.Dot = true;
    EXPECT_EQ(ReadBytes(chosen), Converted(rules));
    // Guards the comparison above: the sample must actually change under Dot, or the check would
    // prove nothing.
    EXPECT_NE(Converted(rules), Converted());
}

TEST_F(SavingTest, QuickSaveWritesThePrefixedCopyAndDeletesTheOriginal) {
    // By default QuickSave writes a copy with the [#] prefix next to the original and sends the
    // original to the trash.
    Click(ToolButton(form, Tool::QuickSave));
    EXPECT_EQ(ReadBytes(folder / "[#]a.txt"), Converted());
    EXPECT_FALSE(fs::exists(original));
    EXPECT_EQ(form.Title().StatusLine().toStdString(), Status(folder / "[#]a.txt" + " 저장 완료, 원본은 휴지통으로"));
}

TEST_F(SavingTest, QuickSaveFollowsThePrefixAndTheDeleteSwitch) {
    form.Controls().Edit("EdtFileHeader")->setText("정리-");
    // The click turns deleting off, so the original stays byte for byte.
    Click(form.Controls().CheckBox("ChkDelOriginal"));
    Click(ToolButton(form, Tool::QuickSave));
    EXPECT_EQ(ReadBytes(folder / "정리-a.txt"), Converted());
    EXPECT_EQ(ReadBytes(original), source);
}

TEST_F(SavingTest, QuickSaveMovesTheOriginalIntoTheBackupFolder) {
    const std::string backup = folder / "backup";
    fs::create_directory(backup);
    dialogs.Folders = {backup};
    // Clicking the backup box on asks for the folder through the scripted answer before the quick
    // save moves the original there.
    Click(form.Controls().CheckBox("ChkBackup"));
    Click(ToolButton(form, Tool::QuickSave));
    EXPECT_EQ(ReadBytes(backup + "/a.txt"), source);
    EXPECT_FALSE(fs::exists(original));
    EXPECT_EQ(form.Title().StatusLine().toStdString(),
              Status(folder / "[#]a.txt" + " 저장 완료, 원본은 백업폴더로 (" + backup + ")"));
}

TEST_F(SavingTest, QuickSaveWithoutABackupFolderOffersTheChooserAndKeepsTheChoice) {
    const std::string backup = folder / "backup";
    fs::create_directory(backup);
    form.Controls().CheckBox("ChkBackup")->setChecked(true); // as a settings file may leave it

    // The first chooser is cancelled: the copy is still written and the original kept, and the
    // status line says why.
    dialogs.Folders = {std::nullopt};
    Click(ToolButton(form, Tool::QuickSave));
    EXPECT_EQ(ReadBytes(original), source); // no folder: the original stays
    EXPECT_EQ(form.Title().StatusLine().toStdString(),
              Status(folder / "[#]a.txt" + " 저장 완료, 원본 보존: 백업폴더가 지정되지 않음"));

    dialogs.Folders = {backup};
    Click(ToolButton(form, Tool::QuickSave));
    EXPECT_EQ(ReadBytes(backup + "/a.txt"), source);
    EXPECT_EQ(form.Controls().Edit("EdtBackupFolder")->text().toStdString(), backup);
    // The chooser was offered on both quick saves, since the first one stored no folder.
    EXPECT_EQ(dialogs.FolderCaptions.size(), 2u);
}

TEST_F(SavingTest, TheConvertedAndContentsTabsQuickSaveWhenAutomaticSavingIsOnAndSayWhereTheOriginalWent) {
    // With automatic saving on, showing either result tab quick-saves. Each pass restores a.txt
    // and removes the last copy first, and it returns to the source tab so the next
    // setCurrentIndex is a real change.
    Click(form.Controls().CheckBox("ChkAutoSave"));
    for (const Tab tab : {Tab::Converted, Tab::Contents}) {
        SCOPED_TRACE(static_cast<int>(tab));
        fs::remove(folder / "[#]a.txt");
        WriteBytes(original, source);
        ASSERT_TRUE(form.Commands().LoadTxt(original));
        PreviewTabs(form)->setCurrentIndex(static_cast<int>(tab));
        EXPECT_EQ(ReadBytes(folder / "[#]a.txt"), Converted());
        EXPECT_FALSE(fs::exists(original));
        EXPECT_EQ(form.Title().StatusLine().toStdString(),
                  Status(folder / "[#]a.txt" + " 저장 완료, 원본은 휴지통으로"));
        PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Source));
    }
}

TEST_F(SavingTest, AFailedSaveShowsTheErrorBoxAndTheWindowCarriesOn) {
    // The parent folder does not exist, so creating the file fails and the error box records the
    // message.
    const std::string unreachable = folder / "missing/x.txt";
    dialogs.SaveNames = {unreachable};
    const QString before = form.Title().StatusLine();
    Click(ToolButton(form, Tool::Save));
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0], "Cannot create file \"" + unreachable + "\". No such file or directory.");
    dialogs.Errors.clear();

    // The window still works after the error: a quick save into the existing folder succeeds.
    Click(ToolButton(form, Tool::QuickSave));
    EXPECT_TRUE(fs::exists(folder / "[#]a.txt"));
}

TEST_F(SavingTest, TheEncodingListsChooseHowFilesAreReadAndSaved) {
    // "결과: UTF-8": the CP949 sample is saved as UTF-8.
    form.Controls().Choice("CmbResultEncoding")->setCurrentIndex(2);
    const std::string chosen = folder / "utf8.txt";
    dialogs.SaveNames = {chosen};
    Click(ToolButton(form, Tool::Save));
    EXPECT_EQ(ReadBytes(chosen), cp949::ToUtf8(Converted()));

    // "원본: UTF-8": the same bytes read as UTF-8 are not whole, and the status line says so.
    form.Controls().Choice("CmbSourceEncoding")->setCurrentIndex(2);
    // Reloading with the new source encoding; only the start of the status message is matched,
    // since the rest describes what was kept.
    ASSERT_TRUE(form.Commands().LoadTxt(original));
    EXPECT_NE(form.Title().StatusLine().toStdString().find("a.txt 열기 완료. (UTF-8) 원본 보존: "), std::string::npos);
}

} // namespace
} // namespace tessaline::test
