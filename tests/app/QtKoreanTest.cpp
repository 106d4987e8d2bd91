// Qt's own texts in the program's dialogs speak Korean.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <string>
#include <vector>

#include "app/QtTranslations.h"

namespace tessaline {
namespace {

// Collects the captions of the given buttons in the order the list holds them, so a whole button
// box can be compared with one vector.
std::vector<std::string> Texts(const QList<QAbstractButton*>& buttons) {
    std::vector<std::string> texts;
    for (const QAbstractButton* button : buttons) texts.push_back(button->text().toStdString());
    return texts;
}

// InstallQtKorean is asserted before any dialog is built, so every text checked below comes from
// Qt's Korean catalogue. The translator lives on the stack, so it is taken out of the application
// at the end, before it is destroyed and before later tests in the same process build dialogs.
TEST(QtKorean, MessageBoxesFileDialogsAndInputBoxesSpeakKorean) {
    QTranslator translator;
    ASSERT_TRUE(InstallQtKorean(translator)) << "Qt's Korean translations are missing (qt6-translations-l10n)";

    QMessageBox question(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text().toStdString(), "예(&Y)");
    EXPECT_EQ(question.button(QMessageBox::No)->text().toStdString(), "아니요(&N)");
    EXPECT_EQ(question.button(QMessageBox::Cancel)->text().toStdString(), "취소");

    QInputDialog input;
    // Showing the dialog lets it lay out its children before the search, which must then find
    // exactly one button box.
    input.show();
    const auto boxes = input.findChildren<QDialogButtonBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(Texts(boxes[0]->buttons()), (std::vector<std::string>{"확인", "취소"}));

    // Qt's own file dialog, as drawn where the desktop offers none of its own.
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    std::vector<std::string> labels;
    // The expected vector follows the order in which findChildren returns the dialog's labels, not
    // their order on screen.
    for (const QLabel* label : files.findChildren<QLabel*>()) labels.push_back(label->text().toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"다음에서 찾기:", "파일 이름(&N):", "파일 형식:"}));

    // Without this the translator would stay installed for the rest of the process.
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
} // namespace tessaline
