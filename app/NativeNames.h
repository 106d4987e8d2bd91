#pragma once
// File dialogs hand back names as text, so a name whose bytes are not UTF-8 (a CP949 name from an
// archive made elsewhere) comes back altered. The bytes are found again on disk. Qt's own dialog
// lists no such name (its folder listing skips names the locale cannot decode), but one typed as
// the queue shows it ("가.txt (CP949)") is found.

#include <QString>
#include <QStringList>
#include <string>

namespace tessaline {

// How a dialog shows `path`: each part as the queue shows a name.
QString DialogPath(const std::string& path);

// Where a dialog starts for `path`: in the deepest of its folders that Qt can enter (a folder
// whose name is no UTF-8 it cannot), with the rest of the path, as DialogPath shows it, typed.
struct DialogStart {
    QString Folder; // empty for a path of one part
    QString Typed;
};
DialogStart StartOf(const std::string& path);

// The path, as bytes, that the dialog's `chosen` stands for: each part that does not exist as
// Qt would encode it is replaced by the one entry of its folder that Qt, or the queue, shows
// under that name.
// A part that matches nothing (a new name typed into a save dialog) is read as a shown name
// ("[#]가.txt (CP949)" is a CP949 name); one that matches several stays as Qt encodes it.
std::string NativePath(const QString& chosen);

// The files of `folder` (bytes) that Qt's listings leave out, whose names match `pattern`
// ("*.txt": the ending, letter case ignored), as the queue shows them and in name order.
QStringList FilesQtCannotList(const std::string& folder, const std::string& pattern);

} // namespace tessaline
