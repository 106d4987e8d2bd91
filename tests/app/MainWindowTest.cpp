#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include "WindowFixture.h"
#include "app/DividerHandle.h"
#include "app/OptionControls.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "support/Korean.h"

namespace tessaline::test {
namespace {

bool Contains(const std::vector<std::string>& statuses, std::string_view part) {
    for (const std::string& status : statuses)
        if (status.find(part) != std::string::npos) return true;
    return false;
}

constexpr std::string_view kConverting = "변환중...";
constexpr std::string_view kFilling = "화면 구현중...";

// --- Start-up ---

TEST_F(WindowTest, StartsAtTheDesignSizeWithTheSourceTabAndTheBareTitle) {
    EXPECT_EQ(form.size(), QSize(590, 417));
    EXPECT_EQ(form.minimumSize(), QSize(590, 417));
    EXPECT_EQ(form.Label1->text(), QString("Tessaline 2.2.3.80"));
    EXPECT_EQ(form.TabSet1->currentIndex(), 0);
    EXPECT_EQ(form.TabSet1->tabText(1), QString("변환"));
    EXPECT_FALSE(form.Memo->isHidden());
    EXPECT_TRUE(form.MemoNew->isHidden());
    EXPECT_TRUE(form.PnlSettings->isHidden());
    EXPECT_EQ(form.PnlSettings->geometry(), QRect(182, 90, 401, 312));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(WindowTest, TheControlsStartWithTheDefaultOptions) {
    const OptionValues shown(form.Rules(), form.Options());
    const OptionValues defaults;
    for (const Option& option : kOptions) EXPECT_EQ(shown[option], defaults[option]) << option.Key;
}

TEST_F(WindowTest, OnlyTheControlsOfTheTwoOptionGroupsShowHints) {
    int hinted = 0;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (widget->toolTip().isEmpty()) continue;
        ++hinted;
        EXPECT_TRUE(form.PnlRules->isAncestorOf(widget) || form.PnlProgram->isAncestorOf(widget))
            << widget->objectName().toStdString();
        EXPECT_EQ(widget->toolTipDuration(), 5000);
    }
    EXPECT_EQ(hinted, 13 + 11); // ChkPrsv3 has none
    EXPECT_EQ(form.ChkDot->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, form.ChkDot), 100);
}

// --- Tabs ---

class TabTest : public WindowTest {
protected:
    TempFolder folder;
    void SetUp() override {
        const std::string path = folder / "a.txt";
        WriteBytes(path, K("첫째 줄이 여기서 끊기고⏎다음 줄로 이어집니다.⏎"));
        ASSERT_TRUE(form.Commands().LoadTxt(path));
        form.Statuses.clear();
    }
    void Select(int tab) {
        form.Statuses.clear();
        form.TabSet1->setCurrentIndex(tab);
    }
};

TEST_F(TabTest, ConvertedTabConvertsOnceAndShowsTheResult) {
    Select(1);
    EXPECT_TRUE(Contains(form.Statuses, kConverting));
    EXPECT_TRUE(form.Document().ResultValid);
    EXPECT_TRUE(form.Memo->isHidden());
    EXPECT_FALSE(form.MemoNew->isHidden());
    EXPECT_FALSE(form.MemoNew->toPlainText().isEmpty());

    Select(0);
    EXPECT_FALSE(form.Memo->isHidden());
    Select(1);
    EXPECT_TRUE(form.Statuses.empty()) << "neither converted nor refilled again";
    EXPECT_FALSE(form.MemoNew->isHidden());
}

TEST_F(TabTest, SettingsTabShowsThePageEmptiesThePanesAndForcesANewConversion) {
    Select(1);
    Select(2);
    EXPECT_FALSE(form.PnlSettings->isHidden());
    EXPECT_FALSE(form.Document().ResultValid);
    EXPECT_TRUE(form.Memo->toPlainText().isEmpty());
    EXPECT_TRUE(form.MemoNew->toPlainText().isEmpty());

    Select(1);
    EXPECT_TRUE(form.PnlSettings->isHidden());
    EXPECT_TRUE(Contains(form.Statuses, kConverting));
    Select(2);
    Select(0);
    EXPECT_TRUE(Contains(form.Statuses, kFilling)) << "the source pane is filled again";
    EXPECT_FALSE(form.Memo->toPlainText().isEmpty());
}

TEST_F(WindowTest, ConvertedTabWithoutADocumentLeavesThePreviousPaneAndSaysNothing) {
    form.Statuses.clear();
    form.TabSet1->setCurrentIndex(1);
    EXPECT_EQ(form.TabSet1->currentIndex(), 1);
    EXPECT_FALSE(form.Memo->isHidden());
    EXPECT_TRUE(form.MemoNew->isHidden());
    EXPECT_TRUE(form.Statuses.empty());
}

TEST_F(TabTest, SelectingTheSelectedTabRunsNothingAndOtherValuesOnlyHideTheSettings) {
    Select(0);
    EXPECT_TRUE(form.Statuses.empty());

    Select(2);
    form.TabSet1Change(3);
    EXPECT_TRUE(form.PnlSettings->isHidden());
    EXPECT_TRUE(form.Statuses.empty());
}

// --- Previews ---

class PreviewTest : public WindowTest {
protected:
    void Show(const std::string& text, Pane pane) {
        form.Statuses.clear();
        form.ShowTxt(text, pane);
    }
    bool Filled() const { return Contains(form.Statuses, kFilling); }
};

TEST_F(PreviewTest, TheLimitIsShownWholeAndOneByteMoreIsCut) {
    Show(std::string(102400, 'x'), Pane::Source);
    ASSERT_EQ(form.Statuses.size(), 2u);
    EXPECT_EQ(form.Statuses[0], Status("화면 구현중... (소요시간은 파일 크기에 비례)"));
    EXPECT_TRUE(form.Statuses[1].starts_with(Status("화면 구현 완료 (소요시간 : "))) << form.Statuses[1];
    EXPECT_EQ(form.Memo->toPlainText().size(), 102400);

    Show(std::string(102401, 'x'), Pane::Source);
    ASSERT_EQ(form.Statuses.size(), 2u);
    EXPECT_EQ(form.Statuses[0], Status("화면 구현중... (앞부분 최대 100kb만!)"));
    EXPECT_TRUE(form.Statuses[1].starts_with(Status("화면 구현 완료 (앞부분 잘라보기, 소요시간 : ")));
    EXPECT_TRUE(form.Memo->toPlainText().endsWith(QString("x....\n***(설정에 따라 빠른 미리보기를 위해 이후 0kb 생략됨)***")));
}

TEST_F(PreviewTest, WithoutTheFastPreviewALongTextIsShownWhole) {
    form.ChkFastPreview->setChecked(false);
    Show(std::string(3'000'000, 'x'), Pane::Source);
    EXPECT_EQ(form.Memo->toPlainText().size(), 3'000'000);
}

TEST_F(PreviewTest, AnUnchangedTextOnlySwitchesPanesButACutOneIsFilledAgain) {
    const std::string source = K("원문⏎");
    const std::string result = K("결과⏎");
    Show(source, Pane::Source);
    Show(result, Pane::Converted);
    EXPECT_TRUE(Filled());
    EXPECT_TRUE(form.Memo->isHidden());
    EXPECT_EQ(form.Memo->toPlainText(), QString("원문\n"));

    Show(source, Pane::Source);
    EXPECT_FALSE(Filled());
    EXPECT_FALSE(form.Memo->isHidden());
    EXPECT_TRUE(form.MemoNew->isHidden());

    const std::string longText(200'000, 'y');
    Show(longText, Pane::Source);
    Show(longText, Pane::Source);
    EXPECT_TRUE(Filled());
}

TEST_F(PreviewTest, AnEmptyTextSwitchesNothing) {
    Show(K("원문⏎"), Pane::Source);
    Show("", Pane::Converted);
    EXPECT_FALSE(form.Memo->isHidden());
    EXPECT_TRUE(form.MemoNew->isHidden());
    EXPECT_TRUE(form.Statuses.empty());
}

TEST_F(WindowTest, WordWrapClickSwitchesBothPanesAndReportsWhileItWorks) {
    form.Statuses.clear();
    QTest::mouseClick(form.ChkWordwrap, Qt::LeftButton);
    EXPECT_EQ(form.Statuses, (std::vector<std::string>{Status("워드랩 변경 적용중..."), "Tessaline 2.2.3.80"}));
    for (QPlainTextEdit* pane : {form.Memo, form.MemoNew}) {
        EXPECT_EQ(pane->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    QTest::mouseClick(form.ChkWordwrap, Qt::LeftButton);
    for (QPlainTextEdit* pane : {form.Memo, form.MemoNew}) {
        EXPECT_EQ(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
}

// --- Settings page reactions ---

TEST_F(WindowTest, UncheckingDeleteOriginalUnchecksAndGreysTheBackupBox) {
    form.ChkBackup->setChecked(true);
    QTest::mouseClick(form.ChkDelOriginal, Qt::LeftButton);
    EXPECT_FALSE(form.ChkDelOriginal->isChecked());
    EXPECT_FALSE(form.ChkBackup->isChecked());
    EXPECT_FALSE(form.ChkBackup->isEnabled());

    QTest::mouseClick(form.ChkDelOriginal, Qt::LeftButton);
    EXPECT_TRUE(form.ChkBackup->isEnabled());
    EXPECT_FALSE(form.ChkBackup->isChecked());
}

TEST_F(WindowTest, SettingTheBoxesFromCodeRunsNoReaction) {
    form.ChkBackup->setChecked(true);
    form.ChkDelOriginal->setChecked(false);
    EXPECT_TRUE(form.ChkBackup->isChecked());
    EXPECT_TRUE(form.ChkBackup->isEnabled());
    EXPECT_TRUE(dialogs.FolderCaptions.empty());
}

TEST_F(WindowTest, CheckingBackupWithoutAFolderOpensTheChooser) {
    dialogs.Folders = {"/srv/backup"};
    QTest::mouseClick(form.ChkBackup, Qt::LeftButton);
    EXPECT_EQ(dialogs.FolderCaptions, std::vector<std::string>{"백업파일들을 담을 폴더를 선택하세요"});
    EXPECT_EQ(form.EdtBackupFolder->text(), QString("/srv/backup"));

    dialogs.Folders = {std::nullopt};
    QTest::mouseClick(form.EdtBackupFolder->Button(), Qt::LeftButton);
    EXPECT_EQ(form.EdtBackupFolder->text(), QString("/srv/backup"));
}

TEST_F(WindowTest, ThePrefixFieldWarnsOfCharactersAFileNameCannotHold) {
    QLineEdit* field = form.EdtFileHeader->Edit();
    QTest::keyClick(field, '?');
    EXPECT_EQ(form.Label1->text().toStdString(), Status("파일명으로 부적합한 문자가 입력되었습니다."));
    EXPECT_EQ(field->text(), QString("[#]?")) << "the character is typed all the same";
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(form.Label1->text(), QString("Tessaline 2.2.3.80"));
    QTest::keyClick(field, ';');
    EXPECT_EQ(form.Label1->text(), QString("Tessaline 2.2.3.80"));
}

// --- Window chrome ---

TEST_F(WindowTest, TheDividerRelaysOutLiveAndKeepsTheSettingsPageOverThePreview) {
    QTest::mousePress(form.Splitter1, Qt::LeftButton, {}, QPoint(1, 10));
    QTest::mouseMove(form.Splitter1, QPoint(51, 10));
    EXPECT_EQ(form.Panel4->width(), 227);
    EXPECT_EQ(form.LstQueue->width(), 227);
    EXPECT_EQ(form.Panel5->x(), 230);
    EXPECT_EQ(form.PnlSettings->geometry(), QRect(form.Memo->mapTo(&form, QPoint(0, 0)), form.Memo->size()));
    QTest::mouseMove(form.Splitter1, QPoint(-500, 10));
    QTest::mouseRelease(form.Splitter1, Qt::LeftButton, {}, QPoint(-500, 10));
    EXPECT_EQ(form.Panel4->width(), 30);
}

TEST_F(WindowTest, ResizingStretchesTheAnchoredControls) {
    form.resize(800, 600);
    EXPECT_EQ(form.Panel2->geometry(), QRect(777, 5, 16, 16));
    EXPECT_EQ(form.BtnAbout->x(), 714);
    EXPECT_EQ(form.Memo->size(), QSize(401 + 210, 312 + 183));
    EXPECT_EQ(form.PnlSettings->geometry(), QRect(form.Memo->mapTo(&form, QPoint(0, 0)), form.Memo->size()));
    EXPECT_EQ(form.BtnSaveSettings->geometry().bottomRight(),
              form.PnlSettings->rect().bottomRight() - QPoint(2, 2));
}

TEST_F(WindowTest, TheCloseBoxClosesTheWindow) {
    form.show();
    QTest::mouseClick(form.Panel2, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace tessaline::test
