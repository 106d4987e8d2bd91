/*
 * Tests where the settings file lives. ChooseSettingsPath takes Settings.ini beside the program
 * folder while it is a regular file, or a link to one, that can be saved there; otherwise it takes
 * the per-user path under the config folder. UserConfigHome derives that config folder from
 * XDG_CONFIG_HOME and HOME. ProgramFolder and SettingsPath are checked against the real executable
 * and environment. The fixtures build every path inside the temporary folder that FolderTest
 * provides.
 */
#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "settings/SettingsFile.h"
#include "support/FolderTest.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

class SettingsLocationTest : public test::FolderTest {
protected:
    // The trailing "/" matters because Beside is built by plain concatenation, giving
    // program/Settings.ini.
    std::string Program() const { return Path("program") + "/"; }
    std::string Beside() const { return Program() + "Settings.ini"; }
    std::string Config() const { return Path("config"); }
    std::string PerUser() const { return Config() + "/tessaline/Settings.ini"; }
};

TEST_F(SettingsLocationTest, APortableFileIsUsedWhileItCanBeSavedThere) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool portable;
    };
    const Case cases[] = {
        {"no file beside the program", [] {}, false},
        {"a file beside the program", [&] { Write("program/Settings.ini", "[x]\r\n"); }, true},
        {"a link beside the program to a file",
         [&] {
             Write("elsewhere/Settings.ini", "");
             // The link target is resolved from the link's own folder, program/, so "../elsewhere"
             // reaches the file written just above.
             fs::create_symlink("../elsewhere/Settings.ini", Beside());
         },
         true},
        {"a link beside the program to nothing", [&] { fs::create_symlink("../nothing.ini", Beside()); }, false},
        {"a folder named Settings.ini", [&] { fs::create_directories(Beside()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so a file or link left by the previous case
        // cannot change the choice.
        fs::remove_all(folder_);
        fs::create_directories(Program());
        c.prepare();
        EXPECT_EQ(ChooseSettingsPath(Program(), Config()), c.portable ? Beside() : PerUser());
    }
    // A config folder given with a trailing slash must still give exactly PerUser(), with no
    // doubled separator.
    EXPECT_EQ(ChooseSettingsPath(Program(), Config() + "/"), PerUser());
}

// What an ordinary user is denied; root may write anything, so a root run checks as "nobody".
TEST_F(SettingsLocationTest, APortableFileThatCannotBeSavedThereGivesWayToTheUsersOwn) {
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        bool portable;
    };
    const Case cases[] = {
        {"both writable", 0666, 0777, true},
        {"the file is read-only", 0444, 0777, false},
        {"its folder is read-only", 0666, 0555, false},
    };
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Program());
        Write("program/Settings.ini", "[x]\r\n");
        // The temporary folder must be traversable by the child, which may run as nobody, to reach
        // program/.
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        ASSERT_EQ(chmod(Beside().c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(Program().c_str(), c.folderMode), 0);
        // The body runs in a separate process, so dropping to nobody never touches the rest of the
        // test run. Exit code 2 marks a failed switch of user and 1 marks a wrong path.
        EXPECT_EXIT(
            {
                if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::_Exit(2);
                std::_Exit(ChooseSettingsPath(Program(), Config()) == (c.portable ? Beside() : PerUser()) ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        // The folder is made writable again, since remove_all in the next case could not delete a
        // file inside a 0555 folder.
        ASSERT_EQ(chmod(Program().c_str(), 0755), 0);
    }
}

TEST(UserConfigHome, IsXdgConfigHomeWhenAbsoluteOtherwiseDotConfigInTheHomeFolder) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::string expected;
    };
    // XDG_CONFIG_HOME counts only when it is absolute; unset, empty or relative falls back to
    // HOME. With no usable HOME the password entry's folder is used, so (unset, "") gives pw_dir +
    // "/.config".
    const Case cases[] = {
        {"/srv/config", "/home/reader", "/srv/config"},
        {nullptr, "/home/reader", "/home/reader/.config"},
        {"", "/home/reader", "/home/reader/.config"},
        {"relative/config", "/home/reader", "/home/reader/.config"},
        {nullptr, nullptr, std::string(user->pw_dir) + "/.config"},
        {nullptr, "", std::string(user->pw_dir) + "/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgConfigHome ? c.xdgConfigHome : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(UserConfigHome(c.xdgConfigHome, c.home), c.expected);
    }
}

TEST(ProgramFolder, IsTheRunningProgramsFolderWhateverTheWorkingFolder) {
    const fs::path previous = fs::current_path();
    // Running from "/" shows the answer does not depend on the working folder. The folder is
    // restored before any assertion can stop the test.
    fs::current_path("/");
    const std::string folder = ProgramFolder();
    fs::current_path(previous);
    ASSERT_TRUE(folder.ends_with('/'));
    // The test binary is named settings_tests, so it must sit in the folder returned.
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "settings_tests"));
}

// The program's own choice, from the real executable's folder and the environment.
class SettingsPathTest : public test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        beside_ = ProgramFolder() + "Settings.ini";
        // TearDown removes beside_, so a Settings.ini that was already there is skipped rather
        // than deleted.
        if (fs::exists(beside_)) GTEST_SKIP() << beside_ << " exists already";
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) previous_ = value;
        // This points the per-user location into the temporary folder; the earlier value is kept
        // for TearDown.
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        fs::remove(beside_);
        if (previous_) setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        FolderTest::TearDown();
    }

    std::string beside_;
    std::optional<std::string> previous_;
};

TEST_F(SettingsPathTest, IsTheUsersOwnUnlessAPortableFileIsBesideTheProgram) {
    const std::string perUser = Path("tessaline/Settings.ini");
    EXPECT_EQ(SettingsPath(), perUser);
    SettingsFile(SettingsPath()).Write(SettingsModel{});
    EXPECT_TRUE(fs::is_regular_file(perUser));

    // Once a file exists beside the program, it is chosen even though the per-user file was
    // already written.
    SettingsFile(beside_).Write(SettingsModel{});
    EXPECT_EQ(SettingsPath(), beside_);
}

} // namespace
} // namespace tessaline
