// The real dialogs behind the Shell, driven as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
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
    QTimer::singleShot(0, [&dialog] {
        if (QWidget* box = QApplication::activeModalWidget(); box && box != &dialog) box->close();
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

} // namespace
} // namespace tessaline
