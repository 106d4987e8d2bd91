/*
 * Drives the text conversion command through cli::RunConvert: where the output goes, how --set,
 * --settings and --smart change the rules, the help text built from the option table kOptions,
 * input and output encodings, and failures. File problems end with 1 and usage errors end with 2;
 * in the tests that check it, neither leaves output behind. Some runs go through test::RunInChild
 * so that memory can be capped, a hang can time out, or privileges can be dropped. The fixture
 * empties both captured streams before each call.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <ios>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/ConvertCli.h"
#include "options/OptionTable.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "support/ChildProcess.h"
#include "support/FolderTest.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using test::K;

class ConvertCli : public test::FolderTest {
protected:
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return cli::RunConvert(args, out_, err_);
    }

    std::ostringstream out_, err_;
};

// A line long enough that, by default, two such lines in a row are joined into one paragraph.
const std::string kLong = K("가나다라마바사아자차카타파하가나다라마바사아자차카타파하");

TEST_F(ConvertCli, WritesTheConvertedBytesToStandardOutputOrAFile) {
    const std::string input = Write("in.txt", kLong + "\n" + kLong + ".\n");
    // By default the break between the two lines becomes a space, while the break after the full
    // stop is kept as the paragraph's end.
    const std::string expected = kLong + " " + kLong + K(".⏎");

    EXPECT_EQ(Run({input}), 0);
    EXPECT_EQ(out_.str(), expected);
    // "-o -" means standard output, the same as no -o.
    EXPECT_EQ(Run({input, "-o", "-"}), 0);
    EXPECT_EQ(out_.str(), expected);

    const std::string output = (folder_ / "out.txt").string();
    // -o may come before the input; with a file output nothing reaches standard output.
    EXPECT_EQ(Run({"-o", output, input}), 0);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Read(output), expected);
}

TEST_F(ConvertCli, AnEmptyDocumentGivesAnEmptyOutput) {
    const std::string output = (folder_ / "out.txt").string();
    // An empty input still creates the output file, and leaves it empty.
    EXPECT_EQ(Run({Write("empty.txt", ""), "-o", output}), 0);
    EXPECT_TRUE(fs::exists(output));
    EXPECT_EQ(Read(output), "");
}

TEST_F(ConvertCli, SetChangesTheRules) {
    const std::string input = Write("in.txt", kLong + "\r\n" + kLong + "!!\r\n");
    EXPECT_EQ(Run({"--set", "ChkDot=1", "--set", "ChkDelMarks=0", input}), 0);
    // ChkDot=1 joins the lines with "·" instead of a space, and ChkDelMarks=0 keeps "!!" whole.
    EXPECT_EQ(out_.str(), kLong + K("·") + kLong + K("!!⏎"));

    EXPECT_EQ(Run({"--set", "EdtLineEnd=", "--set", "EdtLineHead=", input}), 0);
    // With both lists empty, no line ends or begins a paragraph, so even the last break becomes a
    // space; under the default marks rule "!!" shrinks to "!".
    EXPECT_EQ(out_.str(), kLong + " " + kLong + "! ");

    const std::string quoted = Write("quoted.txt", kLong + "\r\n" + K("「") + kLong + "\r\n");
    EXPECT_EQ(Run({"--set", "EdtLineHead=「", quoted}), 0);
    // A line starting with the listed "「" begins a paragraph, so the break before it stays; the
    // last line ends with no listed character, so its break turns into a space.
    EXPECT_EQ(out_.str(), kLong + "\r\n" + K("「") + kLong + " ");
}

TEST_F(ConvertCli, SmartFindsParagraphsFromTheLayout) {
    // Two lines that no common width wrapped: each is a paragraph of its own.
    const std::string input = Write("in.txt", kLong + "\r\n" + kLong + "\r\n");
    EXPECT_EQ(Run({input}), 0);
    // By default the two lines join; --smart sees that no common width wrapped them and keeps each
    // as a paragraph.
    EXPECT_EQ(out_.str(), kLong + " " + kLong + " ");
    EXPECT_EQ(Run({"--smart", input}), 0);
    EXPECT_EQ(out_.str(), kLong + "\r\n" + kLong + "\r\n");
}

TEST_F(ConvertCli, SettingsTakesTheRulesFromASettingsFileInCommandLineOrder) {
    const std::string input = Write("in.txt", kLong + "\r\n" + kLong + "!!\r\n" + K("「") + kLong + "\r\n");
    // A comment line and a key in lower case ("chkdot") are read as ChkDot.
    const std::string dotNoMarks = Write("dot.ini", K("; by hand⏎[논리값]⏎chkdot=1⏎ChkDelMarks=0⏎"));
    const std::string lists = Write("lists.ini", K("[문자열]⏎EdtLineHead=가⏎EdtLineEnd=⏎"));
    // "yes" leaves ChkDot as it was set before, and "0x0" counts the same as ChkIndent=0.
    const std::string notAnInteger = Write("yes.ini", K("[논리값]⏎ChkDot=yes⏎ChkIndent=0x0⏎"));
    SettingsModel saved;
    saved.Switch("ChkDot") = true;
    saved.Text("EdtLineEnd") = "";
    const std::string written = (folder_ / "Settings.ini").string();
    // A file written by SettingsFile itself must read back to the same rules.
    SettingsFile(written).Write(saved);

    struct Case {
        std::vector<std::string> withSettings;
        std::vector<std::string> sameBySet;
    };
    const Case cases[] = {
        {{"--settings", dotNoMarks}, {"--set", "ChkDot=1", "--set", "ChkDelMarks=0"}},
        {{"--set", "ChkDot=0", "--settings", dotNoMarks}, {"--set", "ChkDot=1", "--set", "ChkDelMarks=0"}},
        {{"--settings", dotNoMarks, "--set", "ChkDot=0"}, {"--set", "ChkDelMarks=0"}},
        {{"--set", "EdtLineEnd=", "--settings", dotNoMarks},
         {"--set", "EdtLineEnd=", "--set", "ChkDot=1", "--set", "ChkDelMarks=0"}},
        {{"--settings", lists}, {"--set", "EdtLineHead=가", "--set", "EdtLineEnd="}},
        {{"--set", "ChkDot=1", "--settings", notAnInteger}, {"--set", "ChkDot=1", "--set", "ChkIndent=0"}},
        {{"--settings", written}, {"--set", "ChkDot=1", "--set", "EdtLineEnd="}},
    };
    ASSERT_EQ(Run({input}), 0);
    const std::string byDefault = out_.str();
    for (const Case& c : cases) {
        // Every case has at least two arguments; the second is the file or the first value.
        SCOPED_TRACE(c.withSettings[1]);
        auto args = c.sameBySet;
        args.push_back(input);
        ASSERT_EQ(Run(args), 0);
        const std::string expected = out_.str();
        // Each case must change the output, or the equality below would prove nothing.
        EXPECT_NE(expected, byDefault);

        args = c.withSettings;
        args.push_back(input);
        EXPECT_EQ(Run(args), 0);
        EXPECT_EQ(out_.str(), expected);
        // Values the file ignores draw no warning.
        EXPECT_EQ(err_.str(), "");
    }
}

TEST_F(ConvertCli, WithoutSettingsTheSettingsFileBesideTheProgramIsNotRead) {
    const std::string beside = ProgramFolder() + "Settings.ini";
    // Skips rather than overwrite, and later remove, a settings file that someone placed there.
    if (fs::exists(beside)) GTEST_SKIP() << beside << " exists already";
    const std::string input = Write("in.txt", kLong + "\r\n" + kLong + "\r\n");
    ASSERT_EQ(Run({input}), 0);
    const std::string byDefault = out_.str();

    std::ofstream(beside, std::ios::binary) << K("[논리값]⏎ChkDot=1⏎");
    const int exitCode = Run({input});
    // Removed before the checks, so a failed expectation does not leave the file beside the
    // program.
    fs::remove(beside);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(out_.str(), byDefault);
}

TEST_F(ConvertCli, ProgressGoesToStandardErrorOneALine) {
    EXPECT_EQ(Run({"--progress", Write("in.txt", "ab\r\n")}), 0);
    std::istringstream lines(err_.str());
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);) texts.push_back(line);
    // Even a one-line input reports a fixed number of progress lines, and their wording is pinned;
    // standard output still holds only the converted text.
    ASSERT_EQ(texts.size(), 71u);
    EXPECT_EQ(texts[1], "약 [1.45%] 변환중... (이중 엔터 병합)");
    EXPECT_EQ(out_.str(), "ab\r\n");
}

TEST_F(ConvertCli, FileErrorsExitWithOneAndWriteNothing) {
    const std::string missing = (folder_ / "missing.txt").string();
    const std::string output = (folder_ / "out.txt").string();
    EXPECT_EQ(Run({missing, "-o", output}), 1);
    // The message gives the program's name, the quoted path and the system's reason, ending with a
    // full stop.
    EXPECT_EQ(err_.str(), "tessaline-convert: Cannot open file \"" + missing + "\". No such file or directory.\n");
    EXPECT_FALSE(fs::exists(output));

    const std::string unwritable = (folder_ / "no-such-folder" / "out.txt").string();
    EXPECT_EQ(Run({Write("in.txt", "a\r\n"), "-o", unwritable}), 1);
    EXPECT_EQ(err_.str(), "tessaline-convert: Cannot create file \"" + unwritable + "\". No such file or directory.\n");
    EXPECT_EQ(out_.str(), "");

    const std::string input = Write("in.txt", "a\r\n");
    // A settings file that is missing counts as a file error (1), not a usage error.
    EXPECT_EQ(Run({"--settings", missing, input, "-o", output}), 1);
    EXPECT_EQ(err_.str(), "tessaline-convert: Cannot open file \"" + missing + "\". No such file or directory.\n");
    EXPECT_FALSE(fs::exists(output));

    // A list that the file keeps escaped because code page 949 lacks one of its characters.
    const std::string thai = Write("thai.ini", K("[문자열]⏎EdtLineHead={escaped}{U+0E01}⏎"));
    // The same character passed with --set is a usage error (2, below); kept escaped in a settings
    // file, it is a file error.
    EXPECT_EQ(Run({"--settings", thai, input, "-o", output}), 1);
    EXPECT_EQ(err_.str(), "tessaline-convert: The value of EdtLineHead in \"" + thai +
                              "\" has a character that code page 949 lacks.\n");
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(ConvertCli, UsageErrorsExitWithTwoAndWriteNothing) {
    const std::string input = Write("in.txt", "a\r\n");
    const std::string output = (folder_ / "out.txt").string();
    const std::vector<std::vector<std::string>> calls = {
        {"--frobnicate", input},
        {"--set", "ChkUnknown=1", input},
        {"--set", "ChkDot=2", input},
        {"--set", "ChkDot", input},
        {"--set", "EdtLineEnd=ก", input}, // Thai: not in code page 949
        {"--set", "EdtLineEnd=\xFF", input}, // not UTF-8
        {"--set"},
        {"--settings"},
        {"--settings", (folder_ / "missing.ini").string(), "--set", "ChkDot=2", input},
        {"-o", output},
        {input, input},
        {input, "-o"},
        {"--input-encoding", "utf8", input},
        {"--output-encoding", "UTF-8", input},
        {input, "--output-encoding"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.front());
        EXPECT_EQ(Run(call), 2);
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str(), "");
        // Not even an empty output file may be created.
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST_F(ConvertCli, HelpPrintsTheUsage) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.str().find("tessaline-convert [--settings FILE] [--set KEY=VALUE]... [--smart] [--progress] INPUT "
                              "[-o OUTPUT]"),
              std::string::npos);
    EXPECT_NE(out_.str().find("  --input-encoding auto|cp949|utf-8\n"), std::string::npos);
    EXPECT_NE(out_.str().find("  --output-encoding auto|cp949|utf-8\n"), std::string::npos);
    EXPECT_NE(out_.str().find("  --sync "), std::string::npos);
    // The keys come from the option table: every rule, the result format and how a book is
    // made, which a settings file may hold, and no other program setting.
    for (const Option& option : kOptions) {
        std::string word(option.Key);
        // The leading space keeps a key from matching inside a longer word.
        word.insert(word.begin(), ' ');
        // A key appears in the help exactly when it is a rule, the result format, or an option of
        // the Book group.
        const bool read = option.Use() == OptionUse::Rule || option.Key == "CmbResultFormat" ||
                          option.Place.Group == OptionGroup::Book;
        EXPECT_EQ(out_.str().find(word) != std::string::npos, read) << option.Key;
    }
    EXPECT_NE(out_.str().find("  CmbResultFormat=txt|epub (default: txt)\n"), std::string::npos);
}

// Columns a terminal gives a line: two for a Hangul syllable, one for any other character.
std::size_t Columns(const std::string& line) {
    std::size_t columns = 0;
    // Example: "가a" is EA B0 80 61; EA counts two columns and skips B0 80, and "a" counts one,
    // which makes 3.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0xEA && byte <= 0xED) {
            columns += 2;
            i += 2;
        } else {
            // Continuation bytes (10xxxxxx) of other characters add nothing, so each character
            // counts once.
            columns += (byte & 0xC0) != 0x80;
        }
    }
    return columns;
}

TEST_F(ConvertCli, HelpGivesEveryRuleKeyTheCaptionAndHintOfItsControlWrappedToTheTerminal) {
    ASSERT_EQ(Run({"--help"}), 0);
    std::istringstream lines(out_.str());
    std::vector<std::string> help;
    for (std::string line; std::getline(lines, line);) help.push_back(line);
    for (const Option& option : kOptions) {
        if (option.Use() != OptionUse::Rule) continue;
        SCOPED_TRACE(option.Key);
        const std::string head = "  " + std::string(option.Key) + "=";
        // Finds the line "  Key="; the caption and hint follow on lines indented by six spaces.
        auto at = std::find_if(help.begin(), help.end(), [&](const std::string& l) { return l.starts_with(head); });
        ASSERT_NE(at, help.end());
        // The lines below it, put back together where they were broken.
        std::string words;
        for (++at; at != help.end() && at->starts_with("      "); ++at) {
            // No wrapped line may be wider than 80 columns.
            EXPECT_LE(Columns(*at), 80u) << *at;
            if (!words.empty()) words += ' ';
            words += at->substr(6);
        }
        std::string wanted(option.Caption);
        if (!option.Hint.empty()) wanted.append(": ").append(option.Hint);
        EXPECT_EQ(words, wanted); // runs of spaces in the hints' examples kept
    }
}

TEST_F(ConvertCli, ReadsAndWritesEachEncodingAsAsked) {
    const std::string utf8Lf = Write("utf8.txt", "가나다\n😀 ｢끝｣\n");
    const std::string cp949 = Write("cp949.txt", K("가나다⏎끝⏎"));
    const std::string binary = Write("bin.txt", "ab\0cd"s);
    // substr(2) drops the two-byte byte-order mark, so the encoding must be told from the zero
    // bytes; the second call, with true, gives the big-endian file the case names expect.
    const std::string utf16 = Write("utf16.txt", test::Utf16File(u"1화\r\n가 나\r\n").substr(2));
    const std::string utf16Be = Write("utf16be.txt", test::Utf16File(u"1화\r\n가 나\r\n", true).substr(2));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
        std::string err;
        int status = 0;
    };
    const Case cases[] = {
        {"UTF-8 stays UTF-8 with its LF breaks", {utf8Lf}, "가나다\n😀 ｢끝｣\n", ""},
        {"UTF-8 written as CP949",
         {"--output-encoding", "cp949", utf8Lf},
         K("가나다⏎? ?끝?⏎"),
         "tessaline-convert: " + utf8Lf + ": 3 characters had no CP949 form and were written as \"?\"\n"},
        {"CP949 stays CP949", {cp949}, K("가나다⏎끝⏎"), ""},
        {"CP949 written as UTF-8", {"--output-encoding", "utf-8", cp949}, "가나다\r\n끝\r\n", ""},
        {"CP949 forced to be read as UTF-8",
         {"--input-encoding", "utf-8", "--output-encoding", "auto", cp949},
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\r\n\uFFFD\uFFFD\r\n",
         "tessaline-convert: " + cp949 + ": 8 pieces were no valid UTF-8\n"},
        {"UTF-8 forced to be read as CP949", {"--input-encoding", "cp949", Write("e.txt", "é\n")}, "\xC3\xA9\r\n", ""},
        {"a file whose reading stops at a zero byte fails",
         {binary},
         "",
         "tessaline-convert: Cannot convert \"" + binary +
             "\". 2 bytes after a zero byte were not read; --allow-partial converts the text before it.\n",
         1},
        {"a file whose reading stops at a zero byte, converted as far as it was read when allowed",
         {"--allow-partial", binary},
         "ab\r\n",
         "tessaline-convert: " + binary + ": 2 bytes after a zero byte were not read\n"},
        {"UTF-16 without a mark",
         {utf16},
         K("1화⏎가 나⏎"),
         "tessaline-convert: " + utf16 + ": read as UTF-16LE, which its zero bytes show (it has no byte-order mark)\n"},
        {"UTF-16BE without a mark",
         {utf16Be},
         K("1화⏎가 나⏎"),
         "tessaline-convert: " + utf16Be +
             ": read as UTF-16BE, which its zero bytes show (it has no byte-order mark)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(out_.str(), c.out);
        EXPECT_EQ(err_.str(), c.err);
    }
}

// Standard input that cannot be read (closed, a folder, opened for writing) fails with the
// program's message and the system's reason, not the C++ library's words.
TEST_F(ConvertCli, StandardInputThatCannotBeReadFailsWithTheProgramsMessage) {
    struct Unreadable : std::streambuf {
        // Each read throws the library's failure with EBADF, as a broken standard input does; the
        // message must give the system's reason and not the exception's text.
        int_type underflow() override {
            throw std::ios_base::failure("basic_filebuf::underflow error reading the file",
                                         std::error_code(EBADF, std::system_category()));
        }
    } unreadable;
    for (const bool book : {false, true}) {
        SCOPED_TRACE(book ? "book" : "text");
        std::istream in(&unreadable);
        out_.str("");
        err_.str("");
        // "-" reads standard input, which this overload of RunConvert takes from the Console; the
        // book path (--format epub) is checked as well as text.
        std::vector<std::string> args = {"-"};
        if (book) args.insert(args.end(), {"--format", "epub"});
        EXPECT_EQ(cli::RunConvert(args, cli::Console{in, out_, err_}), 1);
        EXPECT_EQ(err_.str(), "tessaline-convert: Cannot read standard input. Bad file descriptor.\n");
        EXPECT_EQ(out_.str(), "");
    }
}

// The exit status and the messages of a run in a child process with at most 1 GB of memory.
std::string RunLimited(const std::vector<std::string>& args) {
    // Caps the child at 1 GB of address space and 10 seconds, and returns "status|stderr", or "did
    // not finish" if the child never ended.
    const auto result = test::RunInChild({.AddressSpace = rlim_t(1) << 30, .TimeoutSeconds = 10}, [&] {
        std::ostringstream out, err;
        const int status = cli::RunConvert(args, out, err);
        return std::to_string(status) + "|" + err.str();
    });
    return result.Finished ? result.Output : "did not finish";
}

TEST_F(ConvertCli, OnlyARegularFileIsRead) {
    const std::string fifo = (folder_ / "fifo.txt").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO with no writer blocks, and /dev/zero never ends, so both must be refused
    // before any read; the time limit turns a hang into a failure.
    for (const std::string& input : {fifo, std::string("/dev/zero")})
        EXPECT_EQ(RunLimited({input}),
                  "1|tessaline-convert: Cannot open file \"" + input + "\". Not a regular file.\n");
}

TEST_F(ConvertCli, RunningOutOfMemoryIsAnErrorOfItsOwn) {
    // The check is skipped where a failed allocation ends the process instead of throwing.
    if (!test::kFailedAllocationsThrow) GTEST_SKIP() << "a failed allocation ends a sanitized process";
    // A sparse file of 4 TB takes no room on disk, but no process can hold it.
    const std::string huge = Write("huge.txt", "");
    // off_t(4) << 40 is 4 TB; the file system may refuse a sparse file of that size.
    if (truncate(huge.c_str(), off_t(4) << 40) != 0) GTEST_SKIP() << "no sparse file of 4 TB here";
    EXPECT_EQ(RunLimited({huge}), "1|tessaline-convert: Out of memory.\n");
}

TEST_F(ConvertCli, TheOutputIsWrittenAsADirectWriteWould) {
    const std::string input = Write("in.txt", kLong + "\r\n");
    // The folder is writable by everyone, so an unprivileged child could replace the file by
    // renaming; the test asks for a permission error and unchanged contents instead, as opening
    // the read-only file for writing gives.
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    const std::string protectedOutput = Write("ro.txt", "protected");
    ASSERT_EQ(chmod(protectedOutput.c_str(), 0444), 0);
    const auto result = test::RunInChild({.Unprivileged = true}, [&] {
        std::ostringstream out, err;
        const int status = cli::RunConvert({input, "-o", protectedOutput}, out, err);
        return std::to_string(status) + "|" + err.str();
    });
    EXPECT_EQ(result,
              (test::ChildResult{
                  "1|tessaline-convert: Cannot create file \"" + protectedOutput + "\". Permission denied.\n", true}));
    EXPECT_EQ(Read(protectedOutput), "protected");

    const std::string linked = (folder_ / "link.txt").string();
    fs::create_symlink("ro.txt", linked);
    // Made writable again so the write through the link can succeed; the link must stay a link,
    // and the converted text must land in its target.
    ASSERT_EQ(chmod(protectedOutput.c_str(), 0644), 0);
    ASSERT_EQ(Run({input}), 0);
    const std::string converted = out_.str();
    EXPECT_EQ(Run({input, "-o", linked}), 0);
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(Read(protectedOutput), converted);
}

} // namespace
} // namespace tessaline
