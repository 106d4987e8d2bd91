#include "app/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tessaline {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString FilterText(const FileFilter& filter) { return Q(filter.Description + " (" + filter.Pattern + ")"); }

} // namespace

std::optional<std::string> QtDialogs::AskSaveFileName(const FileFilter& filter) {
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), {}, Q(lastSaveName_),
                                                        FilterText(filter), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    lastSaveName_ = chosen.toStdString();
    return lastSaveName_;
}

std::optional<std::string> QtDialogs::AskFolder(const std::string& caption) {
    QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Q(caption));
    if (folder.isEmpty()) return std::nullopt;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder.toStdString();
}

Answer QtDialogs::AskYesNoCancel(const std::string& title, const std::string& question) {
    const auto button =
        QMessageBox::question(QApplication::activeWindow(), Q(title), Q(question),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes) return Answer::Yes;
    if (button == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
}

void QtDialogs::ShowError(const std::string& title, const std::string& message) {
    QMessageBox::critical(QApplication::activeWindow(), Q(title), Q(message));
}

} // namespace tessaline
