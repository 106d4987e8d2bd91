// Names chosen in Qt's dialogs come back as text; a name whose bytes are not UTF-8 must still
// reach the file operations as the bytes it has on disk.

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <fstream>
#include <string>

#include "app/CommandGuard.h"
#include "app/NativeNames.h"
#include "support/ScriptedShell.h"
#include "system/Files.h"
#include "support/TempFolder.h"

namespace tessaline::test {
namespace {

QString AsDialogShows(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

TEST(NativeNames, FindsTheBytesOfNamesThatAreNoUtf8) {
    TempFolder folder;
    const std::string hangul = "\xC7\xD1\xB1\xDB"; // "한글" in CP949
    std::filesystem::create_directory(folder / hangul);
    const std::string file = folder / (hangul + "/" + hangul + ".txt");
    std::ofstream(file) << "x";
    std::ofstream(folder / "plain.txt") << "x";

    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c : {
             Case{"a plain name", folder / "plain.txt"},
             Case{"a CP949 file in a CP949 folder", file},
             Case{"a new name in a CP949 folder", folder / (hangul + "/new.txt")},
             Case{"a CP949 folder", folder / hangul},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NativePath(AsDialogShows(c.bytes)), c.bytes);
    }
    // Qt's own dialog lists none of them, but takes a name typed as the queue shows it.
    EXPECT_EQ(NativePath(QString::fromStdString(folder / "한글/한글.txt (CP949)")), file);
}

TEST(NativeNames, LeavesANameThatMatchesNoEntryOrSeveralAsQtEncodesIt) {
    TempFolder folder;
    // Two names that Qt shows alike: each invalid byte becomes the same replacement character.
    std::ofstream(folder / "\xC7\xD1.txt") << "x";
    std::ofstream(folder / "\xC8\xD1.txt") << "x";
    const QString shown = AsDialogShows(folder / "\xC7\xD1.txt");
    EXPECT_EQ(NativePath(shown), QFile::encodeName(shown).toStdString());
    const QString missing = AsDialogShows(folder / "\xB1\xDB.txt");
    EXPECT_EQ(NativePath(missing), QFile::encodeName(missing).toStdString());
}

TEST(NativeNames, ADialogStartsInTheDeepestFolderQtCanEnter) {
    struct Case {
        std::string path;
        const char* folder;
        const char* typed;
    };
    for (const Case& c : {
             Case{"/novels/a.txt", "/novels", "a.txt"},
             Case{"/novels/\xB0\xA1.txt", "/novels", "가.txt (CP949)"},
             Case{"/novels/\xBC\xD2\xBC\xB3/sub/a.txt", "/novels", "소설 (CP949)/sub/a.txt"},
             Case{"/\xFF/a.txt", "/", "＼xFF/a.txt"},
             Case{"/a.txt", "/", "a.txt"},
             Case{"\xFF/a.txt", "", "＼xFF/a.txt"},
             Case{"a.txt", "", "a.txt"},
         }) {
        SCOPED_TRACE(c.path);
        const DialogStart start = StartOf(c.path);
        EXPECT_EQ(start.Folder.toStdString(), c.folder);
        EXPECT_EQ(start.Typed.toStdString(), c.typed);
    }
}

TEST(NativeNames, TheErrorBoxShowsNamesAsTheQueueDoes) {
    ScriptedShell shell;
    RunHandler(shell, [] { throw files::CannotOpenError("/novels/\xB0\xA1.txt", ENOENT); });
    RunHandler(shell, [] { throw files::CannotOpenError("/novels/\xFF.txt", ENOENT); });
    EXPECT_EQ(shell.Errors, (std::vector<std::string>{"Cannot open file \"/novels/가.txt (CP949)\". No such file or directory.",
                                                      "Cannot open file \"/novels/＼xFF.txt\". No such file or directory."}));
}

} // namespace
} // namespace tessaline::test
