/*
 * Maps between byte paths, whose names may not be UTF-8, and the text paths that Qt's file dialogs
 * show and return. DialogPath and StartOf turn a byte path into what a dialog shows and the folder
 * it opens in, and NativePath turns a chosen text path back into bytes by searching the folder of
 * each missing part. FilesQtCannotList supplies the names that Qt's listing drops. Throughout, a
 * name counts as one Qt can carry when QFile::encodeName(QFile::decodeName(bytes)) gives the same
 * bytes back.
 */
#include "app/NativeNames.h"

#include <QFile>

#include "system/Files.h"
#include "textfile/ShownNames.h"

namespace tessaline {
namespace {

// Whether the queue shows `name` as `shown`, alone or as a folder of a path (which carries the
// CP949 mark once, at its end).
bool ShowsAs(const std::string& name, const QString& shown) {
    const QString queue = QString::fromStdString(ShownName(name));
    return queue == shown || queue == shown + QString::fromUtf8(kCp949NameMark);
}

} // namespace

QString DialogPath(const std::string& path) {
    std::string shown;
    // Every part between slashes goes through ShownName, including an empty one from a leading or
    // doubled slash, so the slashes stay where they were.
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        shown += ShownName(std::string_view(path).substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) break;
        shown += '/';
        start = slash + 1;
    }
    return QString::fromStdString(shown);
}

DialogStart StartOf(const std::string& path) {
    const std::size_t last = path.rfind('/');
    if (last == std::string::npos) return {{}, DialogPath(path)};
    std::size_t cut = last; // the slash after the folder the dialog starts in
    // Worked example: for "/home/X/a.txt", where X does not round-trip, the empty first part and
    // "home" pass, X fails at start 6, so cut is 5, the folder is "/home" and the typed text is
    // DialogPath("X/a.txt").
    for (std::size_t start = 0; start < last;) {
        const std::size_t slash = path.find('/', start);
        const QByteArray part = QByteArray::fromStdString(path.substr(start, slash - start));
        if (QFile::encodeName(QFile::decodeName(part)) != part) {
            if (start == 0) return {{}, DialogPath(path)}; // relative: from where the dialog starts
            cut = start - 1;
            break;
        }
        start = slash + 1;
    }
    // A cut of 0 comes from a failing part right after the root, as in "/X/a.txt", which starts in
    // "/".
    const std::string folder = cut == 0 ? "/" : path.substr(0, cut);
    return {QFile::decodeName(QByteArray::fromStdString(folder)), DialogPath(path.substr(cut + 1))};
}

std::string NativePath(const QString& chosen) {
    const std::string encoded = QFile::encodeName(chosen).toStdString();
    // An empty path, or one that exists as Qt encodes it, needs no search.
    if (encoded.empty() || files::KindOf(encoded) != files::PathKind::Missing) return encoded;

    std::string found;
    std::size_t start = 0;
    if (encoded.front() == '/') {
        found = "/";
        start = 1;
    }
    // The `<=` lets the part after the last slash be read; after a trailing slash that part is
    // empty and adds nothing.
    while (start <= encoded.size()) {
        std::size_t end = encoded.find('/', start);
        if (end == std::string::npos) end = encoded.size();
        std::string part = encoded.substr(start, end - start);
        // `found` already holds the real bytes of earlier parts, so each search lists a folder
        // that exists.
        if (!part.empty() && files::KindOf(found + part) == files::PathKind::Missing) {
            const QString shown = QFile::decodeName(QByteArray::fromStdString(part));
            const std::string folder = found.empty() ? "." : found;
            std::string match;
            int matches = 0;
            for (const files::FolderEntry& entry : files::ListFolder(folder))
                if (QFile::decodeName(QByteArray::fromStdString(entry.Name)) == shown || ShowsAs(entry.Name, shown)) {
                    match = entry.Name;
                    ++matches;
                }
            // Exactly one match takes its bytes; several matches leave the part as Qt encoded it.
            if (matches == 1) part = match;
            else if (matches == 0) part = NameOfShown(part); // a new name, written as shown
        }
        found += part;
        if (end < encoded.size()) found += '/';
        start = end + 1;
    }
    return found;
}

QStringList FilesQtCannotList(const std::string& folder, const std::string& pattern) {
    // "*.txt" becomes the ending ".txt"; a pattern with no leading '*' is used whole as the
    // ending.
    const QString ending = QString::fromStdString(pattern.starts_with('*') ? pattern.substr(1) : pattern);
    QStringList names;
    for (const files::FolderEntry& entry : files::ListFolder(folder)) {
        const QByteArray bytes = QByteArray::fromStdString(entry.Name);
        // Only files that Qt could not round-trip are listed.
        if (entry.Kind != files::EntryKind::File || QFile::encodeName(QFile::decodeName(bytes)) == bytes) continue;
        const QString shown = QString::fromStdString(ShownName(entry.Name));
        // The ending is ASCII: the mark after a CP949 name stands between it and the end.
        const QString name = shown.endsWith(QString::fromUtf8(kCp949NameMark))
                                 ? shown.chopped(static_cast<qsizetype>(kCp949NameMark.size()))
                                 : shown;
        if (name.endsWith(ending, Qt::CaseInsensitive)) names.append(shown);
    }
    return names;
}

} // namespace tessaline
