#include "app/QtDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "app/NativeNames.h"

namespace tessaline {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString FilterText(const FileFilter& filter) { return Q(filter.Description + " (" + filter.Pattern + ")"); }

// The two views of the files in Qt's own file dialog; none in a dialog of the desktop's.
QList<QAbstractItemView*> FileLists(const QFileDialog& dialog) {
    QList<QAbstractItemView*> lists;
    for (const char* name : {"listView", "treeView"})
        if (auto* list = dialog.findChild<QAbstractItemView*>(QLatin1String(name))) lists.append(list);
    return lists;
}

// The names in the name field of Qt's own dialog (which also shows the files picked in its
// lists there), read as the dialog reads them: one name, or several each in double quotes.
// The dialog's own answer would leave out a typed name of no file among names of files.
QStringList TypedNames(const QFileDialog& dialog) {
    const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = field ? field->text() : QString();
    QStringList names;
    if (!text.contains(QLatin1Char('"'))) names.append(text);
    else {
        const QStringList parts = text.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < parts.size(); i += 2) names.append(parts[i]);
    }
    QStringList paths;
    for (const QString& name : names)
        if (!name.isEmpty()) paths.append(QDir::cleanPath(dialog.directory().absoluteFilePath(name)));
    return paths;
}

// Qt's own dialog leaves out names that are no UTF-8 (a CP949 name from an archive made on
// Korean Windows): a line under its fields names such files of the folder it shows, as the queue
// would show them, and typing one of those names adds the file.
void NoteFilesItCannotList(QFileDialog& dialog, const FileFilter& filter) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) return;
    auto* note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("unlistedNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse); // a name can be copied into the field
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    auto update = [note, pattern = filter.Pattern](const QString& folder) {
        const QStringList names = FilesQtCannotList(NativePath(folder), pattern);
        constexpr qsizetype kNamed = 3;
        QString text;
        if (!names.isEmpty()) {
            text = QStringLiteral("목록에 없는 파일 (이름이 UTF-8이 아님): ") + names.mid(0, kNamed).join(QStringLiteral(", "));
            if (names.size() > kNamed) text += QStringLiteral(" 외 %1 개").arg(names.size() - kNamed);
            text += QStringLiteral(". 이름을 여기 보이는 그대로 입력하면 추가됩니다.");
        }
        note->setText(text);
        note->setVisible(!text.isEmpty());
    };
    // The dialog's model follows the folder shown however it was reached; directoryEntered only
    // follows the user.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) QObject::connect(model, &QFileSystemModel::rootPathChanged, note, update);
    else
        QObject::connect(&dialog, &QFileDialog::directoryEntered, note, update);
    update(dialog.directory().absolutePath());
}

// A dialog told to start in a folder it cannot enter would start elsewhere, and put the file there.
void StartAt(QFileDialog& dialog, const std::string& path) {
    if (path.empty()) return;
    const DialogStart start = StartOf(path);
    if (!start.Folder.isEmpty()) dialog.setDirectory(start.Folder);
    dialog.selectFile(start.Typed);
}

} // namespace

std::optional<SaveChoice> QtDialogs::AskSaveFileName(const std::vector<FileFilter>& types, std::size_t offered,
                                                     const std::string& proposed) {
    QStringList filters;
    for (const FileFilter& type : types) filters.append(FilterText(type));
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    if (offered < types.size()) dialog.selectNameFilter(filters[static_cast<qsizetype>(offered)]);
    // Named after the type is chosen: choosing a type gives the name its extension, which would
    // cut the mark off a CP949 name.
    StartAt(dialog, proposed.empty() ? lastSaveName_ : proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    lastSaveName_ = NativePath(dialog.selectedFiles().front());
    const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
    return SaveChoice{lastSaveName_, type < 0 ? offered : static_cast<std::size_t>(type)};
}

std::optional<std::string> QtDialogs::AskFolder(const std::string& caption) {
    QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Q(caption));
    if (folder.isEmpty()) return std::nullopt;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return NativePath(folder);
}

Answer QtDialogs::AskYesNoCancel(const std::string& title, const std::string& question) {
    const auto button =
        QMessageBox::question(QApplication::activeWindow(), Q(title), Q(question),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes) return Answer::Yes;
    if (button == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
}

std::vector<std::string> QtDialogs::AskOpenFileNames(const FileFilter& filter) {
    QFileDialog dialog(QApplication::activeWindow());
    // A typed name is taken even when no such file exists. Qt's own dialog does that only in
    // its one-file mode, whose lists then take several files again; a dialog of the desktop's
    // has no such lists and keeps choosing existing files, several at once.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QList<QAbstractItemView*> lists = FileLists(dialog);
    if (lists.isEmpty()) dialog.setFileMode(QFileDialog::ExistingFiles);
    for (QAbstractItemView* list : lists) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dialog.setNameFilter(FilterText(filter));
    StartAt(dialog, lastOpenName_);
    if (!lists.isEmpty()) NoteFilesItCannotList(dialog, filter);
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<std::string> chosen;
    const QStringList typed = TypedNames(dialog);
    for (const QString& name : typed.isEmpty() ? dialog.selectedFiles() : typed) chosen.push_back(NativePath(name));
    if (!chosen.empty()) lastOpenName_ = chosen.front();
    return chosen;
}

std::optional<std::string> QtDialogs::AskText(const std::string& title, const std::string& prompt,
                                              const std::string& text) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(Q(title));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(text));
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto* field = dialog.findChild<QLineEdit*>()) field->setMaxLength(255);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

void QtDialogs::ShowInformation(const std::string& message) {
    QMessageBox::information(QApplication::activeWindow(), Q(kApplicationTitle), Q(message));
}

void QtDialogs::ShowError(const std::string& message) {
    QMessageBox::critical(QApplication::activeWindow(), Q(kApplicationTitle), Q(message));
}

} // namespace tessaline
