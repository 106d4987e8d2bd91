/*
 * Drives the main window through the WindowTest fixture, with its `form`, its scripted `dialogs`,
 * its `Status()` helper and its pane and tab lookups, and checks start-up layout, the three
 * preview tabs, how the panes are filled and cut, the settings page's reactions and the frameless
 * window's own chrome. Most tests clear `form.Statuses` right before an action, so the status
 * lines checked afterwards are only those that action produced. TabTest starts each test with a
 * loaded two-line document, and PreviewTest wraps `ShowTxt` so each call starts with an empty
 * status list.
 */
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include "WindowFixture.h"
#include "app/DividerHandle.h"
#include "app/OptionControls.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "support/Korean.h"

namespace tessaline::test {
namespace {

// True when any recorded status holds `part` anywhere inside it, so a phrase is found even with a
// title or timing around it; an empty list gives false.
bool Contains(const std::vector<std::string>& statuses, std::string_view part) {
    for (const std::string& status : statuses)
        if (status.find(part) != std::string::npos) return true;
    return false;
}

// Only the opening phrases of the conversion and pane-fill statuses, matched as substrings so the
// detail that follows them does not matter.
constexpr std::string_view kConverting = "변환중...";
constexpr std::string_view kFilling = "화면 구현중...";

// --- Start-up ---

TEST_F(WindowTest, StartsAtTheDesignSizeWithTheSourceTabAndTheBareTitle) {
    // The minimum size equals the start size, so the window can never be made smaller than its
    // design size.
    EXPECT_EQ(form.size(), QSize(590, 417));
    EXPECT_EQ(form.minimumSize(), QSize(590, 417));
    // `Status()` with no argument is the bare title, which is what the status line shows when
    // idle.
    EXPECT_EQ(form.Title().StatusLine(), QString::fromStdString(Status()));
    EXPECT_EQ(PreviewTabs(form)->currentIndex(), 0);
    EXPECT_EQ(PreviewTabs(form)->tabText(1), QString("변환"));
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->isHidden());
    EXPECT_TRUE(PreviewPane(form, Pane::Converted)->isHidden());
    EXPECT_TRUE(form.Settings().isHidden());
    // 401x312 is the source pane's start size (see the resize test's 401 + 210), so the hidden
    // page lies exactly over the preview.
    EXPECT_EQ(form.Settings().geometry(), QRect(182, 90, 401, 312));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(WindowTest, TheControlsStartWithTheDefaultOptions) {
    // Values read back from the controls, compared key by key with default-constructed ones; the
    // key is streamed so a failure names its option.
    const OptionValues shown(form.Rules(), form.Options());
    const OptionValues defaults;
    for (const Option& option : kOptions) EXPECT_EQ(shown[option], defaults[option]) << option.Key;
}

TEST_F(WindowTest, OnlyTheControlsOfTheOptionGroupsAndThePageChoicesShowHints) {
    int hinted = 0;
    // Every widget with a tooltip must sit inside one of the three option groups or be one of the
    // three page choices; any other hinted widget fails, with its object name shown.
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (widget->toolTip().isEmpty()) continue;
        ++hinted;
        EXPECT_TRUE(form.Settings().RuleGroup()->isAncestorOf(widget) ||
                    form.Settings().ProgramGroup()->isAncestorOf(widget) ||
                    form.Settings().BookGroup()->isAncestorOf(widget) ||
                    widget == form.Controls().Choice("CmbSourceEncoding") ||
                    widget == form.Controls().Choice("CmbResultEncoding") ||
                    widget == form.Controls().Choice("CmbResultFormat"))
            << widget->objectName().toStdString();
        EXPECT_EQ(widget->toolTipDuration(), 5000);
    }
    // 33 hints in all: the three groups' hinted controls plus the three choices.
    EXPECT_EQ(hinted, 13 + 12 + 5 + 3); // ChkPrsv3 has none
    // The style's wake-up delay is read through the check box's own style, so a hint appears after
    // 100 ms on these controls.
    EXPECT_EQ(form.Controls().CheckBox("ChkDot")->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr,
                                                                     form.Controls().CheckBox("ChkDot")),
              100);
}

TEST_F(WindowTest, PreviewsShowTheCharactersCp949Lacks) {
    TempFolder folder;
    const std::string first = folder / "a.txt", second = folder / "b.txt";
    WriteBytes(first, "가 😀 ｢é｣\n");
    // After the first file has been shown, the second must show its own characters and not the
    // first file's.
    WriteBytes(second, "가 🙂 ｢ü｣\n"); // the same codes in the document text, other characters
    for (const auto& [path, shown] : {std::pair{first, "가 😀 ｢é｣\n"}, std::pair{second, "가 🙂 ｢ü｣\n"}}) {
        ASSERT_TRUE(form.Commands().LoadTxt(path));
        form.ShowTxt(form.Document().SourceText, Pane::Source);
        EXPECT_EQ(PreviewPane(form, Pane::Source)->PlainText().toStdString(), shown);
    }
}

// --- Tabs ---

class TabTest : public WindowTest {
protected:
    TempFolder folder;
    void SetUp() override {
        const std::string path = folder / "a.txt";
        // Each test starts with this document loaded and the load's status lines cleared, so its
        // checks see only what its own tab changes produce.
        WriteBytes(path, K("첫째 줄이 여기서 끊기고⏎다음 줄로 이어집니다.⏎"));
        ASSERT_TRUE(form.Commands().LoadTxt(path));
        form.Statuses.clear();
    }
    void Select(int tab) {
        // Statuses are cleared before each switch, so a check after `Select` sees only that
        // switch's work.
        form.Statuses.clear();
        PreviewTabs(form)->setCurrentIndex(tab);
    }
};

TEST_F(TabTest, ConvertedTabConvertsOnceAndShowsTheResult) {
    Select(1);
    EXPECT_TRUE(Contains(form.Statuses, kConverting));
    EXPECT_TRUE(form.Document().ResultValid);
    EXPECT_TRUE(PreviewPane(form, Pane::Source)->isHidden());
    EXPECT_FALSE(PreviewPane(form, Pane::Converted)->isHidden());
    EXPECT_FALSE(PreviewPane(form, Pane::Converted)->PlainText().isEmpty());

    Select(0);
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->isHidden());
    Select(1);
    // The result is still valid and the pane still filled, so this second visit must leave no
    // status line at all.
    EXPECT_TRUE(form.Statuses.empty()) << "neither converted nor refilled again";
    EXPECT_FALSE(PreviewPane(form, Pane::Converted)->isHidden());
}

TEST_F(TabTest, SettingsTabShowsThePageEmptiesThePanesAndForcesANewConversion) {
    Select(1);
    // Opening the settings empties both panes and invalidates the result, since any option may
    // change what a conversion gives.
    Select(2);
    EXPECT_FALSE(form.Settings().isHidden());
    EXPECT_FALSE(form.Document().ResultValid);
    EXPECT_TRUE(PreviewPane(form, Pane::Source)->PlainText().isEmpty());
    EXPECT_TRUE(PreviewPane(form, Pane::Converted)->PlainText().isEmpty());

    Select(1);
    EXPECT_TRUE(form.Settings().isHidden());
    EXPECT_TRUE(Contains(form.Statuses, kConverting));
    Select(2);
    Select(0);
    // The settings page emptied the source pane, so coming back to tab 0 must refill it, which the
    // fill status shows.
    EXPECT_TRUE(Contains(form.Statuses, kFilling)) << "the source pane is filled again";
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->PlainText().isEmpty());
}

TEST_F(WindowTest, OnTheSettingsTabTabFromTheQueueReachesTheSettingsNotTheCoveredPreview) {
    form.activateWindow();
    // Key focus moves only within an active window, so Tab would reach nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto tabFromQueue = [&] {
        QueueList(form)->setFocus();
        QTest::keyClick(QueueList(form), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    // Tab 2 puts the settings page over the preview, so Tab from the queue must land inside the
    // page and not on the covered pane.
    PreviewTabs(form)->setCurrentIndex(2);
    QWidget* reached = tabFromQueue();
    ASSERT_NE(reached, nullptr);
    EXPECT_TRUE(form.Settings().isAncestorOf(reached)) << reached->metaObject()->className();

    PreviewTabs(form)->setCurrentIndex(0);
    EXPECT_EQ(tabFromQueue(), PreviewPane(form, Pane::Source));
}

TEST_F(WindowTest, ConvertedTabWithoutADocumentLeavesThePreviousPaneAndSaysNothing) {
    form.Statuses.clear();
    // With no document loaded the tab index still changes, but the panes stay as they were and no
    // conversion is attempted.
    PreviewTabs(form)->setCurrentIndex(1);
    EXPECT_EQ(PreviewTabs(form)->currentIndex(), 1);
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->isHidden());
    EXPECT_TRUE(PreviewPane(form, Pane::Converted)->isHidden());
    EXPECT_TRUE(form.Statuses.empty());
}

TEST_F(TabTest, SelectingTheSelectedTabRunsNothingAndOtherValuesOnlyHideTheSettings) {
    Select(0);
    EXPECT_TRUE(form.Statuses.empty());

    Select(2);
    // 4 is beyond the three tabs; such a value only hides the settings page and starts no work.
    form.TabChosen(static_cast<Tab>(4));
    EXPECT_TRUE(form.Settings().isHidden());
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
    // 102400 bytes (100 × 1024) is the fast-preview limit: this text is shown whole, with the
    // "proportional to file size" start status.
    Show(std::string(102400, 'x'), Pane::Source);
    // Exactly two lines: the start status, then the done status with the elapsed time.
    ASSERT_EQ(form.Statuses.size(), 2u);
    EXPECT_EQ(form.Statuses[0], Status("화면 구현중... (소요시간은 파일 크기에 비례)"));
    EXPECT_TRUE(form.Statuses[1].starts_with(Status("화면 구현 완료 (소요시간 : "))) << form.Statuses[1];
    EXPECT_EQ(PreviewPane(form, Pane::Source)->PlainText().size(), 102400);

    // One byte over the limit is cut; the omitted byte counts as 0 kb because only whole kilobytes
    // are reported.
    Show(std::string(102401, 'x'), Pane::Source);
    ASSERT_EQ(form.Statuses.size(), 2u);
    EXPECT_EQ(form.Statuses[0], Status("화면 구현중... (앞부분 최대 100kb만!)"));
    EXPECT_TRUE(form.Statuses[1].starts_with(Status("화면 구현 완료 (앞부분 잘라보기, 소요시간 : ")));
    // The pane ends with the last kept byte, then the note, whose line break the pane shows as
    // "\n".
    EXPECT_TRUE(PreviewPane(form, Pane::Source)
                    ->PlainText()
                    .endsWith(QString("x....\n***(설정에 따라 빠른 미리보기를 위해 이후 0kb 생략됨)***")));
}

TEST_F(PreviewTest, WithoutTheFastPreviewALongTextIsShownWhole) {
    // With fast preview off there is no limit: 3,000,000 bytes are shown whole.
    form.Controls().CheckBox("ChkFastPreview")->setChecked(false);
    Show(std::string(3'000'000, 'x'), Pane::Source);
    EXPECT_EQ(PreviewPane(form, Pane::Source)->PlainText().size(), 3'000'000);
}

TEST_F(PreviewTest, AnUnchangedTextOnlySwitchesPanesButACutOneIsFilledAgain) {
    const std::string source = K("원문⏎");
    const std::string result = K("결과⏎");
    Show(source, Pane::Source);
    // Showing into the converted pane hides the source pane but keeps its text.
    Show(result, Pane::Converted);
    EXPECT_TRUE(Filled());
    EXPECT_TRUE(PreviewPane(form, Pane::Source)->isHidden());
    EXPECT_EQ(PreviewPane(form, Pane::Source)->PlainText(), QString("원문\n"));

    // The source pane already holds this text, so the call only switches panes and reports no
    // fill.
    Show(source, Pane::Source);
    EXPECT_FALSE(Filled());
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->isHidden());
    EXPECT_TRUE(PreviewPane(form, Pane::Converted)->isHidden());

    // 200,000 bytes exceed the limit, so the pane holds only a cut copy, and a second show of the
    // same text must fill it again.
    const std::string longText(200'000, 'y');
    Show(longText, Pane::Source);
    Show(longText, Pane::Source);
    EXPECT_TRUE(Filled());
}

TEST_F(PreviewTest, TheDocumentsTextsAreShownWhereTheyAreWithTheCharactersCp949Lacks) {
    TempFolder folder;
    const std::string path = folder / "utf8.txt";
    // A character CP949 lacks, then Hangul, in a UTF-8 file.
    WriteBytes(path, "\xE0\xB8\x81 가\nline\n"); // Thai ko kai, then Hangul
    ASSERT_TRUE(form.Commands().LoadTxt(path));
    Show(form.Document().SourceText, Pane::Source);
    TextViewer* pane = PreviewPane(form, Pane::Source);
    // The pane must refer to the document's own text rather than keep a copy of it.
    EXPECT_TRUE(pane->Shows(form.Document().SourceText)) << "no copy of the document's text";
    EXPECT_EQ(pane->PlainText(), QString::fromUtf8("\xE0\xB8\x81 가\nline\n"));
}

TEST_F(PreviewTest, AnEmptyTextSwitchesNothing) {
    Show(K("원문⏎"), Pane::Source);
    // An empty text neither fills nor switches a pane, and adds no status line.
    Show("", Pane::Converted);
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->isHidden());
    EXPECT_TRUE(PreviewPane(form, Pane::Converted)->isHidden());
    EXPECT_TRUE(form.Statuses.empty());
}

TEST_F(WindowTest, WordWrapClickSwitchesBothPanesAndReportsWhileItWorks) {
    form.Statuses.clear();
    QTest::mouseClick(form.Controls().CheckBox("ChkWordwrap"), Qt::LeftButton);
    // Exactly two lines: the "applying" status, then the bare title once both panes are done.
    EXPECT_EQ(form.Statuses, (std::vector<std::string>{Status("워드랩 변경 적용중..."), Status()}));
    for (TextViewer* pane : {PreviewPane(form, Pane::Source), PreviewPane(form, Pane::Converted)}) {
        EXPECT_TRUE(pane->WordWrap());
        // Wrapping on removes the horizontal scroll bar; wrapping off makes it always shown.
        EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    QTest::mouseClick(form.Controls().CheckBox("ChkWordwrap"), Qt::LeftButton);
    for (TextViewer* pane : {PreviewPane(form, Pane::Source), PreviewPane(form, Pane::Converted)}) {
        EXPECT_FALSE(pane->WordWrap());
        EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
}

// --- Settings page reactions ---

TEST_F(WindowTest, UncheckingDeleteOriginalUnchecksAndGreysTheBackupBox) {
    // Set from code, where no reaction runs; the click on the delete box below then unchecks it
    // and clears and greys the backup box.
    form.Controls().CheckBox("ChkBackup")->setChecked(true);
    QTest::mouseClick(form.Controls().CheckBox("ChkDelOriginal"), Qt::LeftButton);
    EXPECT_FALSE(form.Controls().CheckBox("ChkDelOriginal")->isChecked());
    EXPECT_FALSE(form.Controls().CheckBox("ChkBackup")->isChecked());
    EXPECT_FALSE(form.Controls().CheckBox("ChkBackup")->isEnabled());

    // Checking it again enables the backup box but leaves it unchecked.
    QTest::mouseClick(form.Controls().CheckBox("ChkDelOriginal"), Qt::LeftButton);
    EXPECT_TRUE(form.Controls().CheckBox("ChkBackup")->isEnabled());
    EXPECT_FALSE(form.Controls().CheckBox("ChkBackup")->isChecked());
}

TEST_F(WindowTest, SettingTheBoxesFromCodeRunsNoReaction) {
    form.Controls().CheckBox("ChkBackup")->setChecked(true);
    // Neither call comes from the user, so the backup box keeps its state, stays enabled, and no
    // folder chooser opens.
    form.Controls().CheckBox("ChkDelOriginal")->setChecked(false);
    EXPECT_TRUE(form.Controls().CheckBox("ChkBackup")->isChecked());
    EXPECT_TRUE(form.Controls().CheckBox("ChkBackup")->isEnabled());
    EXPECT_TRUE(dialogs.FolderCaptions.empty());
}

TEST_F(WindowTest, CheckingBackupWithoutAFolderOpensTheChooser) {
    // Each entry is the chooser's answer to one ask, in order.
    dialogs.Folders = {"/srv/backup"};
    QTest::mouseClick(form.Controls().CheckBox("ChkBackup"), Qt::LeftButton);
    EXPECT_EQ(dialogs.FolderCaptions, std::vector<std::string>{"백업파일들을 담을 폴더를 선택하세요"});
    EXPECT_EQ(form.Controls().Edit("EdtBackupFolder")->text(), QString("/srv/backup"));

    // `nullopt` is a cancelled chooser: the field keeps the folder chosen before.
    dialogs.Folders = {std::nullopt};
    QTest::mouseClick(form.Controls().Edit("EdtBackupFolder")->Button(), Qt::LeftButton);
    EXPECT_EQ(form.Controls().Edit("EdtBackupFolder")->text(), QString("/srv/backup"));
}

TEST_F(WindowTest, ThePrefixFieldWarnsOfCharactersAFileNameCannotHold) {
    QLineEdit* field = form.Controls().Edit("EdtFileHeader")->Edit();
    // The field starts with "[#]"; '?' is flagged on the status line but still typed.
    QTest::keyClick(field, '?');
    EXPECT_EQ(form.Title().StatusLine().toStdString(), Status("파일명으로 부적합한 문자가 입력되었습니다."));
    EXPECT_EQ(field->text(), QString("[#]?")) << "the character is typed all the same";
    // Removing the character returns the status line to the bare title; ';' is then accepted with
    // no warning.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(form.Title().StatusLine(), QString::fromStdString(Status()));
    QTest::keyClick(field, ';');
    EXPECT_EQ(form.Title().StatusLine(), QString::fromStdString(Status()));
}

// --- Window chrome ---

TEST_F(WindowTest, TheDividerRelaysOutLiveAndKeepsTheSettingsPageOverThePreview) {
    QTest::mousePress(form.Divider(), Qt::LeftButton, {}, QPoint(1, 10));
    // A 50-pixel drag while the button is held already lays the window out again before any
    // release; the previews start three pixels right of the queue.
    QTest::mouseMove(form.Divider(), QPoint(51, 10));
    EXPECT_EQ(form.Queue().width(), 227);
    EXPECT_EQ(QueueList(form)->width(), 227);
    EXPECT_EQ(form.Previews().x(), 230);
    // The settings page follows the source pane's geometry in window coordinates, so it stays
    // exactly over the preview.
    EXPECT_EQ(form.Settings().geometry(), QRect(PreviewPane(form, Pane::Source)->mapTo(&form, QPoint(0, 0)),
                                                PreviewPane(form, Pane::Source)->size()));
    // The page's own controls follow it: the buttons keep to its right edge.
    EXPECT_EQ(form.Settings().SaveButton()->geometry().bottomRight(),
              form.Settings().rect().bottomRight() - QPoint(2, 2));
    // A drag far to the left is stopped at a queue width of 30.
    QTest::mouseMove(form.Divider(), QPoint(-500, 10));
    QTest::mouseRelease(form.Divider(), Qt::LeftButton, {}, QPoint(-500, 10));
    EXPECT_EQ(form.Queue().width(), 30);
}

TEST_F(WindowTest, ResizingStretchesTheAnchoredControls) {
    // The window grows by 210 x 183 from its 590x417 start.
    form.resize(800, 600);
    EXPECT_EQ(CloseBox(form)->geometry(), QRect(777, 5, 16, 16));
    EXPECT_EQ(ToolButton(form, Tool::About)->x(), 714);
    // The pane takes all of that growth; the close box and the About button keep their distance
    // from the right edge.
    EXPECT_EQ(PreviewPane(form, Pane::Source)->size(), QSize(401 + 210, 312 + 183));
    EXPECT_EQ(form.Settings().geometry(), QRect(PreviewPane(form, Pane::Source)->mapTo(&form, QPoint(0, 0)),
                                                PreviewPane(form, Pane::Source)->size()));
    EXPECT_EQ(form.Settings().SaveButton()->geometry().bottomRight(),
              form.Settings().rect().bottomRight() - QPoint(2, 2));
}

TEST_F(WindowTest, TheCloseBoxClosesTheWindow) {
    form.show();
    // A click on the close box must hide the window.
    QTest::mouseClick(CloseBox(form), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// A move of the mouse over `widget` with `buttons` held, as the window system reports it.
void MoveMouse(QWidget* widget, QPoint local, Qt::MouseButtons buttons) {
    // The held buttons are given explicitly, so a test can claim no button is down even after a
    // QTest press, unlike QTest's own moves, which report the buttons QTest holds.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST_F(WindowTest, TheTitleBarMovesTheWindowOnlyWhileTheButtonIsDown) {
    QWidget* title = &form.Title();
    const QPoint start = form.pos();
    // A press whose release never reached the title bar (it came while the program was busy).
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(100, 10));
    // The title bar checks the held buttons on each move, so moves with no button down after an
    // unreleased press must not move the window.
    MoveMouse(title, QPoint(150, 40), Qt::NoButton);
    MoveMouse(title, QPoint(170, 60), Qt::NoButton);
    EXPECT_EQ(form.pos(), start);

    // A drag follows the mouse, and ends with the release.
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(100, 10));
    MoveMouse(title, QPoint(130, 30), Qt::LeftButton);
    // The drag moves the window by the mouse's offset from the press point: (130,30) - (100,10) =
    // (30,20).
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(130, 30));
    // Once released, moves no longer move the window.
    MoveMouse(title, QPoint(50, 50), Qt::NoButton);
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));

    // A right-button press starts nothing.
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(100, 10));
    // A right-button press with the right button held starts no drag.
    MoveMouse(title, QPoint(120, 30), Qt::RightButton);
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));
    // QTest keeps the buttons it pressed down for the tests that follow.
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(120, 30));
}

TEST_F(WindowTest, AGripResizesOnlyWhileTheButtonIsDown) {
    QWidget* grip = nullptr;
    // The grip is found by its diagonal resize cursor; if several have it, the last one found is
    // used.
    for (QWidget* child : form.findChildren<QWidget*>())
        if (child->cursor().shape() == Qt::SizeFDiagCursor) grip = child;
    ASSERT_NE(grip, nullptr);
    const QSize start = form.size();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(1, 1));
    // Without the button held, the move after the press must leave the size alone.
    MoveMouse(grip, QPoint(41, 31), Qt::NoButton);
    EXPECT_EQ(form.size(), start);
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(1, 1));
    MoveMouse(grip, QPoint(41, 31), Qt::LeftButton);
    // With the left button held, the window grows by the mouse's offset: (41,31) - (1,1) =
    // (40,30).
    EXPECT_EQ(form.size(), start + QSize(40, 30));
}

TEST_F(WindowTest, TheSettingsTextFieldsTakeNoDrops) {
    QMimeData dragged;
    // Both a URL and plain text are offered, so neither form may be dropped into a field.
    dragged.setUrls({QUrl::fromLocalFile("/home/reader/novel.txt")});
    dragged.setText("/home/reader/novel.txt");
    // Shown so the page's fields are visible while they receive the events.
    form.Settings().show();
    for (SideButtonEdit* field : form.findChildren<SideButtonEdit*>()) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QString before = field->text();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field->Edit(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field->Edit(), &drop);
        // Refusing the enter event refuses the drag, and the drop sent anyway must leave the text
        // unchanged.
        EXPECT_FALSE(enter.isAccepted());
        EXPECT_EQ(field->text(), before);
    }
}

TEST_F(WindowTest, ALongStatusLineIsShortenedInTheMiddleSoItsEndStaysVisible) {
    // A 300-character folder name makes the status line far too long for the title bar.
    const std::string path = "/home/reader/" + std::string(300, 'x') + "/[#]novel.txt";
    form.SetStatusLine(Status(path + " 저장 완료"));
    const QString shown = form.Title().ShownStatusLine();
    // The shortened line keeps the title and the start of the path, keeps the file name and the
    // end of the message, and has fewer than 200 characters.
    EXPECT_TRUE(shown.startsWith("Tessaline 2.2.3.80 : /home/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("[#]novel.txt 저장 완료")) << shown.toStdString();
    EXPECT_LT(shown.size(), 200);
    EXPECT_EQ(form.Title().StatusLine().toStdString(), Status(path + " 저장 완료")); // kept whole
}

} // namespace
} // namespace tessaline::test
