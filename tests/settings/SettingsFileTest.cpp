/*
 * Tests SettingsFile, which writes a SettingsModel into an INI file of three sections and reads a
 * file back into a model, changing only the entries whose keys it finds. The fixture takes its
 * folder from FolderTest and keeps path_ within it. Create writes raw bytes, Tree snapshots the
 * folder so failed saves can be shown to leave it untouched, and ReadBack reads into a default
 * model. Expected file contents are built from constants laid out in the order a new file lists
 * sections and keys. Later tests cover write failures, permissions, links, removal and the status
 * text of ReadAtStart.
 */
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/FolderTest.h"
#include "support/Korean.h"
#include "system/AppError.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using test::K;

// The two character lists' defaults as the file must hold them: the rules' own CP949 bytes.
const std::string kLineHeadBytes{kDefaultLineHead};
const std::string kLineEndBytes{kDefaultLineEnd};

// Every switch with its default value, in the order a new file writes them. SwitchDefaultsButDot
// depends on this text holding exactly one ChkDot=0.
const std::string kSwitchDefaults =
    K("ChkFastOpen=1⏎ChkDoubleReturn=1⏎ChkIndent=1⏎ChkLineEndSpace=1⏎ChkDoubleSpace=1⏎ChkDot=0⏎"
      "ChkDblResult=0⏎ChkDelMarks=1⏎ChkDelFlag=1⏎ChkNumBreak=1⏎ChkShortTitle=1⏎ChkPrsv3=1⏎"
      "ChkAutoConvert=0⏎ChkAutoSave=0⏎ChkWordwrap=0⏎ChkDelOriginal=1⏎ChkBackup=0⏎ChkAutoOpen=1⏎"
      "ChkAutoDelQueue=1⏎ChkHideOnBatch=1⏎ChkFastPreview=1⏎ChkSmartReflow=0⏎ChkTrashOriginal=1⏎"
      "ChkBookSmart=1⏎ChkBookSiteLines=1⏎ChkBookNotes=1⏎ChkBookNotesOut=0⏎");
// 590 by 417 is also the smallest size OpeningSize returns, as the window size test shows.
const std::string kWindowSizeDefaults = K("[창 크기]⏎Width=590⏎Height=417⏎");
// Choice entries are stored as words such as auto, txt and one, although EveryEntryChanged sets
// them on the model as numbers.
const std::string kTextDefaults = K("[문자열]⏎EdtLineHead=") + kLineHeadBytes + "\r\nEdtLineEnd=" + kLineEndBytes +
                                  "\r\nEdtFileHeader=[#]\r\nEdtBackupFolder=\r\n"
                                  "CmbSourceEncoding=auto\r\nCmbResultEncoding=auto\r\nCmbResultFormat=txt\r\n"
                                  "CmbBookVolumes=one\r\n";
// A new file holds the window size section first, then the switches, then the texts.
const std::string kDefaultsFile = kWindowSizeDefaults + K("[논리값]⏎") + kSwitchDefaults + kTextDefaults;

// The switch lines that a save adds to a section already holding ChkDot.
std::string SwitchDefaultsButDot() {
    std::string lines = kSwitchDefaults;
    const std::string dot = K("ChkDot=0⏎");
    // erase returns the shortened string. If ChkDot=0 were absent, find would give npos and erase
    // would throw std::out_of_range.
    return lines.erase(lines.find(dot), dot.size());
}

// A file that differs from the defaults in one switch only. It serves wherever a test needs an
// existing file.
const std::string kOnlyDot = K("[논리값]⏎ChkDot=1⏎");

using test::ErrorOf;
using test::FileSizeLimit;

// path_ starts absent; several tests depend on that, such as the one that expects ReadIfPresent to
// find nothing.
class SettingsFileTest : public test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        path_ = Path("Settings.ini");
    }

    static void Create(const std::string& path, const std::string& bytes) {
        // Binary mode keeps the bytes exactly, with no line-end translation. The temporary stream
        // is closed at the end of the statement, before the test reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Every file and folder under the test folder with its contents.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> tree;
        // Folders map to a marker and files to their contents, so comparing two snapshots shows
        // any entry that was created, removed or changed.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            tree[entry.path().string()] = entry.is_directory() ? "<folder>" : Read(entry.path().string());
        return tree;
    }

    // Starting from the defaults, the result shows exactly which entries the file changed.
    SettingsModel ReadBack() const {
        SettingsModel read;
        SettingsFile(path_).Read(read);
        return read;
    }

    std::string path_;
};

// Differs from the default model in every entry: each bool option is flipped, the texts hold
// non-ASCII, and Height is negative. A read that skipped any key would therefore show in the
// comparison.
SettingsModel EveryEntryChanged() {
    SettingsModel s;
    s.Width = 1024;
    s.Height = -3;
    for (const Option& option : kOptions)
        if (auto* flag = std::get_if<bool>(&s[option])) *flag = !*flag;
    s.Text("EdtLineHead") = "「『가";
    s.Text("EdtLineEnd") = "」』.";
    s.Text("EdtFileHeader") = "(변환)";
    s.Text("EdtBackupFolder") = "/home/독자/백업";
    s.Choice("CmbSourceEncoding") = 2; // utf-8
    s.Choice("CmbResultEncoding") = 1; // cp949
    s.Choice("CmbResultFormat") = 1; // epub
    return s;
}

// Checks that an empty value is written and read back as empty, not skipped.
SettingsModel EveryTextEmpty() {
    SettingsModel s;
    s.Text("EdtLineHead") = s.Text("EdtLineEnd") = s.Text("EdtFileHeader") = s.Text("EdtBackupFolder") = "";
    return s;
}

// The file is compared byte for byte, which pins section order, key order and the CRLF line ends.
TEST_F(SettingsFileTest, WritesTheDefaultsIntoANewFileInEntryOrder) {
    SettingsFile(path_).Write(SettingsModel{});
    EXPECT_EQ(Read(path_), kDefaultsFile);
}

TEST_F(SettingsFileTest, EveryEntryReadsBackAsWritten) {
    // Read returns the keys it found in file order: Width, Height, then every option key in
    // kOptions order.
    std::vector<std::string_view> everyKey{"Width", "Height"};
    for (const Option& option : kOptions) everyKey.push_back(option.Key);

    const SettingsModel models[] = {EveryEntryChanged(), EveryTextEmpty(), SettingsModel{}};
    for (const SettingsModel& saved : models) {
        SettingsFile(path_).Write(saved);
        // Reading into a model unlike each saved one, with EdtFileHeader changed further, proves
        // every value came from the file.
        SettingsModel read = EveryEntryChanged();
        read.Text("EdtFileHeader") = "changed after the save";
        EXPECT_EQ(SettingsFile(path_).Read(read), everyKey);
        EXPECT_EQ(read, saved);
    }
    // Each save replaced the keys of the one before where they stood.
    EXPECT_EQ(Read(path_), kDefaultsFile);
}

// Valid CP949 text is stored unchanged. Other text gets an {escaped} prefix, with characters such
// as Thai letters, emoji and controls written as {U+hhhh} and bytes that are not UTF-8 as {B+hh}.
// Inside an escaped value a literal brace becomes {U+007B}, while {U+0041} without the prefix
// stays literal.
TEST_F(SettingsFileTest, TextsReadBackUnchangedAndCp949TextsAreStoredAsTheyAre) {
    struct Case {
        std::string text;
        std::string stored;
    };
    const Case cases[] = {
        {"", ""},
        {"/home/독자/백업", K("/home/독자/백업")},
        {"  blanks around  ", "  blanks around  "},
        {"\"[#]\"", "\"[#]\""},
        {"a=b;c", "a=b;c"},
        {"{U+0041}", "{U+0041}"},
        {"/home/독자/กข", K("{escaped}/home/독자/{U+0E01}{U+0E02}")},
        {"😀", "{escaped}{U+1F600}"},
        {"line\r\nbreak\tand tab", "{escaped}line{U+000D}{U+000A}break{U+0009}and tab"},
        {"{escaped}", "{escaped}{U+007B}escaped}"},
        {"ก{U+0041}", "{escaped}{U+0E01}{U+007B}U+0041}"},
        {"no UTF-8 \xFF", "{escaped}no UTF-8 {B+FF}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A character list, which may hold any text (names may hold no line break).
        SettingsModel saved;
        saved.Text("EdtLineEnd") = c.text;
        SettingsFile(path_).Write(saved);
        // The search includes the CRLFs on both sides, so only the whole line can match.
        EXPECT_NE(Read(path_).find("\r\nEdtLineEnd=" + c.stored + "\r\n"), std::string::npos);
        EXPECT_EQ(ReadBack().Text("EdtLineEnd"), c.text);
    }
}

TEST_F(SettingsFileTest, AFileWithOneKeyChangesOnlyThatEntry) {
    Create(path_, kOnlyDot);
    SettingsModel read;
    // Only ChkDot is reported as found, and every other entry keeps its default.
    EXPECT_EQ(SettingsFile(path_).Read(read), std::vector<std::string_view>{"ChkDot"});
    SettingsModel expected;
    expected.Switch("ChkDot") = true;
    EXPECT_EQ(read, expected);
}

// A non-zero integer in ReadInteger's syntax, such as " $10", turns the switch on, and zero turns
// it off. Anything else leaves the state the model had, so each case starts once from off and once
// from on.
TEST_F(SettingsFileTest, ASwitchIsOnForANonZeroIntegerAndKeepsItsStateOtherwise) {
    struct Case {
        std::string value;
        bool fromOff;
        bool fromOn;
    };
    const Case cases[] = {
        {"1", true, true},     {"2", true, true},    {"-1", true, true}, {" $10", true, true}, {"0", false, false},
        {"0x0", false, false}, {"yes", false, true}, {"", false, true},  {"1.0", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ChkDot=" + c.value);
        Create(path_, K("[논리값]⏎ChkDot=") + c.value + "\r\n");
        for (bool start : {false, true}) {
            SettingsModel read;
            read.Switch("ChkDot") = start;
            SettingsFile(path_).Read(read);
            EXPECT_EQ(read.Switch("ChkDot"), start ? c.fromOn : c.fromOff);
        }
    }
}

// Width and Height are read as stored, even below 590 by 417, and OpeningSize raises each smaller
// dimension to that size. An unreadable value, an empty value or a missing key keeps the model's
// earlier 700 or 500.
TEST_F(SettingsFileTest, TheWindowSizeIsReadAsStoredAndOpensAtLeastAtTheDesignSize) {
    struct Case {
        std::string section;
        int width, height;
        WindowSize opening;
    };
    const Case cases[] = {
        {"Width=300⏎Height=200⏎", 300, 200, {590, 417}},
        {"Width=1280⏎Height=0x320⏎", 1280, 800, {1280, 800}},
        {"Width=wide⏎Height=⏎", 700, 500, {700, 500}},
        {"Height=450⏎", 700, 450, {700, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        Create(path_, K("[창 크기]⏎" + c.section));
        SettingsModel read;
        read.Width = 700;
        read.Height = 500;
        SettingsFile(path_).Read(read);
        EXPECT_EQ(read.Width, c.width);
        EXPECT_EQ(read.Height, c.height);
        EXPECT_EQ(OpeningSize(read), c.opening);
    }
}

TEST_F(SettingsFileTest, KeysAreReadInAnyOrderAndLetterCaseButOnlyInTheirSection) {
    // Written by hand: LF line breaks, blanks around keys, other order and case.
    Create(path_, K("[문자열]\nedtfileheader=\n[논리값]\n  chkwordwrap = 1\nCHKDOT=1\nChkIndent=0\n"
                    "EdtBackupFolder=/misplaced\n[창 크기]\nwidth=800\n"));
    // Keys match regardless of case and surrounding blanks, and LF alone ends a line.
    // EdtBackupFolder under the switch section is ignored, so the expected model leaves it at its
    // default.
    SettingsModel expected;
    expected.Text("EdtFileHeader") = "";
    expected.Switch("ChkWordwrap") = true;
    expected.Switch("ChkDot") = true;
    expected.Switch("ChkIndent") = false;
    expected.Width = 800;
    EXPECT_EQ(ReadBack(), expected);
}

TEST_F(SettingsFileTest, ASaveKeepsUnknownKeysCommentsAndSections) {
    Create(path_, K("; written by hand⏎[논리값]⏎chkdot=1⏎Retired=1⏎⏎[Extra]⏎Foo=bar⏎"));
    SettingsFile(path_).Write(SettingsModel{});

    // The save rewrites chkdot in place under its own spelling, ChkDot. It adds the missing
    // switches after Retired, before that section's blank line, and keeps the comment, Retired and
    // [Extra]. The two sections the file lacked go at its end.
    EXPECT_EQ(Read(path_), K("; written by hand⏎[논리값]⏎ChkDot=0⏎Retired=1⏎") + SwitchDefaultsButDot() +
                               K("⏎[Extra]⏎Foo=bar⏎") + kWindowSizeDefaults + kTextDefaults);
    EXPECT_EQ(ReadBack(), SettingsModel{});
}

TEST_F(SettingsFileTest, NoFileIsNothingToReadOnlyWhereThatIsAllowed) {
    SettingsModel read = EveryEntryChanged();
    // With no file, ReadIfPresent returns nullopt and leaves the model alone, while Read reports
    // the same absence as an error.
    EXPECT_EQ(SettingsFile(path_).ReadIfPresent(read), std::nullopt);
    EXPECT_EQ(read, EveryEntryChanged());
    EXPECT_EQ(ErrorOf([&] { SettingsFile(path_).Read(read); }),
              "Cannot open file \"" + path_ + "\". No such file or directory");

    fs::create_directory(path_);
    // A folder at the path is an error even for ReadIfPresent.
    EXPECT_EQ(ErrorOf([&] { SettingsFile(path_).ReadIfPresent(read); }),
              "Cannot open file \"" + path_ + "\". Is a directory");
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenGivesTheErrorAndStaysAsItWas) {
    struct Case {
        std::string name;
        std::string path;
        std::function<void()> prepare;
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        {"the path is a folder", path_,
         [&] {
             fs::create_directory(path_);
             Create(path_ + "/inside", "kept");
         },
         0},
        {"a file stands where its folder would be", Path("file/sub/Settings.ini"),
         [&] { Create(Path("file"), "kept"); }, 0},
        {"the disk fills up while writing", path_, [&] { Create(path_, kOnlyDot); }, 64},
        {"the disk fills up while writing into new folders", Path("new/deeper/Settings.ini"), [] {}, 64},
    };
    // Each case makes the save fail in a different way. The message must name the path, and the
    // tree must match the snapshot: no new folders, no partial or extra file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears path_, which the first case turns into a folder.
        fs::remove_all(path_);
        c.prepare();
        const auto before = Tree();
        std::string message;
        {
            // The limit exists only inside this block, so Tree runs without it. 64 bytes is far
            // less than a full settings file, so the write fails partway.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit) limit.emplace(c.sizeLimit);
            message = ErrorOf([&] { SettingsFile(c.path).Write(EveryEntryChanged()); });
        }
        EXPECT_EQ(message, "Unable to write to " + c.path);
        EXPECT_EQ(Tree(), before);
    }
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNotWritten) {
    constexpr uid_t kNobody = 65534;
    Create(path_, kOnlyDot);
    // Mode 0444 leaves nobody with write permission.
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    // Root may write any file, so the save runs as an ordinary user who owns the file and may
    // write in its folder, but not the file itself.
    const bool root = geteuid() == 0;
    // Under root, the file is given to kNobody and the folder opened to all, so the child below
    // can drop to kNobody and still own the file.
    if (root) {
        ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
        ASSERT_EQ(chown(path_.c_str(), kNobody, kNobody), 0);
    }
    // The save runs in a death-test child process, so dropping privileges doesn't reach the other
    // tests. Exit code 2 means the drop failed and 1 means a wrong message.
    EXPECT_EXIT(
        {
            if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::_Exit(2);
            const std::string message = ErrorOf([&] { SettingsFile(path_).Write(SettingsModel{}); });
            std::_Exit(message == "Unable to write to " + path_ ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Checked in the parent after the child exits: the file is unchanged.
    EXPECT_EQ(Read(path_), kOnlyDot);
}

TEST_F(SettingsFileTest, ASaveThroughALinkUpdatesTheLinkedFile) {
    fs::create_directory(Path("real"));
    Create(Path("real/Settings.ini"), kOnlyDot);
    fs::create_symlink("real/Settings.ini", path_);

    // The save must change the target, not the link: path_ stays a link, and the real file gets
    // the merged content.
    SettingsFile(path_).Write(SettingsModel{});
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Read(Path("real/Settings.ini")),
              K("[논리값]⏎ChkDot=0⏎") + SwitchDefaultsButDot() + kWindowSizeDefaults + kTextDefaults);
}

TEST_F(SettingsFileTest, RemoveDeletesTheFileAndAMissingFileIsNoError) {
    SettingsFile(path_).Write(SettingsModel{});
    // The second Remove, with the file already gone, must also report no error.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(ErrorOf([&] { SettingsFile(path_).Remove(); }), "no error");
        EXPECT_FALSE(fs::exists(path_));
    }
}

TEST_F(SettingsFileTest, RemoveReportsAFileThatStays) {
    fs::create_directory(path_);
    // A folder at the path isn't removed, so Remove reports the path and the folder stays.
    EXPECT_EQ(ErrorOf([&] { SettingsFile(path_).Remove(); }), "Unable to delete " + path_);
    EXPECT_TRUE(fs::exists(path_));
}

TEST_F(SettingsFileTest, TheFirstSaveMakesTheMissingFoldersPrivateToTheUser) {
    const std::string path = Path("home/.config/tessaline/Settings.ini");
    // Each folder the save creates gets owner_all (0700) and nothing for group or others.
    SettingsFile(path).Write(SettingsModel{});
    EXPECT_EQ(Read(path), kDefaultsFile);
    for (const char* folder : {"home", "home/.config", "home/.config/tessaline"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(fs::status(Path(folder)).permissions(), fs::perms::owner_all);
    }
}

TEST_F(SettingsFileTest, ANameWithANulOrALineBreakIsRefusedAndTheDefaultStays) {
    const struct {
        std::string stored;
        bool accepted;
    } values[] = {
        {"(변환)", true},
        {"{escaped}x{U+0000}", false},
        {"{escaped}x{U+000A}y", false},
        {"{escaped}{U+000D}", false},
        {"{escaped}tab{U+0009}", true},
    };
    // For the two name entries, an escaped NUL, LF or CR is refused. ReadAtStart lists the key in
    // Rejected, keeps the default and builds a status message. A tab is accepted.
    for (const auto& value : values) {
        for (const TextKey setting : {TextKey("EdtFileHeader"), TextKey("EdtBackupFolder")}) {
            const std::string_view key = setting.Entry().Key;
            SCOPED_TRACE(std::string(key) + "=" + value.stored);
            Create(path_, K("[문자열]⏎") + std::string(key) + "=" + value.stored + "\r\n");
            SettingsModel read;
            const StartReading reading = SettingsFile(path_).ReadAtStart(read);
            const std::string& text = read.Text(setting);
            if (value.accepted) {
                EXPECT_EQ(reading.Rejected, FoundKeys{});
                EXPECT_EQ(StartReadingStatus(reading), "");
                // Each accepted value differs from the default, so this shows it was applied.
                EXPECT_NE(text, SettingsModel{}.Text(setting));
            } else {
                EXPECT_EQ(reading.Rejected, FoundKeys{key});
                EXPECT_EQ(StartReadingStatus(reading),
                          "Settings.ini파일의 " + std::string(key) + " 값이 올바르지 않아 기본값을 사용합니다");
                EXPECT_EQ(text, SettingsModel{}.Text(setting));
            }
        }
    }
    // The character lists may hold any character.
    Create(path_, K("[문자열]⏎EdtLineEnd={escaped}.{U+000A}⏎"));
    SettingsModel read;
    EXPECT_EQ(SettingsFile(path_).ReadAtStart(read).Rejected, FoundKeys{});
    // In a character list, an escaped LF reads back as a real line break.
    EXPECT_EQ(read.Text("EdtLineEnd"), ".\n");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadAtStartLeavesTheDefaultsAndSaysWhy) {
    fs::create_directory(path_);
    SettingsModel read;
    // A folder at the path doesn't make ReadAtStart throw: the model keeps its defaults and the
    // status carries the read error.
    const StartReading reading = SettingsFile(path_).ReadAtStart(read);
    EXPECT_EQ(read, SettingsModel{});
    EXPECT_EQ(StartReadingStatus(reading),
              "Settings.ini파일을 읽지 못해 기본값을 사용합니다 (Cannot open file \"" + path_ + "\". Is a directory)");

    fs::remove(path_);
    EXPECT_EQ(StartReadingStatus(SettingsFile(path_).ReadAtStart(read)), ""); // no file: nothing to tell
    Create(path_, kOnlyDot);
    const StartReading found = SettingsFile(path_).ReadAtStart(read);
    // Found lists the keys that were read, and an ordinary file gives an empty status.
    EXPECT_EQ(found.Found, FoundKeys{"ChkDot"});
    EXPECT_TRUE(read.Switch("ChkDot"));
    EXPECT_EQ(StartReadingStatus(found), "");
}

} // namespace
} // namespace tessaline
