/*
 * Tests ReadAll, WriteAtomically, Move and Delete inside a scratch folder that test::FolderTest
 * provides through folder_ and Path. Small helpers write and read raw bytes, list the folder's
 * entries and read permission bits. Most WriteAtomically tests end by comparing Names() with the
 * expected set, so a temporary file left beside the target makes the test fail. Failures are
 * checked through the text ErrorOf returns: a fixed phrase, the quoted path, then the system's
 * reason.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "platform/AppError.h"
#include "support/FileSizeLimit.h"
#include "support/FolderTest.h"

namespace tessaline::files {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;

// Helpers shared by every test below; each one works on names relative to the scratch folder.
class FilesTest : public test::FolderTest {
protected:

    void Create(const std::string& name, const std::string& bytes) const {
        // The ofstream is a temporary, so it is flushed and closed at the end of this statement
        // and the file is complete before the next line reads it; an existing file is truncated.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    std::string Contents(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // istreambuf_iterator reads unformatted bytes, so zero bytes and CR LF come back exactly
        // as stored; a file that cannot be opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::set<std::string> Names() const {
        std::set<std::string> names;
        // Only the folder's direct entries are listed, so a temporary file created next to the
        // target shows up as an extra name.
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0);
        // The 07777 mask keeps the permission and setuid/setgid/sticky bits and drops the
        // file-type bits, so the result compares directly with values like 0640.
        return st.st_mode & 07777;
    }
};

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // Each byte is i*7 plus i/251, truncated to char. For example, i=2 gives 14 and i=251 gives
    // 1758, which wraps to 222. Shifting by i/251 keeps the 256-byte cycle of i*7 from repeating
    // exactly, so a dropped or repeated block changes the result.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST_F(FilesTest, ReadAllReturnsEveryByte) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"zero bytes", std::string("a\0b\0", 4)},
        {"larger than any read buffer", Pattern(3 * 1024 * 1024 + 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Create("in.txt", c.bytes);
        // The same name is reused for every case; Create truncates whatever the previous case
        // wrote.
        EXPECT_EQ(ReadAll(Path("in.txt")), c.bytes);
    }
}

TEST_F(FilesTest, ReadAllDoesNotTrustTheReportedSize) {
    // Files in /proc report size 0 but have contents.
    EXPECT_NE(ReadAll("/proc/self/status").find("Pid:"), std::string::npos);
}

TEST_F(FilesTest, ReadAllFailureNamesFileAndReason) {
    fs::create_directory(Path("sub"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {Path("missing.txt"), "No such file or directory"},
        {Path("sub"), "Is a directory"},
        {Path("missing/a.txt"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        // A path under a folder that does not exist gives the same reason as a missing file.
        EXPECT_EQ(ErrorOf([&] { ReadAll(c.path); }),
                  "Cannot open file \"" + c.path + "\". " + c.reason);
    }
}

TEST_F(FilesTest, WriteAtomicallyCreatesFileAsAPlainCreateWould) {
    // The umask is set to 027 only around the call and then restored, so later tests are
    // unaffected. A plain create asking for 0666 would get 0640 under this mask, and that is the
    // mode expected.
    const mode_t previous = umask(027);
    WriteAtomically(Path("new.txt"), "가나\r\n");
    umask(previous);

    EXPECT_EQ(Contents("new.txt"), "가나\r\n");
    EXPECT_EQ(Mode(Path("new.txt")), 0640u);
    // A single name shows that no temporary file was left behind.
    EXPECT_EQ(Names(), std::set<std::string>{"new.txt"});
}

TEST_F(FilesTest, WriteAtomicallyReplacesAndKeepsPermissions) {
    // The old contents are longer than the new ones, so the check below also shows the file is
    // replaced whole rather than overwritten from the start.
    Create("a.txt", "old contents that are longer");
    // 0604 differs from what the umask-based create gives, so finding it afterwards shows the old
    // file's permissions were carried over.
    ASSERT_EQ(chmod(Path("a.txt").c_str(), 0604), 0);

    WriteAtomically(Path("a.txt"), "new");

    EXPECT_EQ(Contents("a.txt"), "new");
    EXPECT_EQ(Mode(Path("a.txt")), 0604u);
    EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

TEST_F(FilesTest, WriteAtomicallyWritesEmptyAndLargeContents) {
    // An empty text and one over 5 MiB are written in turn to the same name; the second write
    // replaces the first.
    for (const std::string& bytes : {std::string(), Pattern(5 * 1024 * 1024 + 3)}) {
        WriteAtomically(Path("a.txt"), bytes);
        EXPECT_EQ(ReadAll(Path("a.txt")), bytes);
    }
    EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

TEST_F(FilesTest, WriteAtomicallyToNameWithoutFolder) {
    const fs::path previous = fs::current_path();
    // The working directory is switched to the folder so that the bare name has no folder part;
    // the previous directory is put back right after the call.
    fs::current_path(folder_);
    WriteAtomically("plain.txt", "x");
    fs::current_path(previous);

    EXPECT_EQ(Contents("plain.txt"), "x");
    EXPECT_EQ(Names(), std::set<std::string>{"plain.txt"});
}

TEST_F(FilesTest, WriteAtomicallyFailureLeavesEverythingAsItWas) {
    Create("a.txt", "original");
    fs::create_directory(Path("sub"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {Path("missing/a.txt"), "No such file or directory"},
        {Path("sub"), "Is a directory"},         // the rename fails after the write
        {Path("a.txt/b.txt"), "Not a directory"},
    };
    for (const auto& c : cases) {
        // Each case gives the same message shape, with the failing path quoted and the system's
        // reason appended.
        EXPECT_EQ(ErrorOf([&] { WriteAtomically(c.path, "new"); }),
                  "Cannot create file \"" + c.path + "\". " + c.reason);
        EXPECT_EQ(Contents("a.txt"), "original");
        // Both the original file and the empty subfolder must be the only entries after every
        // failing case.
        EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "sub"}));
        EXPECT_TRUE(fs::is_empty(Path("sub")));
    }
}

using test::FileSizeLimit;

TEST_F(FilesTest, WriteAtomicallyFailingWriteLeavesOriginal) {
    Create("a.txt", "original");
    std::string message;
    {
        // The limit is scoped to the inner block, so it no longer applies when the original file
        // is read back below; 100000 bytes exceed the 4096-byte limit.
        FileSizeLimit limit(4096);
        message = ErrorOf([&] { WriteAtomically(Path("a.txt"), Pattern(100000)); });
    }
    EXPECT_EQ(message, "Cannot create file \"" + Path("a.txt") + "\". File too large");
    EXPECT_EQ(Contents("a.txt"), "original");
    EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

TEST_F(FilesTest, MoveKeepsAnExistingDestinationUnlessToldToReplaceIt) {
    const struct {
        const char* name;
        bool destinationExists;
        bool replace;
        bool moved;
    } cases[] = {
        {"free destination", false, false, true},
        {"taken destination", true, false, false},
        {"taken destination, replaced", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder holding only backup/, because the previous case
        // may have moved a.txt away.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "backup");
        Create("a.txt", "original");
        if (c.destinationExists) Create("backup/a.txt", "older");

        // Move returns whether it moved. With a taken destination and no replace flag it returns
        // false and leaves both files as they were.
        EXPECT_EQ(Move(Path("a.txt"), Path("backup/a.txt"), c.replace), c.moved);
        EXPECT_EQ(fs::exists(Path("a.txt")), !c.moved);
        EXPECT_EQ(Contents("backup/a.txt"), c.moved ? "original" : "older");
    }
    // A missing source makes Move return false instead of raising an error, and Delete of a
    // missing file also returns false.
    EXPECT_FALSE(Move(Path("gone.txt"), Path("backup/gone.txt"), false));
    EXPECT_FALSE(Delete(Path("gone.txt")));
}

} // namespace
} // namespace tessaline::files
