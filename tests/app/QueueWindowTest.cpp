#include <QAction>
#include <QImage>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "WindowFixture.h"
#include "app/QueueView.h"
#include "app/StyledCheckBox.h"

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;

class QueueWindowTest : public WindowTest {
protected:
    TempFolder folder;
    std::vector<std::string> paths;

    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            paths.push_back(folder / name);
            WriteBytes(paths.back(), std::string(name) + "\r\n");
        }
        dialogs.OpenNames = {paths};
        form.ChkAutoOpen->setChecked(false);
        QTest::mouseClick(form.BtnOpen, Qt::LeftButton);
        ASSERT_EQ(form.Queue().Paths(), paths);
        ASSERT_EQ(Model().rowCount(), 3);
    }

    QAbstractItemModel& Model() { return *form.LstQueue->model(); }
    QItemSelectionModel& Selection() { return *form.LstQueue->selectionModel(); }
    void Select(std::initializer_list<int> rows, int current) {
        Selection().clearSelection();
        for (int row : rows) Selection().select(Model().index(row, 0), QItemSelectionModel::Select);
        Selection().setCurrentIndex(Model().index(current, 0), QItemSelectionModel::NoUpdate);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form.LstQueue, static_cast<Qt::Key>(key), modifiers);
    }
    void Untick(StyledCheckBox* box) {
        if (box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
    }
};

TEST_F(QueueWindowTest, RowsAreEighteenPixelsHigh) {
    EXPECT_EQ(form.LstQueue->visualRect(Model().index(1, 0)).height(), kQueueRowHeight);
}

// The picture at the start of a row: the mark of the current file differs from a plain sheet.
QImage RowMark(QListView* list, int row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return list->viewport()->grab(QRect(rect.left() + 1, rect.top(), 16, 16)).toImage();
}

TEST_F(QueueWindowTest, TheCurrentFilesRowsCarryTheMarkAndItMovesWithTheNextOpen) {
    Untick(form.ChkFastOpen);
    form.ChkFastOpenClick();
    form.Queue().Append(paths[1]); // the same file twice: both rows carry the mark
    form.RedrawQueue();
    Select({}, 1);
    Key(Qt::Key_Return);
    const QImage plain = RowMark(form.LstQueue, 0);
    const QImage marked = RowMark(form.LstQueue, 1);
    EXPECT_NE(plain, marked);
    EXPECT_EQ(RowMark(form.LstQueue, 3), marked);

    Select({}, 0);
    Key(Qt::Key_Return);
    EXPECT_EQ(RowMark(form.LstQueue, 0), marked);
    EXPECT_EQ(RowMark(form.LstQueue, 1), plain);
}

TEST_F(QueueWindowTest, TheKeysRunTheirCommands) {
    Untick(form.ChkFastOpen);
    form.ChkFastOpenClick();

    Select({}, 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(form.Document().CurrentFile, paths[1]);

    Select({}, 2);
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.Document().SourceText, "b.txt\r\n\r\nc.txt\r\n");

    Select({}, 0);
    Key(Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(folder / "[#]a.txt"));
    EXPECT_FALSE(fs::exists(paths[0]));
    // The deleted original's entry goes at the next redraw.
    EXPECT_EQ(form.Queue().Paths(), (std::vector<std::string>{paths[1], paths[2]}));

    Select({1}, 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(form.Queue().Paths(), std::vector<std::string>{paths[1]});
    EXPECT_EQ(Model().rowCount(), 1);
}

TEST_F(QueueWindowTest, SelectingOpensOnlyWhileQuickOpenIsOn) {
    ASSERT_TRUE(form.ChkFastOpen->isChecked());
    form.ChkFastOpenClick();
    Selection().setCurrentIndex(Model().index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(form.Document().CurrentFile, paths[2]);
    EXPECT_EQ(form.TabSet1->currentIndex(), 0);

    Untick(form.ChkFastOpen);
    Selection().setCurrentIndex(Model().index(1, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(form.Document().CurrentFile, paths[2]);

    // A double click is a click followed by a second press.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint row0 = form.LstQueue->visualRect(Model().index(0, 0)).center();
    QTest::mouseClick(form.LstQueue->viewport(), Qt::LeftButton, {}, row0);
    EXPECT_EQ(form.Document().CurrentFile, paths[2]); // a click only selects
    QTest::mouseDClick(form.LstQueue->viewport(), Qt::LeftButton, {}, row0);
    EXPECT_EQ(Selection().currentIndex().row(), 0);
    EXPECT_EQ(form.Document().CurrentFile, paths[0]);
}

TEST_F(QueueWindowTest, TheRightButtonOpensTheMenuAndLeavesTheSelection) {
    Untick(form.ChkFastOpen);
    form.ChkFastOpenClick();
    Select({0}, 0);
    QTest::mousePress(form.LstQueue->viewport(), Qt::RightButton, {},
                      form.LstQueue->visualRect(Model().index(2, 0)).center());
    EXPECT_TRUE(form.PopupMenu1->isVisible());
    form.PopupMenu1->hide();
    EXPECT_EQ(form.Queue().SelectedPaths(), std::vector<std::string>{paths[0]});
    EXPECT_EQ(Selection().currentIndex().row(), 0);

    EXPECT_EQ(form.PopupMenu1->defaultAction(), form.N1);
    EXPECT_EQ(form.N1->shortcut().toString(QKeySequence::NativeText), "Enter");
    EXPECT_EQ(form.N3->shortcut().toString(QKeySequence::NativeText), "Del");
    EXPECT_TRUE(form.N2->isCheckable() && form.N2->isChecked());

    Selection().clearSelection();
    form.Queue().Clear();
    form.RedrawQueue();
    QTest::mousePress(form.LstQueue->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form.PopupMenu1->isVisible());
}

TEST_F(QueueWindowTest, MenuItemsMoveRemoveAndTidy) {
    Untick(form.ChkFastOpen);
    form.ChkFastOpenClick();
    Select({0}, 0);
    form.N9->trigger();
    EXPECT_EQ(form.Queue().Paths(), (std::vector<std::string>{paths[1], paths[0], paths[2]}));
    EXPECT_EQ(Selection().currentIndex().row(), 1);
    EXPECT_TRUE(Selection().isRowSelected(1, {}));

    fs::remove(paths[2]);
    Untick(form.ChkAutoDelQueue);
    form.RedrawQueue();
    EXPECT_EQ(form.Queue().Size(), 3u); // kept until tidied
    form.N7->trigger();
    EXPECT_EQ(form.Queue().Size(), 2u);
    EXPECT_EQ(form.Label1->text().toStdString(), Status("존재하지 않는 파일을 목록에서 정리하였습니다"));
}

TEST_F(QueueWindowTest, ARedrawDropsEntriesOfMissingFilesWhenTidyingIsOn) {
    ASSERT_TRUE(form.ChkAutoDelQueue->isChecked());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    fs::remove(paths[1]);
    form.LstQueue->viewport()->repaint(); // any repaint, not only one the program asks for
    EXPECT_EQ(form.Queue().Paths(), (std::vector<std::string>{paths[0], paths[2]}));
    EXPECT_EQ(Model().rowCount(), 2);
}

TEST_F(QueueWindowTest, ProcessQueueConvertsAndSavesEveryFile) {
    Untick(form.ChkDelOriginal);
    QTest::mouseClick(form.ALButton1, Qt::LeftButton);
    for (const char* name : {"[#]a.txt", "[#]b.txt", "[#]c.txt"}) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(form.Label1->text().toStdString(), Status("3 개 파일 변환 저장 완료"));
    EXPECT_EQ(form.Queue().Size(), 0u); // tidied at the end
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(QueueWindowTest, JoiningAsksForANameAndReportsInABox) {
    Untick(form.ChkFastOpen);
    form.ChkFastOpenClick();
    Select({0, 2}, 0);
    dialogs.Texts = {std::string("[합침]a.txt")};
    form.N4->trigger();
    ASSERT_EQ(dialogs.Prompts.size(), 1u);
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
    form.ChkAutoOpen->setChecked(true);
    EXPECT_TRUE(DropFilesAt(form, form.LstQueue->viewport(), {folder / "sub"}));
    EXPECT_EQ(form.Queue().Paths().back(), folder / "sub/d.txt");
    EXPECT_EQ(form.Document().CurrentFile, ""); // a folder first opens nothing

    EXPECT_TRUE(DropFilesAt(form, form.Memo->viewport(), {paths[1]}));
    EXPECT_EQ(form.Document().CurrentFile, paths[1]);
    EXPECT_EQ(form.Queue().Size(), 5u);

    QTest::mouseClick(form.TabSet1, Qt::LeftButton, {}, form.TabSet1->tabRect(1).center());
    ASSERT_TRUE(form.MemoNew->isVisible());
    EXPECT_FALSE(DropFilesAt(form, form.MemoNew->viewport(), {paths[2]}));
    EXPECT_FALSE(DropFilesAt(form, form.BtnSave, {paths[2]}));
    EXPECT_EQ(form.Queue().Size(), 5u);
}

TEST_F(QueueWindowTest, AddingOpensTheFirstChosenFileWhenAsked) {
    form.ChkAutoOpen->setChecked(true);
    dialogs.OpenNames = {{paths[2], paths[0]}};
    QTest::mouseClick(form.BtnOpen, Qt::LeftButton);
    EXPECT_EQ(form.Queue().Size(), 5u);
    EXPECT_EQ(form.Document().CurrentFile, paths[2]);
    EXPECT_TRUE(form.Memo->isVisible());
}

} // namespace
} // namespace tessaline::test
