/*
 * Runs the convert command's book path through cli::RunConvert and unpacks each EPUB it makes with
 * test::ReadEpub to check the navigation titles and the metadata in content.opf. Each test writes
 * its inputs into the fixture's folder with Write and Path, runs the command with captured
 * streams, and reads back what was written. SetUp fixes SOURCE_DATE_EPOCH, so the book's
 * timestamp, and with it the book's bytes, repeat from run to run. The exit statuses checked are 0
 * for a finished run, 1 for an input, cover or output that fails, and 2 for a usage error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ConvertCli.h"
#include "support/EpubReader.h"
#include "support/FolderTest.h"
#include "support/Korean.h"

namespace tessaline {
namespace {

using test::K;

// Prose with no heading in it: only the heading lines around it, such as "1화", turn up as
// navigation titles.
const std::string kProse = "그는 문을 열고 나갔다. 바람이 차가웠다.";

// A text file's bytes: each line a paragraph, blank lines between.
std::string Book(const std::vector<std::string>& lines) {
    // Each line ends with a CRLF pair twice, so every paragraph, the last one too, is followed by
    // a blank line.
    std::string text;
    for (const std::string& line : lines) text += K(line) + "\r\n\r\n";
    return text;
}

std::vector<std::string> Titles(const test::ReadBook& book) {
    std::vector<std::string> titles;
    // Depth and target are dropped, so the tests compare only the order of entries and not their
    // nesting.
    for (const auto& [depth, title, target] : book.Nav) titles.push_back(title);
    return titles;
}

std::string Metadata(const test::ReadBook& book, const std::string& element) {
    // The first capture of the first match, taken as it stands in the XML, so escapes are kept
    // (hence "&lt;&amp;&gt;" below); an element that is absent gives "", and at throws if the book
    // has no OEBPS/content.opf.
    const auto found = test::Matches(book.Files.at("OEBPS/content.opf"), "<" + element + ">([^<]*)</");
    return found.empty() ? "" : found[0][0];
}

class ConvertBookCli : public test::FolderTest {
protected:
    void SetUp() override {
        test::FolderTest::SetUp();
        // Overwrites any inherited value; the first test finds this instant as an ISO time in
        // content.opf and compares the bytes of two runs, which would differ if the clock were
        // read instead.
        setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    }
    // Unset so that later suites see no fixed time.
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

    int Run(const std::vector<std::string>& args) {
        // Both streams are emptied first, so every check reads only this call's output.
        out_.str("");
        err_.str("");
        return cli::RunConvert(args, out_, err_);
    }

    std::ostringstream out_, err_;
};

TEST_F(ConvertBookCli, TheOutputsNameOrTheFormatOptionMakesABook) {
    // The title and author come from the name's "title - author" form, with the episode range and
    // the completion word left out of the title.
    const std::string input = Write("달빛 조각사 1-2화 완결 - 남희성.txt", Book({"1화", kProse, "2화", kProse}));

    // The extension ".EPUB" in capitals still chooses the book format.
    ASSERT_EQ(Run({input, "-o", Path("book.EPUB")}), 0) << err_.str();
    const test::ReadBook book = test::ReadEpub(Read(Path("book.EPUB")));
    EXPECT_EQ(Titles(book), (std::vector<std::string>{"1화", "2화"}));
    EXPECT_EQ(Metadata(book, "dc:title"), "달빛 조각사");
    EXPECT_EQ(Metadata(book, "dc:creator"), "남희성");
    EXPECT_NE(book.Files.at("OEBPS/content.opf").find("2023-11-14T22:13:20Z"), std::string::npos);

    // The same input gives the same bytes, also on standard output.
    ASSERT_EQ(Run({input, "--format", "epub"}), 0);
    // Without -o the book goes to standard output, and it must be byte-for-byte the file written
    // above: nothing in it depends on the output's name or on the run.
    EXPECT_EQ(out_.str(), Read(Path("book.EPUB")));

    // --format txt outweighs the ".epub" name: the file holds text that begins with the first
    // paragraph.
    ASSERT_EQ(Run({input, "--format", "txt", "-o", Path("text.epub")}), 0);
    EXPECT_EQ(Read(Path("text.epub")).substr(0, 3), K("1화"));
}

TEST_F(ConvertBookCli, TitleAuthorAndCoverAsGiven) {
    const std::string input = Write("a.txt", Book({kProse}));
    // A PNG signature followed by filler; the bytes must reach OEBPS/cover.png unchanged.
    const std::string png = Write("cover.png", "\x89PNG\r\n\x1A\n-image-");
    ASSERT_EQ(Run({input, "-o", Path("a.epub"), "--title", "제목 <&>", "--author", "작가", "--cover", png}), 0)
        << err_.str();
    const test::ReadBook book = test::ReadEpub(Read(Path("a.epub")));
    EXPECT_EQ(Metadata(book, "dc:title"), "제목 &lt;&amp;&gt;");
    EXPECT_EQ(Metadata(book, "dc:creator"), "작가");
    EXPECT_EQ(book.Files.at("OEBPS/cover.png"), Read(png));

    // A text file given as the cover fails with 1, names the problem, and leaves no book behind.
    EXPECT_EQ(Run({input, "-o", Path("b.epub"), "--cover", input}), 1);
    EXPECT_NE(err_.str().find("as a cover"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(Path("b.epub")));
    // --title with a text output, an unknown format, and --join with text output are all usage
    // errors.
    EXPECT_EQ(Run({input, "-o", Path("c.txt"), "--title", "x"}), 2);
    EXPECT_EQ(Run({input, "--format", "pdf"}), 2);
    EXPECT_EQ(Run({input, input, "--join", "--format", "txt"}), 2);
}

TEST_F(ConvertBookCli, OutDirMakesOneBookPerInput) {
    // The capitalised ".TXT" is stripped like ".txt": each input gives out/<stem>.epub, titled
    // with its stem.
    const std::string a = Write("in/가.txt", Book({"1화", kProse}));
    const std::string b = Write("in/나.TXT", Book({kProse}));
    ASSERT_EQ(Run({a, b, "--format", "epub", "--out-dir", Path("out")}), 0) << err_.str();
    EXPECT_EQ(Metadata(test::ReadEpub(Read(Path("out/가.epub"))), "dc:title"), "가");
    EXPECT_EQ(Metadata(test::ReadEpub(Read(Path("out/나.epub"))), "dc:title"), "나");
}

// Names unpacked from archives made on Korean Windows are CP949: the book's title and author
// are read from the decoded name, as the window reads them.
TEST_F(ConvertBookCli, ACp949FileNameGivesTheTitleAndAuthorItSays) {
    const std::string input = Write(K("달빛 서고 - 한가람.txt"), Book({"1화", kProse}));
    // The title and author below must match the UTF-8 text, whatever form the file name was
    // written in.
    ASSERT_EQ(Run({input, "-o", Path("book.epub")}), 0) << err_.str();
    const test::ReadBook book = test::ReadEpub(Read(Path("book.epub")));
    EXPECT_EQ(Metadata(book, "dc:title"), "달빛 서고");
    EXPECT_EQ(Metadata(book, "dc:creator"), "한가람");
}

// The command line's choice first: --format, then an output named ".epub" or ".txt".
TEST_F(ConvertBookCli, ASettingsFilesResultFormatAppliesWhereTheCommandLineSaysNothing) {
    const std::string input = Write("in/가.txt", Book({"1화", kProse}));
    const std::string settings = Write("Settings.ini", K("[문자열]⏎CmbResultFormat=epub⏎"));
    // An EPUB is a zip archive, so its bytes begin with "PK"; converted text does not.
    auto isBook = [](const std::string& bytes) { return bytes.starts_with("PK"); };

    ASSERT_EQ(Run({"--settings", settings, input, "--out-dir", Path("out")}), 0) << err_.str();
    EXPECT_TRUE(isBook(Read(Path("out/가.epub"))));
    // "named.out" has no known extension, so the settings file's epub decides the format, and
    // --title is then accepted.
    ASSERT_EQ(Run({"--settings", settings, input, "-o", Path("named.out"), "--title", "제목"}), 0) << err_.str();
    EXPECT_TRUE(isBook(Read(Path("named.out"))));
    ASSERT_EQ(Run({"--settings", settings, input}), 0);
    EXPECT_TRUE(isBook(out_.str()));

    // An output named ".txt", and then --format txt, each outweigh the settings file.
    ASSERT_EQ(Run({"--settings", settings, input, "-o", Path("text.txt")}), 0);
    EXPECT_FALSE(isBook(Read(Path("text.txt"))));
    ASSERT_EQ(Run({"--settings", settings, input, "--format", "txt"}), 0);
    EXPECT_FALSE(isBook(out_.str()));
    // A later file without the key keeps the earlier one's format; one with a word of no format too.
    const std::string rulesOnly = Write("Rules.ini", K("[논리값]⏎ChkDot=1⏎[문자열]⏎CmbResultFormat=pdf⏎"));
    // The second file's "pdf" is no format, so the first file's epub stays; alone, that file
    // leaves the default text, and --title becomes a usage error (2).
    ASSERT_EQ(Run({"--settings", settings, "--settings", rulesOnly, input}), 0);
    EXPECT_TRUE(isBook(out_.str()));
    ASSERT_EQ(Run({"--settings", rulesOnly, input, "--title", "제목"}), 2);
}

// Paths in name order: a folder's files together, numbers by value.
TEST_F(ConvertBookCli, JoinMakesOneBookInNameOrder) {
    Write("serial/소설 10화.txt", Book({kProse}));
    // Files are read in numeric order, 2 then 10 then 11; the first two hold no heading, so their
    // titles come from the number in the file name.
    Write("serial/소설 2화.txt", Book({kProse, kProse}));
    // One file with two headings gives two entries; "후기.txt" has no heading and no number, so its
    // whole stem becomes its title.
    Write("serial/소설 11화.txt", Book({"11화 - 재회", kProse, "12화", kProse}));
    const std::string extra = Write("후기.txt", Book({kProse}));
    // An output named "title(author).epub" gives both the title and the author of the joined book.
    ASSERT_EQ(Run({"--join", "-r", Path("serial"), extra, "-o", Path("소설(작가).epub")}), 0) << err_.str();
    const test::ReadBook book = test::ReadEpub(Read(Path("소설(작가).epub")));
    EXPECT_EQ(Titles(book), (std::vector<std::string>{"2화", "10화", "11화 - 재회", "12화", "후기"}));
    EXPECT_EQ(Metadata(book, "dc:title"), "소설");
    EXPECT_EQ(Metadata(book, "dc:creator"), "작가");

    // A folder given without -r fails with 1; --join with --out-dir is a usage error.
    EXPECT_EQ(Run({"--join", Path("serial"), "-o", Path("x.epub")}), 1);
    EXPECT_EQ(Run({"--join", extra, "--out-dir", Path("out")}), 2);
}

// A long serial splits into books beside the output, by episodes or at its parts, each named on
// standard error; the settings' choice applies where the command line says nothing, and a split
// book cannot go to standard output.
TEST_F(ConvertBookCli, VolumesAreBooksBesideTheOutput) {
    std::vector<std::string> lines;
    // Builds 1부, 1화…3화, then 2부, 4화…6화, with prose after each episode heading: six episodes in two
    // parts.
    for (int part = 1; part <= 2; ++part) {
        lines.push_back(std::to_string(part) + "부");
        for (int n = 1; n <= 3; ++n) lines.insert(lines.end(), {std::to_string((part - 1) * 3 + n) + "화", kProse});
    }
    const std::string input = Write("소설.txt", Book(lines));
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> files;
    } cases[] = {
        {{"--volume-size", "4"}, {"소설 1권 (1-4화).epub", "소설 2권 (5-6화).epub"}},
        {{"--volumes", "parts"}, {"소설 1권 (1-3화).epub", "소설 2권 (4-6화).epub"}},
        {{"--set", "CmbBookVolumes=parts"}, {"소설 1권 (1-3화).epub", "소설 2권 (4-6화).epub"}},
        {{"--set", "CmbBookVolumes=parts", "--volumes", "one"}, {"소설.epub"}},
        {{"--volume-size", "100"}, {"소설.epub"}},
    };
    for (const auto& c : cases) {
        // The case's index gives out0…out4, so the "parts" case lands in out1, which is read
        // below.
        const std::string folder = Path("out" + std::to_string(&c - cases));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {input, "-o", folder + "/소설.epub"});
        std::filesystem::create_directory(folder);
        ASSERT_EQ(Run(args), 0) << err_.str();
        std::vector<std::string> made;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) made.push_back(entry.path().filename());
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, c.files) << c.args.front();
        // When a run makes more than one book, standard error must name each written path; the
        // last one is checked.
        if (c.files.size() > 1)
            EXPECT_NE(err_.str().find(folder + "/" + c.files.back()), std::string::npos) << err_.str();
    }
    const test::ReadBook second = test::ReadEpub(Read(Path("out1/소설 2권 (4-6화).epub")));
    // The second volume opens with its part heading, and its title gains the volume number.
    EXPECT_EQ(Titles(second), (std::vector<std::string>{"2부", "4화", "5화", "6화"}));
    EXPECT_EQ(Metadata(second, "dc:title"), "소설 2권");

    // A split book cannot go to standard output: status 1, and the message points to -o.
    EXPECT_EQ(Run({"--volume-size", "2", "--format", "epub", input}), 1); // a book to standard output
    EXPECT_NE(err_.str().find("-o"), std::string::npos);
    // A size of zero, a non-number, a negative value or an empty string, an unknown split word,
    // and a split with text output are all usage errors (2).
    for (const char* size : {"0", "x", "-3", ""}) EXPECT_EQ(Run({"--volume-size", size, input, "-o", Path("x.epub")}), 2);
    EXPECT_EQ(Run({"--volumes", "chapters", input, "-o", Path("x.epub")}), 2);
    EXPECT_EQ(Run({"--volumes", "parts", input, "-o", Path("x.txt")}), 2);
}

// Files given in any order are joined in name order, numbered or not.
TEST_F(ConvertBookCli, JoinTakesFilesGivenInReverseInNameOrder) {
    const struct {
        const char* name;
        std::vector<std::string> files; // in name order
    } cases[] = {{"named", {"가을.txt", "겨울.txt", "봄.txt"}},
                 {"numbered", {"소설 2화.txt", "소설 10화.txt", "소설 11화.txt"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The one declaration also makes an empty titles vector alongside the starting arguments.
        std::vector<std::string> args = {"--join", "-o", Path(std::string(c.name) + ".epub")}, titles;
        for (const std::string& file : c.files) {
            // Inserting each file at index 1, just after "--join", puts later files first, so the
            // inputs arrive in reverse name order.
            args.insert(args.begin() + 1, Write(file, Book({"그는 " + file + "을 펼쳤다."})));
            // The expected title is the stem after the last space: "소설 2화.txt" gives "2화"; for
            // "가을.txt" rfind finds no space, npos + 1 wraps to 0, and the whole stem "가을" is kept.
            titles.push_back(file.substr(file.rfind(' ') + 1, file.size() - 4 - (file.rfind(' ') + 1)));
        }
        ASSERT_EQ(Run(args), 0) << err_.str();
        EXPECT_EQ(Titles(test::ReadEpub(Read(Path(std::string(c.name) + ".epub")))), titles);
    }
}

// A serial as a site serves it: the site's lines around every episode, an author's note, an
// episode saved twice and one missing. The book leaves the site out and sets the note apart,
// the report and the summary say what is missing and twice, and each can be turned off.
TEST_F(ConvertBookCli, ASerialBecomesOneCleanBook) {
    auto episode = [](int n, const std::string& story, const std::vector<std::string>& note) {
        // Every episode carries the site's header line, a second line that changes with n (so no
        // two episodes share it), its heading, the story, any note, and a closing line that every
        // episode shares.
        std::vector<std::string> lines = {"별빛노벨 | 별의 노래", "2021.03.0" + std::to_string(n) + " 조회 " + std::to_string(n * 37),
                                          std::to_string(n) + "화", story};
        lines.insert(lines.end(), note.begin(), note.end());
        lines.push_back("다음 화에 계속");
        return Book(lines);
    };
    Write("serial/별의 노래 3화.txt", episode(3, "셋째 날, " + kProse, {}));
    Write("serial/별의 노래 1화.txt", episode(1, "첫날, " + kProse, {"[작가의 말]", "읽어 주셔서 고맙습니다."}));
    // An exact copy of episode 1 under a second name; episode 2 is never written, and the files
    // are written out of order.
    Write("serial/별의 노래 1화 (1).txt", episode(1, "첫날, " + kProse, {"[작가의 말]", "읽어 주셔서 고맙습니다."}));
    Write("serial/별의 노래 4화.txt", episode(4, "넷째 날, " + kProse, {}));

    ASSERT_EQ(Run({"--join", "-r", Path("serial"), "-o", Path("별의 노래.epub"), "--report", Path("report.json")}), 0)
        << err_.str();
    // The summary on standard error names the missing episode and the episode that was given twice
    // and put in only once.
    EXPECT_NE(err_.str().find("2화 없음; 1화 두 번 — 한 번만 넣음"), std::string::npos) << err_.str();
    const test::ReadBook book = test::ReadEpub(Read(Path("별의 노래.epub")));
    EXPECT_EQ(Titles(book), (std::vector<std::string>{"1화", "3화", "4화"}));
    std::string pages;
    // Concatenates the pages in spine order, so the searches cover the whole reading text.
    for (const std::string& page : book.SpineFiles) pages += book.Files.at("OEBPS/" + page);
    EXPECT_EQ(pages.find("조회"), std::string::npos);
    EXPECT_EQ(pages.find("다음 화에 계속"), std::string::npos);
    EXPECT_NE(pages.find("<aside class=\"note\">\n<p>[작가의 말]</p>\n<p>읽어 주셔서 고맙습니다.</p>"),
              std::string::npos);
    const std::string report = Read(Path("report.json"));
    // The report lists episode 2 as missing and episode 1 as duplicated, counts one note, and
    // counts the shared closing line four times, once for each file including the copy.
    for (const std::string& field : {std::string("\"missing\": [2]"), std::string("\"duplicates\": [1]"),
                                     std::string("\"notes\": 1"), std::string("{\"text\": \"다음 화에 계속\", \"count\": 4}"),
                                     std::string("{\"number\": 3, \"title\": \"3화\", \"file\": \"별의 노래 3화.txt\"}")})
        EXPECT_NE(report.find(field), std::string::npos) << field << "\n" << report;

    // With site lines and notes turned off, the site's lines stay, and the note stays as plain
    // text with no aside around it.
    ASSERT_EQ(Run({"--join", "-r", Path("serial"), "-o", Path("as-served.epub"), "--set", "ChkBookSiteLines=0", "--set",
                   "ChkBookNotes=0"}),
              0)
        << err_.str();
    const test::ReadBook served = test::ReadEpub(Read(Path("as-served.epub")));
    std::string servedPages;
    for (const std::string& page : served.SpineFiles) servedPages += served.Files.at("OEBPS/" + page);
    EXPECT_NE(servedPages.find("다음 화에 계속"), std::string::npos);
    EXPECT_EQ(servedPages.find("<aside"), std::string::npos);
    EXPECT_NE(servedPages.find("읽어 주셔서 고맙습니다."), std::string::npos);

    // ChkBookNotesOut=1 drops the note entirely and keeps the story.
    ASSERT_EQ(Run({"--join", "-r", Path("serial"), "-o", Path("no-notes.epub"), "--set", "ChkBookNotesOut=1"}), 0)
        << err_.str();
    const test::ReadBook noNotes = test::ReadEpub(Read(Path("no-notes.epub")));
    std::string noNotesPages;
    for (const std::string& page : noNotes.SpineFiles) noNotesPages += noNotes.Files.at("OEBPS/" + page);
    EXPECT_EQ(noNotesPages.find("작가의 말"), std::string::npos);
    EXPECT_EQ(noNotesPages.find("읽어 주셔서 고맙습니다."), std::string::npos);
    EXPECT_NE(noNotesPages.find("첫날, "), std::string::npos);
    // --report with a single text conversion is a usage error.
    EXPECT_EQ(Run({Path("serial/별의 노래 3화.txt"), "-o", Path("x.txt"), "--report", Path("r.json")}), 2);
}

} // namespace
} // namespace tessaline
