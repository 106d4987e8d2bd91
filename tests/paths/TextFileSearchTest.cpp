// Which text files a folder search takes, and which entries it names as untaken.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "paths/TextFileSearch.h"
#include "support/ChildProcess.h"
#include "support/FolderTest.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

// Uses FolderTest's temporary folder together with its Write and Path helpers.
class TextFileSearch : public test::FolderTest {};

// One entry of each kind: a FIFO named .txt is special with error 0, a dangling link gives ENOENT,
// a link to itself gives ELOOP, and an unreadable folder gives EACCES. gone.doc goes unnamed
// because it is not a text name. The folder link is not followed, so x.txt never appears.
TEST_F(TextFileSearch, EveryTextEntryItCannotTakeIsNamedWithItsReason) {
    Write("novel/1.txt", "1");
    Write("novel/sub/2.txt", "2");
    Write("elsewhere/x.txt", "x");
    ASSERT_EQ(mkfifo(Path("novel/fifo.txt").c_str(), 0644), 0);
    fs::create_symlink(Path("novel/nowhere"), Path("novel/gone.txt"));
    fs::create_symlink(Path("novel/loop.txt"), Path("novel/loop.txt"));
    fs::create_symlink(Path("novel/nowhere"), Path("novel/gone.doc")); // no text file by its name
    fs::create_directory_symlink(Path("elsewhere"), Path("novel/folder-link.txt")); // not followed
    fs::create_directories(Path("novel/locked"));
    Write("novel/locked/3.txt", "3");
    ASSERT_EQ(chmod(Path("novel/locked").c_str(), 0), 0);
    // Opens the top folder so the unprivileged child can reach its contents.
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);

    // As an ordinary user, so that the locked folder stays locked when the tests run as root.
    const auto result = test::RunInChild({.Unprivileged = true}, [&] {
        // Builds the child's report as text: taken files first, then untaken entries with their
        // error numbers.
        std::string seen;
        const ChildFiles found = GetChildFiles(Path("novel"));
        for (const std::string& file : found.Files) seen += "file " + file + "\n";
        for (const UntakenEntry& entry : found.Untaken)
            seen += std::string(entry.Reason == UntakenEntry::Why::Special ? "special " : "unreachable ") +
                    (entry.IsFolder ? "folder " : "") + entry.Path + " " + std::to_string(entry.Error) + "\n";
        return seen;
    });
    // Restores the permissions afterwards so the fixture can remove the folder.
    ASSERT_EQ(chmod(Path("novel/locked").c_str(), 0755), 0);

    EXPECT_TRUE(result.Finished);
    EXPECT_EQ(result.Output, "file " + Path("novel/1.txt") + "\n" +
                                 "file " + Path("novel/sub/2.txt") + "\n" +
                                 "special " + Path("novel/fifo.txt") + " 0\n" +
                                 "unreachable " + Path("novel/gone.txt") + " " + std::to_string(ENOENT) + "\n" +
                                 "unreachable folder " + Path("novel/locked") + " " + std::to_string(EACCES) + "\n" +
                                 "unreachable " + Path("novel/loop.txt") + " " + std::to_string(ELOOP) + "\n");
}

} // namespace
} // namespace tessaline
