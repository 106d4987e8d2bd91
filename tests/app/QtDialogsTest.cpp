// The real dialogs behind the Shell, driven as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/QtDialogs.h"
#include "support/TempFolder.h"

namespace tessaline {
namespace {

using test::TempFolder;

// The dialogs alone: the window's part of the Shell does nothing.
class Dialogs : public QtDialogs {
public:
    void SetStatusLine(const std::string&) override {}
    void RedrawQueue() override {}
    void ShowTxt(const std::string&, Pane) override {}
    void SelectSourceTab() override {}
    void ShowChosenDocument() override {}
};

// Runs `use` on the file dialog once it is up; a dialog that is still up afterwards is cancelled.
void WhenFileDialogOpens(std::function<void(QFileDialog&)> use) {
    QTimer::singleShot(0, [use = std::move(use)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        use(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

void TypeNames(QFileDialog& dialog, const QString& folder, const QString& names) {
    dialog.setDirectory(folder);
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    // Typed, so the field has the focus: the dialog then leaves it alone.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();
    field->setText(names);
    // A dialog that refuses the names says so in a message box of its own: it is closed.
    // Only while this dialog lives: the next test's dialog is no message box.
    QTimer::singleShot(0, [dialog = QPointer<QFileDialog>(&dialog)] {
        if (QWidget* box = QApplication::activeModalWidget(); dialog && box && box != dialog) box->close();
    });
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(QtDialogs, AddTakesTypedNamesOfFilesThatDoNotExistAndSeveralAtOnce) {
    TempFolder folder;
    std::ofstream(folder / "a.txt") << "a";
    const QString root = QString::fromStdString(folder.Path());
    Dialogs dialogs;
    const FileFilter filter{"텍스트 파일", "*.txt"};

    WhenFileDialogOpens([&](QFileDialog& dialog) { TypeNames(dialog, root, "새 파일.txt"); });
    EXPECT_EQ(dialogs.AskOpenFileNames(filter), std::vector<std::string>{folder / "새 파일.txt"});

    WhenFileDialogOpens([&](QFileDialog& dialog) { TypeNames(dialog, root, "\"a.txt\" \"b.txt\""); });
    EXPECT_EQ(dialogs.AskOpenFileNames(filter), (std::vector<std::string>{folder / "a.txt", folder / "b.txt"}));
}

// Qt's own dialog lists no name that is no UTF-8; it says which files it leaves out, and takes
// them by the names it gives.
TEST(QtDialogs, AddNamesTheFilesItCannotListAndTakesThemTyped) {
    TempFolder folder;
    const std::string hangul = "\xC7\xD1\xB1\xDB"; // "한글" in CP949
    for (const std::string& name : {hangul + ".txt", hangul + ".doc", std::string("\xFF.TXT"), std::string("a.txt")})
        std::ofstream(folder / name) << "x";
    std::filesystem::create_directory(folder / "clean");
    std::filesystem::create_directory(folder / (hangul + ".txt folder"));
    const QString root = QString::fromStdString(folder.Path());
    Dialogs dialogs;

    WhenFileDialogOpens([&](QFileDialog& dialog) {
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("unlistedNote"));
        ASSERT_NE(note, nullptr);
        dialog.setDirectory(root + "/clean");
        EXPECT_TRUE(note->isHidden());
        dialog.setDirectory(root);
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->text().toStdString(), "목록에 없는 파일 (이름이 UTF-8이 아님): 한글.txt (CP949), ＼xFF.TXT. "
                                              "이름을 여기 보이는 그대로 입력하면 추가됩니다.");
        TypeNames(dialog, root, "한글.txt (CP949)");
    });
    EXPECT_EQ(dialogs.AskOpenFileNames({"텍스트 파일", "*.txt"}), std::vector<std::string>{folder / (hangul + ".txt")});
}

// Qt's own dialog cannot enter a folder whose name is no UTF-8: it starts in the deepest folder it
// can show, with the rest in its name field, and never puts the file elsewhere.
TEST(QtDialogs, SaveProposesACp949NameReadableAndWritesItsBytesWhereProposed) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "\xBC\xD2\xBC\xB3"); // "소설" in CP949
    const struct {
        std::string proposed;
        std::string folder;
        std::string field;
    } cases[] = {
        {folder / "[#]\xB0\xA1.txt", folder.Path(), "[#]가.txt (CP949)"},
        {folder / "\xBC\xD2\xBC\xB3/[#]\xB0\xA1.txt", folder.Path(), "소설 (CP949)/[#]가.txt (CP949)"},
    };
    Dialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        WhenFileDialogOpens([&](QFileDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), c.folder);
            EXPECT_EQ(field->text().toStdString(), c.field);
            TypeNames(dialog, QString::fromStdString(c.folder), field->text());
        });
        const auto choice = dialogs.AskSaveFileName({{"텍스트 파일", "*.txt"}}, 0, c.proposed);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->Path, c.proposed);
    }
}

// The type offered is chosen at first; the one the user picks is what the answer says, and the
// dialog gives the name its extension.
TEST(QtDialogs, SaveAnswersWithTheTypeChosen) {
    TempFolder folder;
    Dialogs dialogs;
    WhenFileDialogOpens([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.selectedNameFilter().toStdString(), "텍스트 파일 (*.txt)");
        dialog.selectNameFilter(QStringLiteral("전자책 파일 (*.epub)"));
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        TypeNames(dialog, QString::fromStdString(folder.Path()), field->text());
    });
    const auto choice =
        dialogs.AskSaveFileName({{"텍스트 파일", "*.txt"}, {"전자책 파일", "*.epub"}}, 0, folder / "a.txt");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Path, folder / "a.epub");
    EXPECT_EQ(choice->Type, 1u);
}

} // namespace
} // namespace tessaline
