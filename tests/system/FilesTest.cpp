/*
 * Tests the file layer. ReadAll reads every byte of regular files only. WriteFile replaces a file
 * whole by way of a temporary file beside it and leaves the old file on any failure. Move, Delete,
 * KindOf, IdentityOf and ListFolder report kinds, identities and reasons. Each test works in the
 * folder folder_ that FolderTest provides and checks the results with the FilesTest helpers, where
 * Names shows that no temporary file was left behind. Process-wide state such as the umask or the
 * current folder is changed only around one call and then set back. Calls that could hang, or that
 * need their own limits or rights, run in a child process.
 */
#include "system/Files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>

#include "system/AppError.h"
#include "system/Utf8.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/FolderTest.h"
#include "support/LargeText.h"

namespace tessaline::files {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;

// These helpers read and write the test folder with the standard library alone, so the checks do
// not rest on the code under test.
class FilesTest : public test::FolderTest {
protected:
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step runs.
    void Create(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    // A file that cannot be opened reads as an empty string, because the iterator of a failed
    // stream starts at its end.
    std::string Contents(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Lists one folder level. After each write it proves that no temporary file is left beside the
    // target.
    std::set<std::string> Names(const std::string& sub = "") const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / sub)) names.insert(entry.path().filename().string());
        return names;
    }

    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type, so results compare with plain octal modes.
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    }
};

// Gives bytes that never repeat over a short period, so a dropped or misplaced block shows up. i*7
// alone repeats every 256 bytes, but the i/251 term rises by one or two across any 256 bytes, so
// bytes 256 apart always differ. For example, byte 1 is 7, and byte 251 is 1757 + 1 = 1758, which
// keeps 1758 mod 256 = 222.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// The cases cover no bytes at all, NUL bytes inside the data that a C string would cut off, and 3
// MiB + 17 bytes, which leaves a short last read after any power-of-two buffer.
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
        EXPECT_EQ(ReadAll(Path("in.txt")), c.bytes);
    }
}

TEST_F(FilesTest, ReadAllDoesNotTrustTheReportedSize) {
    // Files in /proc report size 0 but have contents.
    EXPECT_NE(ReadAll("/proc/self/status").find("Pid:"), std::string::npos);
}

// The expected message is Cannot open file "<path>". followed by the system's text for the error.
// Both a directory and a path through a missing folder must fail this way.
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
        EXPECT_EQ(ErrorOf([&] { ReadAll(c.path); }), "Cannot open file \"" + c.path + "\". " + c.reason);
    }
}

// With umask 027, a plain create that asks for 0666 ends up as 0640, so this mode shows the file
// was made as an ordinary create makes it. The umask belongs to the whole process, so it is set
// back right after the call.
TEST_F(FilesTest, WriteFileCreatesFileAsAPlainCreateWould) {
    const mode_t previous = umask(027);
    WriteFile(Path("new.txt"), "가나\r\n");
    umask(previous);

    EXPECT_EQ(Contents("new.txt"), "가나\r\n");
    EXPECT_EQ(Mode(Path("new.txt")), 0640u);
    EXPECT_EQ(Names(), std::set<std::string>{"new.txt"});
}

// The old contents are longer than the new ones so that any leftover tail would show. The 0604
// mode set here must survive the replacement.
TEST_F(FilesTest, WriteFileReplacesAndKeepsPermissions) {
    Create("a.txt", "old contents that are longer");
    ASSERT_EQ(chmod(Path("a.txt").c_str(), 0604), 0);

    WriteFile(Path("a.txt"), "new");

    EXPECT_EQ(Contents("a.txt"), "new");
    EXPECT_EQ(Mode(Path("a.txt")), 0604u);
    EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

// The empty string first creates a.txt, then 5 MiB + 3 bytes replace it under the same name.
TEST_F(FilesTest, WriteFileWritesEmptyAndLargeContents) {
    for (const std::string& bytes : {std::string(), Pattern(5 * 1024 * 1024 + 3)}) {
        WriteFile(Path("a.txt"), bytes);
        EXPECT_EQ(ReadAll(Path("a.txt")), bytes);
    }
    EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

// A bare name has no folder part, so the temporary file has to go into the current folder. The
// current folder is changed only for this call and restored before the checks.
TEST_F(FilesTest, WriteFileToNameWithoutFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    WriteFile("plain.txt", "x");
    fs::current_path(previous);

    EXPECT_EQ(Contents("plain.txt"), "x");
    EXPECT_EQ(Names(), std::set<std::string>{"plain.txt"});
}

// Each failure must leave a.txt, the empty sub folder and the listing as they were. For sub, the
// unchanged listing also shows that the temporary file written before the failed rename was
// removed.
TEST_F(FilesTest, WriteFileFailureLeavesEverythingAsItWas) {
    Create("a.txt", "original");
    fs::create_directory(Path("sub"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {Path("missing/a.txt"), "No such file or directory"},
        {Path("sub"), "Is a directory"}, // the rename fails after the write
        {Path("a.txt/b.txt"), "Not a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { WriteFile(c.path, "new"); }), "Cannot create file \"" + c.path + "\". " + c.reason);
        EXPECT_EQ(Contents("a.txt"), "original");
        EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "sub"}));
        EXPECT_TRUE(fs::is_empty(Path("sub")));
    }
}

using test::FileSizeLimit;

// The size limit holds only inside the block, so the reads that check the result are not limited.
// 100000 bytes exceed 4096, so the write must end with File too large.
TEST_F(FilesTest, WriteFileFailingWriteLeavesOriginal) {
    Create("a.txt", "original");
    std::string message;
    {
        FileSizeLimit limit(4096);
        message = ErrorOf([&] { WriteFile(Path("a.txt"), Pattern(100000)); });
    }
    EXPECT_EQ(message, "Cannot create file \"" + Path("a.txt") + "\". File too large");
    EXPECT_EQ(Contents("a.txt"), "original");
    EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
}

// Durability::BySystem must give the same outcomes as the default: a new file takes its mode from
// the umask, an existing file keeps its mode, the file is replaced whole, and the old file stays
// on failure.
TEST_F(FilesTest, AWriteLeftToTheSystemStillReplacesWholeFilesOnly) {
    const mode_t previous = umask(027);
    WriteFile(Path("new.txt"), "가나\r\n", Durability::BySystem);
    umask(previous);
    EXPECT_EQ(Contents("new.txt"), "가나\r\n");
    EXPECT_EQ(Mode(Path("new.txt")), 0640u);

    // A reader that has the old file open goes on reading the old bytes: the new ones arrive
    // under the name in one step.
    Create("a.txt", "old contents");
    ASSERT_EQ(chmod(Path("a.txt").c_str(), 0604), 0);
    std::ifstream reader(Path("a.txt"), std::ios::binary);
    const std::string large = Pattern(5 * 1024 * 1024 + 3);
    WriteFile(Path("a.txt"), large, Durability::BySystem);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old contents");
    EXPECT_TRUE(test::SameText(ReadAll(Path("a.txt")), large));
    EXPECT_EQ(Mode(Path("a.txt")), 0604u);

    std::string message;
    {
        FileSizeLimit limit(4096);
        message = ErrorOf([&] { WriteFile(Path("a.txt"), Pattern(100000), Durability::BySystem); });
    }
    EXPECT_EQ(message, "Cannot create file \"" + Path("a.txt") + "\". File too large");
    EXPECT_TRUE(test::SameText(ReadAll(Path("a.txt")), large));
    // Only new.txt from the first step and a.txt remain, so the failed write left no temporary
    // file.
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "new.txt"}));
}

// Written bytes whose memory goes back as they are written: the file gets every byte of every
// piece, in both flush modes, and a write that fails still leaves the old file whole.
TEST_F(FilesTest, BytesReleasedAsTheyAreWrittenStillReachTheFileWhole) {
    const std::string expected = Pattern(25 * 1024 * 1024 + 7); // several pieces and large pages
    // Each mode gets a fresh copy, because with WrittenBytes::Released the string handed over
    // gives back its memory while it is written, and expected must stay whole for the comparison.
    for (const Durability durability : {Durability::OnDisk, Durability::BySystem}) {
        std::string bytes = expected;
        WriteFile(Path("out.txt"), bytes, durability, WrittenBytes::Released);
        EXPECT_TRUE(test::SameText(ReadAll(Path("out.txt")), expected)) << static_cast<int>(durability);
    }
    std::string message;
    {
        FileSizeLimit limit(10 * 1024 * 1024); // fails in the second piece, after one was released
        std::string bytes = Pattern(20 * 1024 * 1024);
        message = ErrorOf([&] { WriteFile(Path("out.txt"), bytes, Durability::BySystem, WrittenBytes::Released); });
    }
    EXPECT_EQ(message, "Cannot create file \"" + Path("out.txt") + "\". File too large");
    // out.txt still holds the bytes of the last good write from the loop.
    EXPECT_TRUE(test::SameText(ReadAll(Path("out.txt")), expected));
    EXPECT_EQ(Names(), (std::set<std::string>{"out.txt"}));
}

// Move returns a value that tests true on success and carries a Reason otherwise. Each case starts
// from an emptied folder, so an earlier move cannot affect it.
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
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "backup");
        Create("a.txt", "original");
        if (c.destinationExists) Create("backup/a.txt", "older");

        EXPECT_EQ(static_cast<bool>(Move(Path("a.txt"), Path("backup/a.txt"), c.replace)), c.moved);
        EXPECT_EQ(fs::exists(Path("a.txt")), !c.moved);
        EXPECT_EQ(Contents("backup/a.txt"), c.moved ? "original" : "older");
    }
    // A missing source makes both Move and Delete report failure.
    EXPECT_FALSE(Move(Path("gone.txt"), Path("backup/gone.txt"), false));
    EXPECT_FALSE(Delete(Path("gone.txt")));
}

// --- Only regular files ---

// A FIFO, a device and a socket, named like text files.
class SpecialFilesTest : public FilesTest {
protected:
    // Makes a FIFO and a bound Unix socket in the folder. The address is zeroed first, so copying
    // the path without its terminator still leaves a NUL after it, and the size check keeps room
    // for that NUL.
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0644), 0);
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = Path("socket.txt");
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        socketPath.copy(address.sun_path, socketPath.size());
        ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override {
        close(socket_);
        FilesTest::TearDown();
    }
    // Two special files made here plus two system devices. Only the reading test uses the devices.
    std::vector<std::string> Specials() const {
        return {Path("fifo.txt"), Path("socket.txt"), "/dev/zero", "/dev/null"};
    }

    int socket_ = -1;
};

TEST_F(SpecialFilesTest, ReadingRefusesAnythingButARegularFileAtOnce) {
    // A FIFO without a writer would block the open, /dev/zero would grow without end.
    for (const std::string& path : Specials()) {
        SCOPED_TRACE(path);
        // The child gets its address space option set to 1 GiB and its timeout to 10 seconds, so a
        // read that blocked or grew without end ends the child rather than the whole run.
        const auto result = test::RunInChild({.AddressSpace = 1u << 30, .TimeoutSeconds = 10},
                                             [&] { return ErrorOf([&] { ReadAll(path); }); });
        EXPECT_EQ(result, (test::ChildResult{"Cannot open file \"" + path + "\". Not a regular file", true}));
        EXPECT_EQ(KindOf(path), PathKind::Other);
        EXPECT_FALSE(IsFile(path));
    }
}

// Only the FIFO and the socket in the test folder are written to, never a device. KindOf
// afterwards shows that the special file was not swapped for a regular one.
TEST_F(SpecialFilesTest, WritingRefusesAnythingButARegularFile) {
    for (const std::string& path : {Path("fifo.txt"), Path("socket.txt")}) {
        SCOPED_TRACE(path);
        const auto result =
            test::RunInChild({.TimeoutSeconds = 10}, [&] { return ErrorOf([&] { WriteFile(path, "x"); }); });
        EXPECT_EQ(result, (test::ChildResult{"Cannot create file \"" + path + "\". Not a regular file", true}));
        EXPECT_EQ(KindOf(path), PathKind::Other); // still there, not replaced by a file
    }
}

// Symbolic links are listed by what they point to, so the link to the FIFO counts as Special. The
// expected list is in name order.
TEST_F(SpecialFilesTest, ListingTellsSpecialFilesFromFiles) {
    Create("a.txt", "a");
    fs::create_symlink(Path("fifo.txt"), Path("link-to-fifo.txt"));
    fs::create_symlink(Path("a.txt"), Path("link-to-a.txt"));
    std::vector<std::pair<std::string, EntryKind>> listed;
    for (const FolderEntry& entry : ListFolder(folder_.string())) listed.emplace_back(entry.Name, entry.Kind);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, EntryKind>>{{"a.txt", EntryKind::File},
                                                                      {"fifo.txt", EntryKind::Special},
                                                                      {"link-to-a.txt", EntryKind::File},
                                                                      {"link-to-fifo.txt", EntryKind::Special},
                                                                      {"socket.txt", EntryKind::Special}}));
}

// --- What was opened ---

TEST_F(FilesTest, AnIdentityChangesWhenTheFileDoes) {
    Create("a.txt", "first");
    // ReadAll can also fill in the identity of the file it read. Comparing that with IdentityOf
    // tells whether the name still holds the same file.
    FileIdentity read;
    EXPECT_EQ(ReadAll(Path("a.txt"), &read), "first");
    EXPECT_EQ(IdentityOf(Path("a.txt")), read);

    // Appending changes the file in place, and that alone must change its identity.
    std::ofstream(Path("a.txt"), std::ios::app) << " and more";
    EXPECT_NE(IdentityOf(Path("a.txt")), read);

    Create("b.txt", "first");
    // Re-reading refreshes the identity. Another file with equal contents is then renamed over the
    // name, and the identity must still change.
    ASSERT_TRUE(ReadAll(Path("a.txt"), &read).size());
    fs::rename(Path("b.txt"), Path("a.txt"));
    EXPECT_NE(IdentityOf(Path("a.txt")), read);
    // A missing file has no identity.
    EXPECT_EQ(IdentityOf(Path("gone.txt")), std::nullopt);
}

// --- Writing as a direct write would ---

TEST_F(FilesTest, WritingThroughASymbolicLinkKeepsTheLink) {
    // Each write goes through the link: the link stays as it was, and the file it finally leads to
    // gets the bytes, even through a chain of links or when that file does not exist yet.
    fs::create_directory(Path("real"));
    const struct {
        const char* name;
        std::string link; // created in the folder
        std::string pointee; // what it points to
        std::string written; // the file that gets the bytes, relative to the folder
    } cases[] = {
        {"relative link", "rel.txt", "real/a.txt", "real/a.txt"},
        {"absolute link", "abs.txt", Path("real/b.txt"), "real/b.txt"},
        {"link to a link", "chain.txt", "rel.txt", "real/a.txt"},
        {"dangling link", "dangling.txt", "real/new.txt", "real/new.txt"},
    };
    Create("real/a.txt", "old a");
    Create("real/b.txt", "old b");
    // All links are made before any write, so the chain link's target exists. A relative pointee
    // is read from the folder that holds the link.
    for (const auto& c : cases) fs::create_symlink(c.pointee, Path(c.link));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path(c.link), c.name);
        EXPECT_TRUE(fs::is_symlink(Path(c.link)));
        EXPECT_EQ(fs::read_symlink(Path(c.link)), c.pointee);
        EXPECT_EQ(Contents(c.written), c.name);
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"real", "rel.txt", "abs.txt", "chain.txt", "dangling.txt"}));
    EXPECT_EQ(Names("real"), (std::set<std::string>{"a.txt", "b.txt", "new.txt"}));
}

// The name written gets a new file; its other names keep the old one whole. Rewriting the
// shared file instead would leave new bytes over an old tail under every name if stopped halfway.
TEST_F(FilesTest, AFileWithSeveralHardLinksGetsANewFileUnderTheNameWritten) {
    // a.txt is written twice, first short and then 3 MiB + 5 bytes. Each time b.txt must keep the
    // old bytes alone with a link count of one, which shows that a.txt became a file of its own.
    // The 0640 mode carries over to it.
    const std::string old = "old text, longer than the new one";
    Create("a.txt", old);
    ASSERT_EQ(chmod(Path("a.txt").c_str(), 0640), 0);
    fs::create_hard_link(Path("a.txt"), Path("b.txt"));
    for (const std::string& bytes : {std::string("new"), Pattern(3 * 1024 * 1024 + 5)}) {
        WriteFile(Path("a.txt"), bytes);
        EXPECT_EQ(Contents("a.txt"), bytes);
        EXPECT_EQ(Contents("b.txt"), old);
        EXPECT_EQ(fs::hard_link_count(Path("b.txt")), 1u);
    }
    EXPECT_EQ(Mode(Path("a.txt")), 0640u);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "b.txt"}));
}

// Here the write goes to b.txt and fails, so both names must still share one file, with a link
// count of two and the old text.
TEST_F(FilesTest, AFailedWriteToAFileWithSeveralHardLinksLeavesTheOldTextUnderEveryName) {
    Create("a.txt", "old text");
    fs::create_hard_link(Path("a.txt"), Path("b.txt"));
    std::string message;
    {
        FileSizeLimit limit(4096);
        message = ErrorOf([&] { WriteFile(Path("b.txt"), Pattern(100000)); });
    }
    EXPECT_EQ(message, "Cannot create file \"" + Path("b.txt") + "\". File too large");
    EXPECT_EQ(Contents("a.txt"), "old text");
    EXPECT_EQ(Contents("b.txt"), "old text");
    EXPECT_EQ(fs::hard_link_count(Path("a.txt")), 2u);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "b.txt"}));
}

// The write runs in an unprivileged child so the 0444 mode is not passed over. The folder permits
// a rename, so only a check of the file's own write permission can give Permission denied.
TEST_F(FilesTest, AWriteProtectedFileIsNotReplaced) {
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0); // the folder itself would let anyone rename
    Create("ro.txt", "protected");
    ASSERT_EQ(chmod(Path("ro.txt").c_str(), 0444), 0);
    const auto result =
        test::RunInChild({.Unprivileged = true}, [&] { return ErrorOf([&] { WriteFile(Path("ro.txt"), "new"); }); });
    EXPECT_EQ(result, (test::ChildResult{"Cannot create file \"" + Path("ro.txt") + "\". Permission denied", true}));
    EXPECT_EQ(Contents("ro.txt"), "protected");
    EXPECT_EQ(Names(), std::set<std::string>{"ro.txt"});
}

// The path limit is kLongestPath. Full 255-byte folders are added while one more folder, two
// slashes and a five-byte name still fit 10 bytes under it. A last folder then brings deep to
// kLongestPath - 16 bytes. With Linux's PATH_MAX of 4096 that makes deep 4079 bytes and the target
// 4085, while a 25-byte temporary name would need 4105.
TEST_F(FilesTest, TemporaryNamesFitWhereTheTargetFits) {
    // A folder so deep that a name of five bytes still fits in the longest path, but the usual
    // temporary name of 25 bytes would not.
    constexpr std::size_t kLongestPath = PATH_MAX - 1;
    std::string deep = folder_.string();
    const auto descend = [&](std::size_t length, char c) {
        deep += '/';
        deep.append(length, c);
    };
    while (deep.size() + 1 + 255 + 1 + 5 <= kLongestPath - 10) descend(255, 'd');
    descend(kLongestPath - 10 - deep.size() - 1 - 1 - 5, 'e');
    fs::create_directories(deep);
    const std::string target = deep + "/a.txt";
    ASSERT_LE(target.size(), kLongestPath);
    ASSERT_GT(deep.size() + 1 + 25, kLongestPath);

    WriteFile(target, "new");
    WriteFile(target, "newer");
    EXPECT_EQ(ReadAll(target), "newer");
    // A single entry shows that two writes into the deep folder left no temporary file.
    EXPECT_EQ(ListFolder(deep).size(), 1u);
    // b shares a.txt's file, so writing it takes the path that makes a new file for that name, and
    // that temporary name must fit as well.
    fs::create_hard_link(target, deep + "/b");
    WriteFile(deep + "/b", "linked");
    EXPECT_EQ(ReadAll(deep + "/b"), "linked");
    EXPECT_EQ(ListFolder(deep).size(), 2u);
}

// A run killed while it wrote leaves its temporary file behind: the next write into that folder
// removes it, and nothing else: not a temporary file whose writer still holds it, nor one made a
// moment ago, nor a name the program does not make, nor anything but a file.
TEST_F(FilesTest, TheNextWriteIntoAFolderRemovesTheTemporaryFilesOfAKilledRun) {
    // Ages a file by ten minutes, so it counts as left over rather than as being written right
    // now.
    const auto old = [&](const std::string& name) {
        Create(name, "left");
        fs::last_write_time(Path(name), fs::file_time_type::clock::now() - std::chrono::minutes(10));
    };
    old(".tessaline-Ab3dE6gH9j.tmp"); // a killed run's
    old(".tessaline-Held000000.tmp");
    // An exclusive lock on this file stands for a writer still at work. The lock is released only
    // after the check.
    const int held = open(Path(".tessaline-Held000000.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    Create(".tessaline-Young00000.tmp", "being written");
    // Each of these names differs from a killed run's name in one way: it is too short, has no
    // leading dot, ends in ~, or has a - inside the random part.
    const std::set<std::string> others = {".tessaline-abc.tmp", "tessaline-Ab3dE6gH9j.tmp",
                                          ".tessaline-Ab3dE6gH9j.tmp~", ".tessaline-Ab3dE6g-9j.tmp"};
    for (const std::string& name : others) old(name);
    fs::create_directory(Path(".tessaline-Folder0000.tmp"));
    fs::create_symlink(Path("a.txt"), Path(".tessaline-Link000000.tmp"));

    WriteFile(Path("a.txt"), "new");
    std::set<std::string> want = others;
    want.insert({"a.txt", ".tessaline-Held000000.tmp", ".tessaline-Young00000.tmp", ".tessaline-Folder0000.tmp",
                 ".tessaline-Link000000.tmp"});
    EXPECT_EQ(Names(), want);
    close(held);
}

// --- Names ---

TEST_F(FilesTest, ANameWithANulByteNamesNoFile) {
    // Any C call cuts this name at the NUL and would reach x. Every operation must refuse it with
    // Invalid argument, x must keep its contents, and no file may appear. Messages show the NUL as
    // \x00.
    Create("x", "kept");
    const std::string cut("x\0a.txt", 7);
    const std::string path = Path(cut);
    EXPECT_EQ(ErrorOf([&] { WriteFile(path, "new"); }),
              "Cannot create file \"" + Path("x") + "\\x00a.txt\". Invalid argument");
    EXPECT_EQ(ErrorOf([&] { ReadAll(path); }), "Cannot open file \"" + Path("x") + "\\x00a.txt\". Invalid argument");
    EXPECT_EQ(KindOf(path), PathKind::Missing);
    EXPECT_EQ(Delete(path).Reason(), "Invalid argument");
    EXPECT_EQ(Move(Path("x"), path, false).Reason(), "Invalid argument");
    EXPECT_EQ(Contents("x"), "kept");
    EXPECT_EQ(Names(), std::set<std::string>{"x"});
}

TEST_F(FilesTest, NamesThatAreNoUtf8AreUsedAsTheyAreAndShownVisibly) {
    const std::string name = "\xC7\xD1\xB1\xDB.txt"; // "한글.txt" in CP949
    // The name is created and read back as raw bytes. Only the message escapes the bytes that are
    // not UTF-8.
    WriteFile(Path(name), "x");
    EXPECT_EQ(Names(), std::set<std::string>{name});
    EXPECT_EQ(ReadAll(Path(name)), "x");
    EXPECT_EQ(ErrorOf([&] { ReadAll(Path(name + "/sub")); }),
              "Cannot open file \"" + Path("\\xC7ѱ\\xDB.txt/sub") + "\". Not a directory");
}

// Each shown form must turn back into the exact bytes. A backslash that would start a readable
// \xNN is itself shown as \x5C, while \xZZ and \x4 are no escapes and stay as they are. Control
// bytes such as NUL, newline and DEL are shown escaped.
TEST(VisibleNames, ShowInvalidBytesAndGiveThemBack) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"한글.txt", "한글.txt"},
        {"\xC7\xD1\xB1\xDB.txt", "\\xC7\xD1\xB1\\xDB.txt"}, // D1 B1 happens to be UTF-8 ("ѱ")
        {"\xB0\xA1.txt", "\\xB0\\xA1.txt"}, // "가" in CP949
        {std::string("a\0b\nc\x7F", 6), "a\\x00b\\x0Ac\\x7F"},
        {"back\\slash \\x41 \\xZZ \\x4", "back\\slash \\x5Cx41 \\xZZ \\x4"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // a surrogate is no UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::Visible(c.bytes), c.shown);
        EXPECT_EQ(utf8::FromVisible(c.shown), c.bytes);
    }
    EXPECT_EQ(utf8::FromVisible("\\xc7\\xd1"), "\xC7\xD1"); // typed in lower case
}

// --- Deletes and moves say why they failed ---

TEST_F(FilesTest, AFailedDeleteOrMoveGivesTheReason) {
    // The reasons are the system's error texts. A folder can be neither deleted nor moved here,
    // and a move onto a taken name is refused with File exists.
    Create("a.txt", "a");
    fs::create_directory(Path("sub"));
    EXPECT_EQ(Delete(Path("gone.txt")).Reason(), "No such file or directory");
    EXPECT_EQ(Delete(Path("sub")).Reason(), "Is a directory");
    EXPECT_EQ(Move(Path("a.txt"), Path("missing/a.txt"), false).Reason(), "No such file or directory");
    EXPECT_EQ(Move(Path("sub"), Path("moved"), false).Reason(), "Is a directory");
    Create("taken.txt", "t");
    EXPECT_EQ(Move(Path("a.txt"), Path("taken.txt"), false).Reason(), "File exists");
    EXPECT_TRUE(Move(Path("a.txt"), Path("sub/a.txt"), false));
    // After a.txt has moved into sub, moving it again fails because the source is gone.
    EXPECT_EQ(Move(Path("a.txt"), Path("b.txt"), false).Reason(), "No such file or directory");
}

} // namespace
} // namespace tessaline::files
