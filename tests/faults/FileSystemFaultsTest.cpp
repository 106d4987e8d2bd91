// Runs with the file-system fault library preloaded (see FileSystemFaults.cpp).

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ConvertCli.h"
#include "documents/DocumentCommands.h"
#include "documents/QueueCommands.h"
#include "system/Files.h"
#include "system/Trash.h"
#include "support/FolderTest.h"
#include "support/ScriptedShell.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

// A fault switched on for the lifetime of this object.
class Fault {
public:
    // Sets the environment variable the preloaded fault library reads, replacing any earlier
    // value, and the destructor unsets it, so a fault lasts exactly as long as its scope. Copying
    // is deleted so that no copy can unset it early.
    Fault(const char* variable, const char* value) : variable_(variable) { setenv(variable, value, 1); }
    ~Fault() { unsetenv(variable_); }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;

private:
    // Keeps the caller's pointer rather than a copy; the literals passed in outlive every Fault.
    const char* variable_;
};

// Makes link() fail, which SetUp checks through errno EPERM.
struct NoHardLinks : Fault {
    NoHardLinks() : Fault("TESSALINE_FAULT_NO_HARD_LINKS", "1") {}
};

// How many times the process has waited for data to reach the disk so far.
long Flushes() {
    // Looked up once, at run time, among the already loaded objects. It yields -1 when no counter
    // is found, and tests check for that with ASSERT_GE before relying on the count.
    static const auto count = reinterpret_cast<long (*)()>(dlsym(RTLD_DEFAULT, "TessalineFaultFlushes"));
    return count ? count() : -1;
}

// Whether `write` waits for the disk at all.
bool Flushes(const std::function<void()>& write) {
    // True only if the counter moved while write ran; with no counter both reads give -1, so the
    // result is false.
    const long before = Flushes();
    write();
    return Flushes() != before;
}

// A second file system for moves between file systems, or nothing.
std::optional<fs::path> OtherFileSystemFolder(const fs::path& here) {
    // Uses /dev/shm only when it exists and lies on a different device from here. mkdtemp fills in
    // the XXXXXX of pattern in place, so the returned path is the folder it created.
    struct stat a {
    }, b{};
    if (stat(here.c_str(), &a) != 0 || stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) return std::nullopt;
    std::string pattern = "/dev/shm/tessaline-faults-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

class FileSystemFaults : public test::FolderTest {
protected:
    // Before every test, proves that the library is loaded: with NoHardLinks on, link must fail
    // with EPERM. The fault ends with this function's scope.
    void SetUp() override {
        FolderTest::SetUp();
        NoHardLinks fault;
        Write("probe", "");
        ASSERT_NE(link(Path("probe").c_str(), Path("probe-link").c_str()), 0) << "the fault library is not preloaded";
        ASSERT_EQ(errno, EPERM);
        fs::remove(Path("probe"));
    }
    // Removes the folder on the second file system before the base fixture cleans up its own
    // folder.
    void TearDown() override {
        if (other_) fs::remove_all(*other_);
        FolderTest::TearDown();
    }

    test::ScriptedShell shell_;
    DocumentState doc_;
    DocumentCommands commands_{doc_, shell_};
    ReflowOptions rules_;
    ProgramOptions options_;
    std::optional<fs::path> other_;
};

// Without hard links, Move must still refuse an existing target unless asked to replace it. The
// refusal reports "File exists" and leaves both files unchanged; with replace set to true, the
// target is overwritten.
TEST_F(FileSystemFaults, MovesWorkWithoutHardLinksAndNeverReplaceUnasked) {
    NoHardLinks fault;
    Write("a.txt", "a");
    Write("taken.txt", "taken");
    EXPECT_TRUE(files::Move(Path("a.txt"), Path("moved.txt"), false));
    EXPECT_EQ(files::Move(Path("moved.txt"), Path("taken.txt"), false).Reason(), "File exists");
    EXPECT_EQ(Files(), (std::set<std::string>{"moved.txt", "taken.txt"}));
    EXPECT_EQ(Read(Path("taken.txt")), "taken");
    EXPECT_TRUE(files::Move(Path("moved.txt"), Path("taken.txt"), true));
    EXPECT_EQ(Files(), std::set<std::string>{"taken.txt"});
    EXPECT_EQ(Read(Path("taken.txt")), "a");
}

// Across devices, a refused move leaves the source in place and the existing target's content
// untouched.
TEST_F(FileSystemFaults, MovesBetweenFileSystemsWorkWithoutHardLinks) {
    other_ = OtherFileSystemFolder(folder_);
    if (!other_) GTEST_SKIP() << "no second file system at /dev/shm";
    NoHardLinks fault;
    Write("a.txt", "a");
    Write("b.txt", "b");
    const std::string taken = (*other_ / "b.txt").string();
    std::ofstream(taken) << "older";
    EXPECT_TRUE(files::Move(Path("a.txt"), (*other_ / "a.txt").string(), false));
    EXPECT_EQ(files::Move(Path("b.txt"), taken, false).Reason(), "File exists");
    EXPECT_EQ(Files(), std::set<std::string>{"b.txt"});
    EXPECT_EQ(Read((*other_ / "a.txt").string()), "a");
    EXPECT_EQ(Read(taken), "older");
}

// QuickSave writes the converted copy under the "[#]" name and moves the original into the backup
// folder; backup/.keep makes that folder exist beforehand.
TEST_F(FileSystemFaults, QuickSaveMovesTheOriginalIntoABackupFolderWithoutHardLinks) {
    NoHardLinks fault;
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", "ab\r\n")));
    Write("backup/.keep", "");
    options_.ChkBackup = true;
    options_.EdtBackupFolder = Path("backup");
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]a.txt", "backup/.keep", "backup/a.txt"}));
    EXPECT_EQ(shell_.LastStatus(), Path("[#]a.txt") + " 저장 완료, 원본은 백업폴더로 (" + Path("backup") + ")");
}

// Deletes fail for orig.txt and orig2.txt but not for b.txt, as the file lists show. The save
// still completes and the status names the reason; the queue then reports one kept original among
// two converted files.
TEST_F(FileSystemFaults, AFailedDeleteIsReportedAndCounted) {
    Fault fault("TESSALINE_FAULT_UNLINK", "/orig");
    options_.ChkTrashOriginal = false;
    ASSERT_TRUE(commands_.LoadTxt(Write("orig.txt", "ab\r\n")));
    commands_.QuickSave(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"orig.txt", "[#]orig.txt"}));
    EXPECT_EQ(shell_.LastStatus(), Path("[#]orig.txt") + " 저장 완료, 원본 보존: 삭제 실패 (Permission denied)");

    FileQueue queue;
    QueueCommands queueCommands(queue, doc_, commands_, shell_);
    queue.Append({Write("orig2.txt", "a\r\n"), Write("b.txt", "b\r\n")});
    queueCommands.ProcessQueue(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"orig.txt", "[#]orig.txt", "orig2.txt", "[#]orig2.txt", "[#]b.txt"}));
    EXPECT_EQ(shell_.LastStatus(), "2 개 파일 변환 저장 완료, 원본은 삭제됨 (원본 보존: 1개)");
}

// When the source cannot be deleted after a copy to another device, the move reports the error and
// no copy remains in the other folder.
TEST_F(FileSystemFaults, AMoveBetweenFileSystemsWhoseOriginalCannotBeDeletedLeavesNoCopy) {
    other_ = OtherFileSystemFolder(folder_);
    if (!other_) GTEST_SKIP() << "no second file system at /dev/shm";
    Fault fault("TESSALINE_FAULT_UNLINK", "/orig");
    Write("orig.txt", "a");
    EXPECT_EQ(files::Move(Path("orig.txt"), (*other_ / "moved.txt").string(), false).Reason(), "Permission denied");
    EXPECT_EQ(Files(), std::set<std::string>{"orig.txt"});
    EXPECT_TRUE(fs::is_empty(*other_));
}

// Where renames cannot refuse to replace (FAT, exFAT, SMB shares), the trash still takes a file
// under a name of its own; either way its info file reaches the disk, so that a crash leaves no
// trashed file without one.
TEST_F(FileSystemFaults, TheTrashTakesFilesWithoutNoReplaceRenamesAndFlushesTheirInfo) {
    // The folder is resolved first because the trash records paths with links resolved. In the
    // second round a.txt is already taken, so the file goes in as a.2.txt; both rounds must flush.
    ASSERT_GE(Flushes(), 0) << "the fault library counts no flushes";
    folder_ = fs::canonical(folder_); // the trash keeps paths with links resolved
    const files::TrashPlaces places{Path("home/Trash"), files::MountPointOf, static_cast<unsigned>(geteuid())};
    for (const bool withoutNoReplace : {false, true}) {
        SCOPED_TRACE(withoutNoReplace ? "without no-replace renames" : "with them");
        Write("a.txt", "original");
        std::optional<NoHardLinks> fault;
        if (withoutNoReplace) fault.emplace();
        EXPECT_TRUE(Flushes([&] { EXPECT_TRUE(files::MoveToTrash(Path("a.txt"), places)); }));
    }
    EXPECT_EQ(Files(), (std::set<std::string>{"home/Trash/files/a.txt", "home/Trash/info/a.txt.trashinfo",
                                              "home/Trash/files/a.2.txt", "home/Trash/info/a.2.txt.trashinfo"}));
    EXPECT_EQ(Read(Path("home/Trash/files/a.2.txt")), "original");
}

// OnDisk waits for the disk whether the file is new or replaced, and BySystem never does.
// other-name.txt keeping the old bytes shows that linked.txt was replaced by a new file, not
// written in place.
TEST_F(FileSystemFaults, OnlyAWriteThatMustBeOnDiskWaitsForTheDisk) {
    ASSERT_GE(Flushes(), 0) << "the fault library counts no flushes";
    Write("old.txt", "old");
    Write("linked.txt", "old");
    ASSERT_EQ(link(Path("linked.txt").c_str(), Path("other-name.txt").c_str()), 0);
    const struct {
        const char* name;
        files::Durability durability;
        bool flushed;
    } cases[] = {
        {"new.txt", files::Durability::OnDisk, true},
        {"old.txt", files::Durability::OnDisk, true},
        {"new-too.txt", files::Durability::BySystem, false},
        {"old.txt", files::Durability::BySystem, false},
        // Replaced like any other: its other name keeps the old file whole.
        {"linked.txt", files::Durability::BySystem, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Flushes([&] { files::WriteFile(Path(c.name), c.name, c.durability); }), c.flushed);
        EXPECT_EQ(Read(Path(c.name)), c.name);
    }
    EXPECT_EQ(Read(Path("other-name.txt")), "old");
}

// Only --sync, whether placed before or after the paths, makes the converter flush. Each written
// file is removed first, so a file left from an earlier case cannot pass the check.
TEST_F(FileSystemFaults, TheConverterWaitsForTheDiskOnlyWithSync) {
    const std::string input = Write("in.txt", "a\r\nb.\r\n");
    const std::string output = Path("out.txt"), outDir = Path("out");
    const struct {
        std::vector<std::string> args;
        std::string written;
        bool flushed;
    } cases[] = {
        {{input, "-o", output}, output, false},
        {{"--sync", input, "-o", output}, output, true},
        {{input, "--out-dir", outDir}, outDir + "/in.txt", false},
        {{input, "--out-dir", outDir, "--sync"}, outDir + "/in.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        fs::remove(c.written);
        std::ostringstream out, err;
        int status = -1;
        EXPECT_EQ(Flushes([&] { status = cli::RunConvert(c.args, out, err); }), c.flushed);
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_EQ(Read(c.written), "a b.\r\n");
    }
}

} // namespace
} // namespace tessaline
