// The converter over several INPUTs and folder trees, into an output folder.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BatchPlan.h"
#include "cli/ConvertCli.h"
#include "cli/ConvertFile.h"
#include "cli/JobPool.h"
#include "support/FolderTest.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using test::K;

const std::string kLong = K("가나다라마바사아자차카타파하가나다라마바사아자차카타파하");
// kEpisode breaks one paragraph over two CRLF lines. kConverted is the output the converter is
// expected to give for it: the two halves joined by a single space, with the closing period and
// line end taken through K. Any test that compares with it therefore checks both the joining and
// the byte form.
const std::string kEpisode = kLong + "\r\n" + kLong + ".\r\n";
const std::string kConverted = kLong + " " + kLong + K(".⏎");

// Runs the command-line converter in process, with string streams in place of the console, so each
// test can read what went to standard output and standard error after each call.
class ConvertFolders : public test::FolderTest {
protected:
    // Each call gets fresh input from standardInput and empties out_ and err_ first, so checks
    // after a Run see only that run. The result is the exit status: these tests expect 0 when all
    // went well, 1 when some file failed or was refused, and 2 for arguments that are not
    // accepted. terminal is handed to the console and, with the number of files, decides whether a
    // progress bar is drawn.
    int Run(const std::vector<std::string>& args, const std::string& standardInput = "", bool terminal = false) {
        std::istringstream in(standardInput);
        out_.str("");
        err_.str("");
        return cli::RunConvert(args, cli::Console{in, out_, err_, terminal});
    }

    // Splits standard error at each newline. A carriage return or escape byte written inside a
    // line stays part of that line, so the per-line checks still see it.
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream text(err_.str());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    std::ostringstream out_, err_;
};

// The tree gives four .txt entries, one with an upper-case extension, plus a .doc that is skipped
// and a folder link that is not followed. With the missing file that makes five counted files.
// 10화.txt fails because a folder stands at its output path, and missing.txt fails to open. So the
// summary reads 5 files, 3 converted, 2 failed, and the status is 1.
TEST_F(ConvertFolders, ConvertsATreeKeepingItsFoldersAndGoesOnPastTheFilesThatFail) {
    for (const char* name : {"novel/1화.txt", "novel/2화.TXT", "novel/10화.txt", "novel/외전/3화.txt"})
        Write(name, kEpisode);
    Write("novel/notes.doc", kEpisode);
    Write("elsewhere/linked.txt", kEpisode);
    // linked.txt, reached only through this link, is neither converted nor counted, as the count
    // of five and the absence of out/novel/link both show.
    fs::create_directory_symlink(Path("elsewhere"), Path("novel/link"));
    // Where one converted file should go, a folder stands.
    fs::create_directories(Path("out/novel/10화.txt/x"));
    // Taken after all setup, so the loop below can check that every file outside out/ still holds
    // its original bytes.
    const auto before = Files();

    const std::string missing = Path("missing.txt");
    // Two workers may finish in any order, so the missing-file message is searched for among the
    // lines rather than taken by position; only the summary is expected last.
    EXPECT_EQ(Run({"-r", Path("novel"), missing, "--out-dir", Path("out"), "--jobs", "2"}), 1);

    for (const char* name : {"out/novel/1화.txt", "out/novel/2화.TXT", "out/novel/외전/3화.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(Path(name)), kConverted);
    }
    EXPECT_FALSE(fs::exists(Path("out/novel/notes.doc")));
    EXPECT_FALSE(fs::exists(Path("out/novel/link")));
    for (const std::string& name : before) {
        if (!name.starts_with("out/")) {
            EXPECT_EQ(Read(Path(name)), kEpisode) << name;
        }
    }
    EXPECT_EQ(out_.str(), "");

    const auto lines = ErrLines();
    // Three lines: one per failed file and the summary, so nothing else, such as a note per
    // converted file, may reach standard error.
    ASSERT_EQ(lines.size(), 3u) << err_.str();
    const std::string missingError =
        "tessaline-convert: Cannot open file \"" + missing + "\". No such file or directory.";
    EXPECT_NE(std::find(lines.begin(), lines.end(), missingError), lines.end()) << err_.str();
    EXPECT_NE(err_.str().find("Cannot create file \"" + Path("out/novel/10화.txt") + "\""), std::string::npos);
    EXPECT_EQ(lines.back(), "tessaline-convert: 5 files, 3 converted, 2 failed");
}

// PlanBatch takes the inputs, the recursive flag and the output folder, and returns each planned
// input with its output path. 2화 coming before 10화 shows that digit runs are compared by their
// value. A folder named c.txt is walked into rather than taken as a file.
TEST_F(ConvertFolders, FilesAreTakenAsTheWindowTakesThemAndPlacedUnderTheirOwnNames) {
    for (const char* name : {"a/10화.txt", "a/2화.txt", "a/B/1.Txt", "a/c.txt/inner.txt", "b.txt"}) Write(name, "x");
    // The trailing slash on "a/" does not lose the folder's name: its outputs go under out/a,
    // while a file given directly lands straight in out.
    const cli::BatchPlan plan = cli::PlanBatch({Path("a/"), Path("b.txt")}, true, Path("out"));
    std::vector<std::pair<std::string, std::string>> planned;
    for (const cli::PlannedFile& file : plan.Files) planned.emplace_back(file.Input, file.Output);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {Path("a/2화.txt"), Path("out/a/2화.txt")}, {Path("a/10화.txt"), Path("out/a/10화.txt")},
        {Path("a/B/1.Txt"), Path("out/a/B/1.Txt")}, {Path("a/c.txt/inner.txt"), Path("out/a/c.txt/inner.txt")},
        {Path("b.txt"), Path("out/b.txt")},
    };
    EXPECT_EQ(planned, expected);
    EXPECT_TRUE(plan.Refused.empty());
}

// In every case a refused input is left out of Files. Of two inputs that would share an output,
// the first keeps it and the later one is refused.
TEST_F(ConvertFolders, NothingIsWrittenOverAnInputNorTwiceIntoOneFile) {
    Write("novel/1.txt", kEpisode);
    Write("other/1.txt", kEpisode);
    Write("novel/converted/novel/2.txt", kEpisode); // an earlier run's output
    fs::create_hard_link(Path("novel/1.txt"), Path("hardlink.txt"));

    // refused and planned hold input paths in the order PlanBatch returns them, so the expected
    // lists also fix that order.
    struct Case {
        const char* name;
        std::vector<std::string> inputs;
        std::string outDir;
        std::vector<std::string> refused; // inputs
        std::vector<std::string> planned; // inputs
    };
    const Case cases[] = {
        {"the output folder is the input's", {Path("novel/1.txt")}, Path("novel"), {Path("novel/1.txt")}, {}},
        {"an output is a link to an input",
         {Path("hardlink.txt"), Path("novel/1.txt")},
         Path("novel"),
         {Path("novel/1.txt")},
         {Path("hardlink.txt")}},
        {"two inputs of one name",
         {Path("novel/1.txt"), Path("other/1.txt")},
         Path("out"),
         {Path("other/1.txt")},
         {Path("novel/1.txt")}},
        {"a folder without -r", {Path("novel")}, Path("out"), {Path("novel")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recursion is off here, which is why the bare folder in the last case is refused rather
        // than walked.
        const cli::BatchPlan plan = cli::PlanBatch(c.inputs, false, c.outDir);
        std::vector<std::string> refused, planned;
        for (const auto& file : plan.Refused) refused.push_back(file.Input);
        for (const auto& file : plan.Files) planned.push_back(file.Input);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(planned, c.planned);
    }

    // The output folder inside the input folder: its files are not inputs again.
    const cli::BatchPlan plan = cli::PlanBatch({Path("novel")}, true, Path("novel/converted"));
    // Walking novel would otherwise meet novel/converted/novel/2.txt. Only 1.txt is planned, and
    // its output keeps the input folder's name under the output folder.
    ASSERT_EQ(plan.Files.size(), 1u);
    EXPECT_EQ(plan.Files[0].Output, Path("novel/converted/novel/1.txt"));

    // The whole run: the input stays as it was.
    EXPECT_EQ(Run({Path("novel/1.txt"), "--out-dir", Path("novel")}), 1);
    // With its only input refused, the run above ends with status 1 and the input keeps its bytes.
    EXPECT_EQ(Read(Path("novel/1.txt")), kEpisode);
    // The -o target is a hard link to the input, so both names point to one file; the run refuses
    // it with the single message below and writes nothing.
    EXPECT_EQ(Run({Path("novel/1.txt"), "-o", Path("hardlink.txt")}), 1);
    EXPECT_EQ(err_.str(), "tessaline-convert: Cannot create file \"" + Path("hardlink.txt") + "\". It is the input.\n");
    EXPECT_EQ(Read(Path("novel/1.txt")), kEpisode);
}

// With no -o the converted text goes to standard output; with -o it goes to the named file. Both
// end with status 0.
TEST_F(ConvertFolders, StandardInputIsTheInputDash) {
    EXPECT_EQ(Run({"-"}, kEpisode), 0);
    EXPECT_EQ(out_.str(), kConverted);
    EXPECT_EQ(Run({"-", "-o", Path("out.txt")}, kEpisode), 0);
    EXPECT_EQ(Read(Path("out.txt")), kConverted);
}

// Each call breaks a rule about arguments: several inputs or -r without --out-dir; --out-dir
// together with -o or with the standard input; --out-dir or a jobs option with a missing, empty,
// zero or non-numeric value. Each must end with status 2, print something to standard error and
// leave in.txt the only file.
TEST_F(ConvertFolders, SeveralFilesNeedAnOutputFolder) {
    const std::string input = Write("in.txt", kEpisode);
    const std::vector<std::vector<std::string>> calls = {
        {input, input},
        {"-r", input},
        {"-r", input, "--out-dir", Path("out"), "-o", Path("o.txt")},
        {"-", "--out-dir", Path("out")},
        {input, "--out-dir"},
        {input, "--out-dir", ""},
        {input, "--out-dir", Path("out"), "--jobs", "0"},
        {input, "--out-dir", Path("out"), "--jobs", "two"},
        {input, "--out-dir", Path("out"), "-j"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(testing::PrintToString(call));
        EXPECT_EQ(Run(call), 2);
        EXPECT_NE(err_.str(), "");
        EXPECT_EQ(Files(), std::set<std::string>{"in.txt"});
    }
}

// A bar is drawn only for several files and only when the console is a terminal; one file on a
// terminal gets none. With one worker the files finish in order, so the first step is 1/3, drawn
// as 10 of 30 cells filled, since 30 × 1/3 = 10.
TEST_F(ConvertFolders, ATerminalSeesAProgressBarForSeveralFiles) {
    for (const char* name : {"n/1.txt", "n/2.txt", "n/3.txt"}) Write(name, kEpisode);
    struct Case {
        const char* name;
        std::string input;
        bool terminal;
        bool bar;
        std::string summary;
    };
    // The summary says "1 file" in the singular and "3 files" in the plural.
    const Case cases[] = {
        {"several files on a terminal", Path("n"), true, true, "3 files, 3 converted, 0 failed"},
        {"several files elsewhere", Path("n"), false, false, "3 files, 3 converted, 0 failed"},
        {"one file on a terminal", Path("n/1.txt"), true, false, "1 file, 1 converted, 0 failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run({"-r", c.input, "--out-dir", Path("out"), "--jobs", "1"}, "", c.terminal), 0) << err_.str();
        const std::string err = err_.str();
        EXPECT_EQ(err.find("[##########....................] 1/3") != std::string::npos, c.bar) << err;
        // A 3/3 step must also appear, so the bar is drawn to the end before it is cleared.
        EXPECT_EQ(err.find("] 3/3") != std::string::npos, c.bar) << err;
        // The bar is taken away before the summary, which is the last line.
        EXPECT_TRUE(err.ends_with((c.bar ? "\r\033[K" : std::string()) + "tessaline-convert: " + c.summary + "\n"))
            << err;
    }
}

// A FIFO, a link into a missing folder and a link to itself all have .txt names and count as
// files. Each fails with its own reason, so four files give one converted and three failed. The
// messages are expected in the order of the names.
TEST_F(ConvertFolders, EveryTextEntryThatCannotBeTakenIsReportedAndFails) {
    Write("novel/1.txt", kEpisode);
    ASSERT_EQ(mkfifo(Path("novel/fifo.txt").c_str(), 0644), 0);
    // The link's target folder is never created, so following it ends in "No such file or
    // directory".
    fs::create_symlink(Path("unmounted/2.txt"), Path("novel/2.txt"));
    // The link names itself, so following it loops until the system stops with "Too many levels of
    // symbolic links".
    fs::create_symlink(Path("novel/loop.txt"), Path("novel/loop.txt"));

    EXPECT_EQ(Run({"-r", Path("novel"), "--out-dir", Path("out")}), 1);
    EXPECT_EQ(Read(Path("out/novel/1.txt")), kConverted);
    EXPECT_EQ(ErrLines(),
              (std::vector<std::string>{
                  "tessaline-convert: Cannot open file \"" + Path("novel/2.txt") + "\". No such file or directory.",
                  "tessaline-convert: Cannot open file \"" + Path("novel/fifo.txt") + "\". Not a regular file.",
                  "tessaline-convert: Cannot open file \"" + Path("novel/loop.txt") +
                      "\". Too many levels of symbolic links.",
                  "tessaline-convert: 4 files, 1 converted, 3 failed",
              }));
}

TEST_F(ConvertFolders, NamesReachTheTerminalEscaped) {
    // A line break would split a record that scripts read line by line; an escape sequence would
    // act on the user's terminal.
    const std::string name = "1\n2\033[2J.txt";
    // Control bytes in a name are written as \x and two upper-case hex digits: the line feed
    // becomes \x0A and the escape byte \x1B, while the printable rest stays as it is.
    const std::string shown = Path("in") + "/1\\x0A2\\x1B[2J.txt";
    // The zero byte stops reading after "a", leaving one byte, "b", unread. --allow-partial turns
    // that into a note instead of a failure, so the status is 0.
    Write("in/" + name, std::string("a\0b", 3));
    EXPECT_EQ(Run({"--progress", "--allow-partial", "-r", Path("in"), "--out-dir", Path("out")}), 0);
    for (const std::string& line : ErrLines()) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find_first_of("\033"), std::string::npos);
        // Every line that names the file shows the escaped path, either at its start or after the
        // program's prefix.
        if (line.find("1\\x0A2") != std::string::npos) {
            EXPECT_TRUE(line.starts_with(shown + ": ") || line.starts_with("tessaline-convert: " + shown + ": "));
        }
    }
    EXPECT_NE(err_.str().find("tessaline-convert: " + shown + ": 1 byte after a zero byte was not read"),
              std::string::npos)
        << err_.str();

    const std::string file = Write(name, kEpisode);
    // Each call fails differently: the first names the input as its own output, the second puts
    // the name into --set. Neither message may carry a raw escape byte. The --set call is expected
    // to write two lines, the other call one.
    for (const auto& call : std::vector<std::vector<std::string>>{{file, "-o", file}, {"--set", name + "=1", file}}) {
        Run(call);
        EXPECT_EQ(err_.str().find_first_of("\033"), std::string::npos) << err_.str();
        EXPECT_EQ(ErrLines().size(), call.front() == "--set" ? 2u : 1u) << err_.str();
    }
}

// The sink is called while ConvertFile is reading, and on its first call it appends to the input,
// so the file differs from what was first seen. ConvertFile must then throw and create no output.
// changed being true shows the sink really ran; without that the test would prove nothing.
TEST_F(ConvertFolders, AFileThatChangesWhileItIsReadFailsAndNothingIsWritten) {
    const std::string input = Write("in.txt", kEpisode);
    const std::string output = Path("out.txt");
    std::istringstream in;
    std::ostringstream out;
    bool changed = false;
    const ProgressSink progress = [&](const std::string&) {
        if (!changed) std::ofstream(input, std::ios::app) << "more";
        changed = true;
    };
    EXPECT_EQ(test::ErrorOf([&] {
                  cli::ConvertFile(input, output, files::Durability::BySystem, ReflowOptions{}, {},
                                   EncodingChoice::Auto, progress, nullptr, in, out);
              }),
              "Cannot convert \"" + input + "\". It changed while it was read");
    EXPECT_TRUE(changed);
    EXPECT_FALSE(fs::exists(output));
}

// Each index from 0 to count − 1 must reach the function exactly once, including with no jobs at
// all and with more workers than jobs. The counters are atomic because workers may run the
// function at the same time.
TEST(RunJobs, RunsEveryIndexOnceWhateverTheNumberOfWorkers) {
    for (const unsigned workers : {1u, 2u, 8u}) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{100}}) {
            SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(count) + " jobs");
            std::vector<std::atomic<int>> runs(count);
            cli::RunJobs(count, workers, [&](std::size_t i) { ++runs[i]; });
            EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n == 1; }));
        }
    }
}

// The inputs cover UTF-8, a zero byte and CP949. Each output stays in its input's encoding, so the
// UTF-8 file comes out with the same bytes.
TEST_F(ConvertFolders, EachFileIsReadAndWrittenInItsOwnEncodingAndWhatWasLostIsNoted) {
    const std::string utf8 = Write("in/utf8.txt", "가나다\n😀 끝\n");
    const std::string cut = Write("in/cut.txt", std::string("ab\0cd", 5));
    Write("in/cp949.txt", kEpisode);
    // A file whose reading stopped at a zero byte is a failure, in the status and the summary.
    EXPECT_EQ(Run({"-r", Path("in"), "--out-dir", Path("strict"), "--jobs", "2"}), 1);
    // Without --allow-partial the cut file is not written at all, while the other files of the
    // same run still are.
    EXPECT_FALSE(fs::exists(Path("strict/in/cut.txt")));
    EXPECT_TRUE(fs::exists(Path("strict/in/cp949.txt")));
    EXPECT_EQ(ErrLines().back(), "tessaline-convert: 3 files, 2 converted, 1 failed");

    EXPECT_EQ(Run({"--allow-partial", "-r", Path("in"), "--out-dir", Path("out"), "--jobs", "2"}), 0);
    EXPECT_EQ(Read(Path("out/in/utf8.txt")), "가나다\n😀 끝\n");
    // With --allow-partial only "ab", the text before the zero byte, is kept and ended with a
    // CRLF. "cd" is the two unread bytes the note counts.
    EXPECT_EQ(Read(Path("out/in/cut.txt")), "ab\r\n");
    EXPECT_EQ(Read(Path("out/in/cp949.txt")), kConverted);
    const auto lines = ErrLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "tessaline-convert: " + cut + ": 2 bytes after a zero byte were not read"),
              lines.end());

    // Forcing CP949 output: the emoji has no CP949 form, so it is written as "?" and counted in a
    // note, while the Hangul and line ends take their converted form.
    EXPECT_EQ(Run({"--output-encoding", "cp949", utf8, "--out-dir", Path("cp949")}), 0);
    EXPECT_EQ(Read(Path("cp949/utf8.txt")), K("가나다⏎? 끝⏎"));
    EXPECT_EQ(ErrLines().front(),
              "tessaline-convert: " + utf8 + ": 1 character had no CP949 form and was written as \"?\"");
}

} // namespace
} // namespace tessaline
