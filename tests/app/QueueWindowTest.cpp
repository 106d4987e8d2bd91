/*
 * Drives the main window's queue list through the fixture and checks the queue's entries, the list
 * model, the opened document and the files on disk. Input arrives as keys, mouse presses, menu
 * actions, drops and repaints on the list, while the fixture's scripted dialogs answer the open,
 * folder and text questions. SetUp writes three small files and adds them with the Add tool, so
 * each test starts with rows a, b and c in that order. Most tests untick the quick-open box and
 * then call FollowQuickOpen, so that a change of selection alone opens nothing and only keys,
 * clicks and menu items act.
 */
#include <QAction>
#include <QDropEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <filesystem>

#include "WindowFixture.h"
#include "app/QueueView.h"
#include "app/StyledCheckBox.h"

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;

class QueueWindowTest : public WindowTest {
protected:
    // The three files live here, and paths keeps them in the order they were added, which is also
    // the order of the queue rows.
    TempFolder folder;
    std::vector<std::string> paths;

    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            paths.push_back(folder / name);
            WriteBytes(paths.back(), std::string(name) + "\r\n");
        }
        // One element of OpenNames answers one open-file dialog, here with all three paths at
        // once.
        dialogs.OpenNames = {paths};
        // With auto-open off, adding only queues the files; the test for adding shows that
        // auto-open would open the first chosen one.
        form.Controls().CheckBox("ChkAutoOpen")->setChecked(false);
        QTest::mouseClick(ToolButton(form, Tool::Add), Qt::LeftButton);
        // An ASSERT in SetUp stops the test before its body runs, so no test works on a queue that
        // failed to fill.
        ASSERT_EQ(form.Queue().Entries().Paths(), paths);
        ASSERT_EQ(Model().rowCount(), 3);
    }

    QAbstractItemModel& Model() { return *QueueList(form)->model(); }
    QItemSelectionModel& Selection() { return *QueueList(form)->selectionModel(); }
    // Selects the given rows and then makes one row current with NoUpdate, so moving the current
    // index leaves the selection as built. An empty list, as in Select({}, 1), gives a current row
    // with nothing selected.
    void Select(std::initializer_list<int> rows, int current) {
        Selection().clearSelection();
        for (int row : rows) Selection().select(Model().index(row, 0), QItemSelectionModel::Select);
        Selection().setCurrentIndex(Model().index(current, 0), QItemSelectionModel::NoUpdate);
    }
    // Keys go to the list widget itself, so they reach the list's own key handling; the int is
    // cast because keyClick takes a Qt::Key.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QueueList(form), static_cast<Qt::Key>(key), modifiers);
    }
    // Clicks rather than calling setChecked so that the box's click reactions run; a box that is
    // already clear is left alone, since a click would tick it.
    void Untick(StyledCheckBox* box) {
        if (box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
    }
};

TEST_F(QueueWindowTest, RowsAreEighteenPixelsHigh) {
    // Row 1 is measured, so the check covers a row below the first one and not just the top of the
    // list.
    EXPECT_EQ(QueueList(form)->visualRect(Model().index(1, 0)).height(), kQueueRowHeight);
}

// The picture at the start of a row: the mark of the current file differs from a plain sheet.
QImage RowMark(QListView* list, int row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return list->viewport()->grab(QRect(rect.left() + 1, rect.top(), 16, 16)).toImage();
}

TEST_F(QueueWindowTest, TheCurrentFilesRowsCarryTheMarkAndItMovesWithTheNextOpen) {
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();
    // Row 3 is a second entry for b.txt, appended after the three SetUp rows.
    form.Queue().Entries().Append(paths[1]); // the same file twice: both rows carry the mark
    form.RedrawQueue();
    Select({}, 1);
    // Return on row 1 opens b.txt, so rows 1 and 3 should show the mark and row 0 should stay
    // plain.
    Key(Qt::Key_Return);
    const QImage plain = RowMark(QueueList(form), 0);
    const QImage marked = RowMark(QueueList(form), 1);
    EXPECT_NE(plain, marked);
    EXPECT_EQ(RowMark(QueueList(form), 3), marked);

    Select({}, 0);
    // Opening a.txt moves the mark: row 0 now matches the marked picture and row 1 goes back to
    // the plain one.
    Key(Qt::Key_Return);
    EXPECT_EQ(RowMark(QueueList(form), 0), marked);
    EXPECT_EQ(RowMark(QueueList(form), 1), plain);
}

TEST_F(QueueWindowTest, ACp949NameIsShownReadableOpensByItsBytesAndCarriesTheMark) {
    const std::string cp949Name = folder / "\xB0\xA1.txt"; // "가.txt" in CP949
    WriteBytes(cp949Name, "x\r\n");
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();
    form.Queue().Entries().Append(cp949Name);
    form.RedrawQueue();
    // The appended entry is the last row, at Size minus one.
    const int row = static_cast<int>(form.Queue().Entries().Size()) - 1;
    // The row shows the name decoded and tagged with its encoding, while the entry keeps the raw
    // bytes, as the CurrentFile check below shows.
    EXPECT_TRUE(Model().index(row, 0).data().toString().endsWith(QStringLiteral("/가.txt (CP949)")));
    // The plain picture is taken before the file is opened, so it shows the row without the mark.
    const QImage plain = RowMark(QueueList(form), row);
    Select({}, row);
    Key(Qt::Key_Return);
    EXPECT_EQ(form.Document().CurrentFile, cp949Name);
    EXPECT_NE(RowMark(QueueList(form), row), plain);
}

TEST_F(QueueWindowTest, TheKeysRunTheirCommands) {
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();

    Select({}, 1);
    // Plain Return opens the current row.
    Key(Qt::Key_Return);
    EXPECT_EQ(form.Document().CurrentFile, paths[1]);

    Select({}, 2);
    Key(Qt::Key_Return, Qt::ControlModifier);
    // Control with Return on c.txt, while b.txt is open, leaves b's text followed by an empty line
    // and then c's text.
    EXPECT_EQ(form.Document().SourceText, "b.txt\r\n\r\nc.txt\r\n");

    Select({}, 0);
    // Shift with Control and Return quick-saves a.txt: the [#] copy is written and the original
    // removed.
    Key(Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(folder / "[#]a.txt"));
    EXPECT_FALSE(fs::exists(paths[0]));
    // The deleted original's entry goes at the next redraw.
    EXPECT_EQ(form.Queue().Entries().Paths(), (std::vector<std::string>{paths[1], paths[2]}));

    // The queue now holds b and c, so row 1 is c.txt; Delete removes it and leaves b alone.
    Select({1}, 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(form.Queue().Entries().Paths(), std::vector<std::string>{paths[1]});
    EXPECT_EQ(Model().rowCount(), 1);
}

TEST_F(QueueWindowTest, ABackupFolderChosenInTheQueueOrTheBatchBecomesTheSetting) {
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();
    // The backup box is ticked without a click, so no folder chooser runs at this point.
    form.Controls().CheckBox("ChkBackup")->setChecked(true); // as a settings file may leave it, with no folder
    const std::string backup = folder / "backup";
    fs::create_directory(backup);

    // One scripted folder: the first quick save asks and stores the answer, and the second must
    // not ask again.
    dialogs.Folders = {backup};
    Select({}, 0);
    // Shift with Return quick-saves a.txt, moves the original into the chosen backup folder and
    // writes that folder into EdtBackupFolder.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(fs::exists(backup + "/a.txt"));
    EXPECT_EQ(form.Controls().Edit("EdtBackupFolder")->text().toStdString(), backup);
    Select({}, 0); // b.txt, now that a.txt has left the queue
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(fs::exists(backup + "/b.txt"));
    EXPECT_EQ(dialogs.FolderCaptions.size(), 1u) << "the second quick save asks no more";

    const std::string another = folder / "another";
    fs::create_directory(another);
    // Emptying the edit makes ProcessQueue ask for a folder again; c.txt, the last entry left,
    // goes into the new one, which then becomes the setting.
    form.Controls().Edit("EdtBackupFolder")->setText("");
    dialogs.Folders = {another};
    QTest::mouseClick(ToolButton(form, Tool::ProcessQueue), Qt::LeftButton);
    EXPECT_TRUE(fs::exists(another + "/c.txt"));
    EXPECT_EQ(form.Controls().Edit("EdtBackupFolder")->text().toStdString(), another);
}

TEST_F(QueueWindowTest, SelectingOpensOnlyWhileQuickOpenIsOn) {
    ASSERT_TRUE(form.Controls().CheckBox("ChkFastOpen")->isChecked());
    form.Queue().FollowQuickOpen();
    // ClearAndSelect on the current index moves it the way a plain selection change does; with
    // quick-open on, that alone opens c.txt.
    Selection().setCurrentIndex(Model().index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(form.Document().CurrentFile, paths[2]);
    // Opening from the selection leaves the preview on its first tab.
    EXPECT_EQ(PreviewTabs(form)->currentIndex(), 0);

    Untick(form.Controls().CheckBox("ChkFastOpen"));
    Selection().setCurrentIndex(Model().index(1, 0), QItemSelectionModel::ClearAndSelect);
    // With quick-open off, the same kind of change leaves c.txt open.
    EXPECT_EQ(form.Document().CurrentFile, paths[2]);

    // The list needs real geometry before a click position can be taken from visualRect.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint row0 = QueueList(form)->visualRect(Model().index(0, 0)).center();
    QTest::mouseClick(QueueList(form)->viewport(), Qt::LeftButton, {}, row0);
    EXPECT_EQ(Selection().currentIndex().row(), 0);
    EXPECT_EQ(form.Document().CurrentFile, paths[2]); // a click only selects
    // The list's own word that it saw a double click: two synthetic clicks would be one only
    // when their times fall close enough together.
    emit QueueList(form)->doubleClicked(Model().index(0, 0));
    EXPECT_EQ(form.Document().CurrentFile, paths[0]);
}

TEST_F(QueueWindowTest, TheRightButtonOpensTheMenuAndLeavesTheSelection) {
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();
    Select({0}, 0);
    // A right press on row 2 while row 0 is selected.
    QTest::mousePress(QueueList(form)->viewport(), Qt::RightButton, {},
                      QueueList(form)->visualRect(Model().index(2, 0)).center());
    EXPECT_TRUE(QueueMenu(form)->isVisible());
    // The menu is hidden by hand so it does not stay open for the rest of the test.
    QueueMenu(form)->hide();
    // The press opened the menu without selecting row 2 or moving the current row.
    EXPECT_EQ(form.Queue().Entries().SelectedPaths(), std::vector<std::string>{paths[0]});
    EXPECT_EQ(Selection().currentIndex().row(), 0);

    EXPECT_EQ(QueueMenu(form)->defaultAction(), QueueAction(form, QueueItem::Open));
    // Shortcut texts are compared in native form, as the menu shows them.
    EXPECT_EQ(QueueAction(form, QueueItem::Open)->shortcut().toString(QKeySequence::NativeText), "Enter");
    EXPECT_EQ(QueueAction(form, QueueItem::Remove)->shortcut().toString(QKeySequence::NativeText), "Del");
    EXPECT_TRUE(QueueAction(form, QueueItem::ShortenNames)->isCheckable() &&
                QueueAction(form, QueueItem::ShortenNames)->isChecked());

    // With an empty queue, a right press on the list shows no menu at all.
    Selection().clearSelection();
    form.Queue().Entries().Clear();
    form.RedrawQueue();
    QTest::mousePress(QueueList(form)->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(QueueMenu(form)->isVisible());
}

TEST_F(QueueWindowTest, MenuItemsMoveRemoveAndTidy) {
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();
    Select({0}, 0);
    // MoveDown takes a.txt to row 1, and both the current row and the selection follow it.
    QueueAction(form, QueueItem::MoveDown)->trigger();
    EXPECT_EQ(form.Queue().Entries().Paths(), (std::vector<std::string>{paths[1], paths[0], paths[2]}));
    EXPECT_EQ(Selection().currentIndex().row(), 1);
    EXPECT_TRUE(Selection().isRowSelected(1, {}));

    // c.txt disappears from disk, and with automatic tidying off a redraw keeps its entry until
    // TidyMissing removes it.
    fs::remove(paths[2]);
    Untick(form.Controls().CheckBox("ChkAutoDelQueue"));
    form.RedrawQueue();
    EXPECT_EQ(form.Queue().Entries().Size(), 3u); // kept until tidied
    QueueAction(form, QueueItem::TidyMissing)->trigger();
    EXPECT_EQ(form.Queue().Entries().Size(), 2u);
    EXPECT_EQ(form.Title().StatusLine().toStdString(), Status("존재하지 않는 파일을 목록에서 정리하였습니다"));
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    // Installs itself as an event filter on the widget.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds one for each Paint event and nothing for others; returning false
        // lets the widget still paint.
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The menu's items: a key would let the status line's pumping paint what Qt has pending.
TEST_F(QueueWindowTest, AQueueCommandRedrawsTheListOnce) {
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const QueueItem item :
         {QueueItem::Open, QueueItem::MoveDown, QueueItem::Remove, QueueItem::TidyMissing, QueueItem::QuickSave}) {
        // Names the action being tested in any failure message.
        SCOPED_TRACE(QueueAction(form, item)->text().toStdString());
        Select({0}, 0);
        // Paints everything the new selection left pending before counting starts, so that only
        // the command's own painting is counted.
        QueueList(form)->viewport()->repaint(); // paints what the selection left to paint
        // Each pass builds its own counter, and a destroyed filter object stops filtering, so
        // counts never carry over between items.
        PaintCounter counter(QueueList(form)->viewport());
        QueueAction(form, item)->trigger();
        // Exactly one paint per command: none would leave the list stale, and more would mean
        // extra redraws.
        EXPECT_EQ(counter.Paints, 1);
    }
}

TEST_F(QueueWindowTest, ARedrawDropsEntriesOfMissingFilesWhenTidyingIsOn) {
    // Automatic tidying is on by default here, unlike in the menu test that unticks it.
    ASSERT_TRUE(form.Controls().CheckBox("ChkAutoDelQueue")->isChecked());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    fs::remove(paths[1]);
    QueueList(form)->viewport()->repaint(); // any repaint, not only one the program asks for
    // b.txt's entry went with that repaint, and the model lost its row too.
    EXPECT_EQ(form.Queue().Entries().Paths(), (std::vector<std::string>{paths[0], paths[2]}));
    EXPECT_EQ(Model().rowCount(), 2);
}

// With delete-original off, each file keeps its original and gains a [#] copy; the status line
// gives the count of 3, and the queue is emptied at the end.
TEST_F(QueueWindowTest, ProcessQueueConvertsAndSavesEveryFile) {
    Untick(form.Controls().CheckBox("ChkDelOriginal"));
    QTest::mouseClick(ToolButton(form, Tool::ProcessQueue), Qt::LeftButton);
    for (const char* name : {"[#]a.txt", "[#]b.txt", "[#]c.txt"}) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(form.Title().StatusLine().toStdString(), Status("3 개 파일 변환 저장 완료"));
    EXPECT_EQ(form.Queue().Entries().Size(), 0u); // tidied at the end
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(QueueWindowTest, JoiningAsksForANameAndReportsInABox) {
    Untick(form.Controls().CheckBox("ChkFastOpen"));
    form.Queue().FollowQuickOpen();
    // Rows 0 and 2 are selected, so a.txt and c.txt are joined, and a.txt is the first file.
    Select({0, 2}, 0);
    // The scripted name is the same one the window suggests, as the recorded prompt shows.
    dialogs.Texts = {std::string("[합침]a.txt")};
    QueueAction(form, QueueItem::JoinSelected)->trigger();
    ASSERT_EQ(dialogs.Prompts.size(), 1u);
    // Each prompt is recorded as title, prompt and suggested text joined by bars.
    EXPECT_EQ(dialogs.Prompts[0],
              "파일 이어붙이기|파일명을 입력해주세요.\r\n첫번째 파일과 같은 폴더에 저장됩니다.|[합침]a.txt");
    EXPECT_TRUE(fs::exists(folder / "[합침]a.txt"));
    ASSERT_EQ(dialogs.Information.size(), 1u);
    EXPECT_EQ(dialogs.Information[0], "파일 이어붙이기 완료!");
}

// Drags go to the platform window at a widget's place, as the desktop sends them.
bool DropFilesAt(QWidget& window, QWidget* under, const std::vector<std::string>& files) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const auto& file : files) urls.append(QUrl::fromLocalFile(QString::fromStdString(file)));
    mime.setUrls(urls);
    // The point is mapped to window coordinates because the events go to the top-level QWindow,
    // which passes them on to the widget under that point.
    const QPoint at = under->mapTo(&window, under->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &enter);
    if (!enter.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window.windowHandle(), &leave);
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &drop);
    return drop.isAccepted();
}

TEST_F(QueueWindowTest, FilesAndFoldersDroppedOnTheQueueOrTheSourcePreviewAreQueued) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    WriteBytes(folder / "sub/d.txt", "d\r\n");
    form.Controls().CheckBox("ChkAutoOpen")->setChecked(true);
    // A dropped folder queues the files inside it, so d.txt becomes the last entry, and even with
    // auto-open on nothing is opened.
    EXPECT_TRUE(DropFilesAt(form, QueueList(form)->viewport(), {folder / "sub"}));
    EXPECT_EQ(form.Queue().Entries().Paths().back(), folder / "sub/d.txt");
    EXPECT_EQ(form.Document().CurrentFile, ""); // a folder first opens nothing

    // A file dropped on the source preview is opened and queued, giving 3 plus d.txt plus b.txt,
    // or 5 entries.
    EXPECT_TRUE(DropFilesAt(form, PreviewPane(form, Pane::Source)->viewport(), {paths[1]}));
    EXPECT_EQ(form.Document().CurrentFile, paths[1]);
    EXPECT_EQ(form.Queue().Entries().Size(), 5u);

    // Tab 1 is chosen by a real click on its rectangle, and the converted pane must be visible
    // before the drop onto it is tried.
    QTest::mouseClick(PreviewTabs(form), Qt::LeftButton, {}, PreviewTabs(form)->tabRect(1).center());
    ASSERT_TRUE(PreviewPane(form, Pane::Converted)->isVisible());
    // Drops onto the converted pane and onto the Save button are refused, and the count stays at
    // 5.
    EXPECT_FALSE(DropFilesAt(form, PreviewPane(form, Pane::Converted)->viewport(), {paths[2]}));
    EXPECT_FALSE(DropFilesAt(form, ToolButton(form, Tool::Save), {paths[2]}));
    EXPECT_EQ(form.Queue().Entries().Size(), 5u);
}

TEST_F(QueueWindowTest, AddingOpensTheFirstChosenFileWhenAsked) {
    form.Controls().CheckBox("ChkAutoOpen")->setChecked(true);
    // The files are chosen in the order c, a; both are already queued, and the 5 entries show that
    // duplicates are kept.
    dialogs.OpenNames = {{paths[2], paths[0]}};
    QTest::mouseClick(ToolButton(form, Tool::Add), Qt::LeftButton);
    EXPECT_EQ(form.Queue().Entries().Size(), 5u);
    // The first chosen file, not the first in folder order, is the one opened.
    EXPECT_EQ(form.Document().CurrentFile, paths[2]);
    EXPECT_TRUE(PreviewPane(form, Pane::Source)->isVisible());
}

} // namespace
} // namespace tessaline::test
