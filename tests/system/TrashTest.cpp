/*
 * Tests MoveToTrash with trash folders that hold files/ and info/ side by side. The tests cover
 * which trash a file goes to, how names are chosen there, and what the .trashinfo file records.
 * TrashTest points the home trash into the test folder and, through WithVolume, makes a subfolder
 * pass for the top of another file system, so most cases need no real mount. TestMount adds a real
 * tmpfs or a read-only bind mount where the system allows it, and the test is skipped otherwise.
 * MountPointIn is checked against a mount table given as text.
 */
#include "system/Trash.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/FolderTest.h"

namespace tessaline::files {
namespace {

namespace fs = std::filesystem;

// A mount made for one test and undone after it; empty when the system does not allow it.
class TestMount {
public:
    // Mounts a 1 MiB tmpfs at `at`. When the mount call fails, nullptr tells the caller to skip.
    static std::unique_ptr<TestMount> Tmpfs(const std::string& at) {
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") != 0) return nullptr;
        return std::unique_ptr<TestMount>(new TestMount(at));
    }
    // `at` shown again, read-only, at itself.
    static std::unique_ptr<TestMount> ReadOnlyBind(const std::string& at) {
        if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) return nullptr;
        // The object exists before the remount, so if making it read-only fails, returning nullptr
        // destroys it and undoes the bind.
        auto mount = std::unique_ptr<TestMount>(new TestMount(at));
        if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return nullptr;
        return mount;
    }
    // MNT_DETACH unmounts at once even if the mount is still in use, so the folder can be removed
    // after the test.
    ~TestMount() { ::umount2(at_.c_str(), MNT_DETACH); }

private:
    explicit TestMount(std::string at) : at_(std::move(at)) {}
    std::string at_;
};

class TrashTest : public test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        folder_ = fs::canonical(folder_); // the info files keep paths with links resolved
        // The home trash sits under the test folder, mount points come from MountPointOf, and the
        // user number is the effective one.
        places_ = {Path("home/Trash"), MountPointOf, static_cast<unsigned>(::geteuid())};
    }

    // A second file system's top folder, made of a folder of this test's own.
    TrashPlaces WithVolume(const std::string& volume) const {
        TrashPlaces places = places_;
        // A folder belongs to the volume only if it is the volume itself or lies below it after a
        // slash, so volume-1 does not claim volume-10. Everything else counts as being on /.
        places.TopFolderOf = [volume](const std::string& folder) {
            return folder == volume || folder.starts_with(volume + "/") ? volume : std::string("/");
        };
        return places;
    }

    std::string Uid() const { return std::to_string(places_.Uid); }

    TrashPlaces places_;
};

// Returns the value of the Path line, or a text that no path equals, so a missing line fails the
// comparison.
std::string InfoPathLine(const std::string& info) {
    std::smatch match;
    return std::regex_search(info, match, std::regex("\nPath=([^\n]*)\n")) ? match[1].str() : "no Path line";
}

TEST_F(TrashTest, TheHomeTrashKeepsTheFileAndWhereItWas) {
    // The name mixes a non-ASCII letter, a space, bytes that are not UTF-8 and a %. The Path line
    // must percent-encode each of these byte by byte.
    const std::string name = "가 b\xC7\xD1%.txt";
    Write("docs/" + name, "original");
    ASSERT_TRUE(MoveToTrash(Path("docs/" + name), places_));

    EXPECT_EQ(Files(), (std::set<std::string>{"home/Trash/files/" + name, "home/Trash/info/" + name + ".trashinfo"}));
    EXPECT_EQ(Read(Path("home/Trash/files/" + name)), "original");
    const std::string info = Read(Path("home/Trash/info/" + name + ".trashinfo"));
    EXPECT_TRUE(info.starts_with("[Trash Info]\n")) << info;
    EXPECT_EQ(InfoPathLine(info), Path("docs/") + "%EA%B0%80%20b%C7%D1%25.txt");
    EXPECT_TRUE(std::regex_search(info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << info;
    // The info folder is made with owner-only access.
    EXPECT_EQ(fs::status(Path("home/Trash/info")).permissions(), fs::perms::owner_all);
}

TEST_F(TrashTest, ARelativeNameIsKeptAsAFullPath) {
    Write("a.txt", "a");
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    const Outcome outcome = MoveToTrash("a.txt", places_);
    // The current folder is restored before the assertion, because a failing ASSERT returns from
    // the test.
    fs::current_path(before);
    ASSERT_TRUE(outcome) << outcome.Reason();
    EXPECT_EQ(InfoPathLine(Read(Path("home/Trash/info/a.txt.trashinfo"))), Path("a.txt"));
}

TEST_F(TrashTest, NamesTakenInTheTrashAreNeverReplaced) {
    // A file in files/ without its info file still holds its name.
    Write("home/Trash/files/a.4.txt", "stray");
    Write("home/Trash/info/b.trashinfo", "");
    // Four moves of a.txt take a.txt, a.2.txt and a.3.txt, skip a.4.txt because the stray file
    // holds it, and land in a.5.txt. b has no extension, so it becomes b.2, since b.trashinfo is
    // taken.
    for (const char* text : {"1", "2", "3", "4"}) {
        Write("a.txt", text);
        ASSERT_TRUE(MoveToTrash(Path("a.txt"), places_));
    }
    Write("b", "no extension");
    ASSERT_TRUE(MoveToTrash(Path("b"), places_));

    EXPECT_EQ(Files(), (std::set<std::string>{
                           "home/Trash/files/a.txt", "home/Trash/files/a.2.txt", "home/Trash/files/a.3.txt",
                           "home/Trash/files/a.4.txt", "home/Trash/files/a.5.txt", "home/Trash/files/b.2",
                           "home/Trash/info/a.txt.trashinfo", "home/Trash/info/a.2.txt.trashinfo",
                           "home/Trash/info/a.3.txt.trashinfo", "home/Trash/info/a.5.txt.trashinfo",
                           "home/Trash/info/b.trashinfo", "home/Trash/info/b.2.trashinfo"}));
    EXPECT_EQ(Read(Path("home/Trash/files/a.4.txt")), "stray");
    EXPECT_EQ(Read(Path("home/Trash/files/a.5.txt")), "4");
    EXPECT_EQ(InfoPathLine(Read(Path("home/Trash/info/a.5.txt.trashinfo"))), Path("a.txt"));
}

TEST_F(TrashTest, ALongNameIsShortenedInTheTrashOnly) {
    std::string name;
    while (name.size() + 3 <= NAME_MAX - 4) name += "가";
    name += ".txt";
    Write(name, "long");
    ASSERT_TRUE(MoveToTrash(Path(name), places_));
    const auto entries = Files();
    ASSERT_EQ(entries.size(), 2u);
    for (const std::string& entry : entries) EXPECT_LE(fs::path(entry).filename().string().size(), NAME_MAX);
    // In the sorted set the info path comes after the files path, so the last entry is the info
    // file.
    const std::string info = *entries.rbegin();
    EXPECT_TRUE(info.ends_with(".txt.trashinfo")) << info;
    // The Path line still records the full original name in the form TrashInfoPath gives it.
    EXPECT_EQ(InfoPathLine(Read(Path(info))), TrashInfoPath(Path(name)));
}

// Other file systems: the administrator's shared trash where it is fit, the user's own otherwise.
TEST_F(TrashTest, OnAnotherFileSystemTheTrashAtItsTopTakesTheFile) {
    // Each case gets its own volume folder, named by its index. It expects either the shared
    // .Trash/<uid> or the user's .Trash-<uid> at the volume's top, and the home trash must never
    // be created.
    struct Case {
        const char* what;
        std::function<void(const std::string& volume)> prepare;
        std::string trash; // relative to the volume; "UID" stands for the user's number
    };
    const Case cases[] = {
        {"no shared trash", [](const std::string&) {}, ".Trash-UID"},
        {"a sticky shared trash",
         [](const std::string& volume) {
             fs::create_directory(volume + "/.Trash");
             fs::permissions(volume + "/.Trash", fs::perms::all | fs::perms::sticky_bit);
         },
         ".Trash/UID"},
        {"a shared trash without the sticky bit", [](const std::string& volume) { fs::create_directory(volume + "/.Trash"); },
         ".Trash-UID"},
        {"a link to a sticky folder",
         [](const std::string& volume) {
             fs::create_directory(volume + "/elsewhere");
             fs::permissions(volume + "/elsewhere", fs::perms::all | fs::perms::sticky_bit);
             fs::create_directory_symlink("elsewhere", volume + "/.Trash");
         },
         ".Trash-UID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string volume = Path(std::string("volume-") + std::to_string(&c - cases));
        fs::create_directories(volume + "/docs");
        c.prepare(volume);
        // Puts this user's number in place of UID.
        std::string trash = volume + "/" + std::regex_replace(c.trash, std::regex("UID"), Uid());
        // Write is given paths relative to the test folder, so only the volume's last name is
        // used.
        Write(fs::path(volume).filename().string() + "/docs/a.txt", "a");
        ASSERT_TRUE(MoveToTrash(volume + "/docs/a.txt", WithVolume(volume)));
        EXPECT_EQ(Read(trash + "/files/a.txt"), "a");
        EXPECT_EQ(InfoPathLine(Read(trash + "/info/a.txt.trashinfo")), volume + "/docs/a.txt");
        EXPECT_FALSE(fs::exists(Path("home/Trash")));
    }
}

// A user trash that is a symbolic link is refused with ELOOP, and nothing reaches the folder it
// points to.
TEST_F(TrashTest, AUserTrashThatIsALinkIsNotUsed) {
    fs::create_directories(Path("volume/elsewhere"));
    fs::create_directory_symlink("elsewhere", Path("volume/.Trash-" + Uid()));
    Write("volume/a.txt", "a");
    const Outcome outcome = MoveToTrash(Path("volume/a.txt"), WithVolume(Path("volume")));
    EXPECT_EQ(outcome.Reason(), std::strerror(ELOOP));
    EXPECT_EQ(Read(Path("volume/a.txt")), "a");
    EXPECT_TRUE(fs::is_empty(Path("volume/elsewhere")));
}

TEST_F(TrashTest, AMountedFileSystemGetsItsOwnTrash) {
    fs::create_directory(Path("mounted"));
    const auto mount = TestMount::Tmpfs(Path("mounted"));
    if (!mount) GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); the volume cases above stand in";
    Write("mounted/a.txt", "a");
    ASSERT_TRUE(MoveToTrash(Path("mounted/a.txt"), places_));
    EXPECT_EQ(Read(Path("mounted/.Trash-" + Uid() + "/files/a.txt")), "a");
    EXPECT_EQ(InfoPathLine(Read(Path("mounted/.Trash-" + Uid() + "/info/a.txt.trashinfo"))), Path("mounted/a.txt"));
    EXPECT_FALSE(fs::exists(Path("home/Trash")));
}

TEST_F(TrashTest, AReadOnlyTrashLeavesTheFileWhereItWas) {
    fs::create_directories(Path("home/Trash"));
    std::unique_ptr<TestMount> mount;
    // Root is not held back by permission bits, so as root the trash is made read-only by a bind
    // mount and the move fails with EROFS. For other users a folder with owner read and execute
    // only gives EACCES.
    if (::geteuid() == 0) {
        mount = TestMount::ReadOnlyBind(Path("home/Trash"));
        if (!mount) GTEST_SKIP() << "cannot make a read-only folder as root here (" << std::strerror(errno) << ")";
    } else {
        fs::permissions(Path("home/Trash"), fs::perms::owner_read | fs::perms::owner_exec);
    }
    Write("a.txt", "a");
    // The read-only trash stands on the home's file system, whatever mounts show it.
    const Outcome outcome = MoveToTrash(Path("a.txt"), WithVolume(Path("no-volume")));
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.Reason(), std::strerror(::geteuid() == 0 ? EROFS : EACCES));
    EXPECT_EQ(Read(Path("a.txt")), "a");
    // The mount is removed and the mode restored first, so the folder can be listed and cleaned
    // up. The listing then holds only a.txt.
    mount.reset();
    fs::permissions(Path("home/Trash"), fs::perms::owner_all);
    EXPECT_EQ(Files(), std::set<std::string>{"a.txt"});
}

TEST_F(TrashTest, WhatIsNotThereCannotGo) {
    // A missing file and a folder are both refused, with the system's texts for ENOENT and EISDIR.
    EXPECT_EQ(MoveToTrash(Path("missing.txt"), places_).Reason(), std::strerror(ENOENT));
    fs::create_directory(Path("folder"));
    EXPECT_EQ(MoveToTrash(Path("folder"), places_).Reason(), std::strerror(EISDIR));
}

// A mount holds a folder only at a whole name: "/procurement" is no part of "/proc".
TEST(MountPoints, AMountHoldsTheFoldersBelowItsWholeName) {
    // The lines follow the mount-info layout, where the fifth field is the mount point and \040
    // stands for a space in it.
    const std::string table = "22 1 0:21 / / rw - ext4 /dev/sda1 rw\n"
                              "23 22 0:22 / /proc rw - proc proc rw\n"
                              "24 22 0:23 / /home rw - ext4 /dev/sda2 rw\n"
                              "25 24 0:24 / /home/u/usb\\040stick rw - vfat /dev/sdb1 rw\n";
    // /home/u/usb is not the whole name of /home/u/usb stick, so it falls to /home.
    const std::pair<const char*, const char*> cases[] = {
        {"/procurement/x", "/"},  {"/proc", "/proc"},   {"/proc/1", "/proc"},
        {"/homework", "/"},       {"/home/u", "/home"}, {"/home/u/usb stick/a", "/home/u/usb stick"},
        {"/home/u/usb", "/home"}, {"/", "/"},
    };
    for (const auto& [folder, mount] : cases) {
        // Each case gets a fresh stream, so no case starts where another one's reading stopped.
        std::istringstream lines(table);
        EXPECT_EQ(MountPointIn(lines, folder), mount) << folder;
    }
}

} // namespace
} // namespace tessaline::files
