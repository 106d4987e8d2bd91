// Quick Save, the batch, Save As and joining with "결과 형식" set to EPUB, or a book chosen by name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "documents/QueueCommands.h"
#include "support/EpubReader.h"
#include "support/FileSizeLimit.h"
#include "support/FolderTest.h"
#include "support/Korean.h"
#include "support/ScriptedShell.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using test::K;

const char* const kProse = "그는 문을 열고 나갔다. 바람이 차가웠다.";

// A text file's bytes (CP949): each line a paragraph, blank lines between.
std::string Serial(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += K(line) + "\r\n\r\n";
    return text;
}

std::vector<std::string> Titles(const std::string& bytes) {
    std::vector<std::string> titles;
    for (const auto& [depth, title, target] : test::ReadEpub(bytes).Nav) titles.push_back(title);
    return titles;
}

std::string BookTitle(const std::string& bytes) {
    const auto found = test::Matches(test::ReadEpub(bytes).Files.at("OEBPS/content.opf"), "<dc:title>([^<]*)</");
    return found.empty() ? "" : found[0][0];
}

bool IsBook(const std::string& bytes) { return bytes.starts_with("PK"); }

class BookSaving : public test::FolderTest {
protected:
    void SetUp() override {
        test::FolderTest::SetUp();
        setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        options_.CmbResultFormat = ResultFormat::Epub;
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

    test::ScriptedShell shell_;
    DocumentState doc_;
    FileQueue queue_;
    DocumentCommands documents_{doc_, shell_};
    QueueCommands queueCommands_{queue_, doc_, documents_, shell_};
    ReflowOptions rules_;
    ProgramOptions options_;
};

// With "권 나누기" set, Quick Save writes the volumes where the book would go, and the status
// line names the first and counts the rest.
TEST_F(BookSaving, QuickSaveSplitsALongSerialIntoVolumes) {
    options_.CmbBookVolumes = BookVolumes::Of50;
    std::vector<std::string> lines;
    for (int n = 1; n <= 120; ++n) lines.insert(lines.end(), {std::to_string(n) + "화", kProse});
    ASSERT_TRUE(documents_.LoadTxt(Write("소설.txt", Serial(lines))));
    documents_.QuickSave(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]소설 1권 (1-50화).epub", "[#]소설 2권 (51-100화).epub",
                                              "[#]소설 3권 (101-120화).epub"}));
    EXPECT_EQ(BookTitle(Read(Path("[#]소설 3권 (101-120화).epub"))), "소설 3권");
    EXPECT_EQ(shell_.LastStatus(), Path("[#]소설 1권 (1-50화).epub") + " 외 2권 저장 완료, 원본은 휴지통으로");
}

TEST_F(BookSaving, QuickSaveWritesTheBookWhereTheTextWouldGoThenDisposesOfTheOriginal) {
    struct Case {
        const char* original;
        const char* book;
    };
    for (const Case& c : {Case{"소설 - 작가.txt", "[#]소설 - 작가.epub"}, Case{"LOUD.TXT", "[#]LOUD.epub"},
                          Case{"plain", "[#]plain.epub"}, Case{"sub/a.b.txt", "sub/[#]a.b.epub"}}) {
        SCOPED_TRACE(c.original);
        fs::remove_all(folder_);
        ASSERT_TRUE(documents_.LoadTxt(Write(c.original, Serial({"1화", kProse, "2화", kProse}))));
        documents_.QuickSave(rules_, options_);

        EXPECT_EQ(Files(), std::set<std::string>{c.book});
        const std::string book = Read(Path(c.book));
        EXPECT_EQ(Titles(book), (std::vector<std::string>{"1화", "2화"}));
        EXPECT_EQ(shell_.LastStatus(), Path(c.book) + " 저장 완료, 원본은 휴지통으로");
    }
    EXPECT_EQ(BookTitle(Read(Path("sub/[#]a.b.epub"))), "a.b");
}

TEST_F(BookSaving, ABookThatCannotBeWrittenKeepsTheOriginalAndTheStatusLineSaysWhy) {
    const std::string text = Serial({"1화", kProse});
    {
        ASSERT_TRUE(documents_.LoadTxt(Write("a.txt", text)));
        options_.EdtFileHeader = "no-such-folder/";
        const std::string error = test::ErrorOf([&] { documents_.QuickSave(rules_, options_); });
        EXPECT_EQ(error, "Cannot create file \"" + Path("no-such-folder/a.epub") + "\". No such file or directory");
        EXPECT_EQ(shell_.LastStatus(), Path("no-such-folder/a.epub") + " 전자책 저장 실패 (" + error + ")");
        EXPECT_EQ(Files(), std::set<std::string>{"a.txt"});
    }
    {
        // Cut short part way, as on a full disk: the earlier book stays whole, no temporary is left.
        options_.EdtFileHeader = "[#]";
        Write("[#]a.epub", "earlier");
        test::FileSizeLimit limit(1024); // a book takes more: its parts alone
        EXPECT_NE(test::ErrorOf([&] { documents_.QuickSave(rules_, options_); }), "no error");
        EXPECT_EQ(Files(), (std::set<std::string>{"a.txt", "[#]a.epub"}));
        EXPECT_EQ(Read(Path("[#]a.epub")), "earlier");
        EXPECT_EQ(Read(Path("a.txt")), text);
    }
}

TEST_F(BookSaving, TheBatchMakesABookOfEveryQueuedFile) {
    queue_.Append({Write("a.txt", Serial({"1화", kProse})), Write("b.txt", Serial({"제1장 시작", kProse}))});
    queueCommands_.ProcessQueue(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]a.epub", "[#]b.epub"}));
    EXPECT_EQ(Titles(Read(Path("[#]b.epub"))), std::vector<std::string>{"제1장 시작"});
    EXPECT_EQ(shell_.LastStatus(), "2 개 파일 변환 저장 완료, 원본은 휴지통으로");
}

// The type offered follows "결과 형식"; a typed ".epub" or ".txt" decides over the type chosen.
TEST_F(BookSaving, SaveAsOffersBothTypesAndWritesTheOneChosen) {
    struct Case {
        ResultFormat format;
        const char* name;
        std::optional<std::size_t> type; // nothing: the type offered
        bool book;
    };
    const Case cases[] = {
        {ResultFormat::Txt, "t1", std::nullopt, false},
        {ResultFormat::Epub, "e1", std::nullopt, true},
        {ResultFormat::Txt, "t2", 1, true},
        {ResultFormat::Epub, "e2", 0, false},
        {ResultFormat::Txt, "t3.EPUB", 0, true},
        {ResultFormat::Epub, "e3.txt", 1, false},
    };
    ASSERT_TRUE(documents_.LoadTxt(Write("a.txt", Serial({"1화", kProse}))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.CmbResultFormat = c.format;
        shell_.SaveNames = {Path(c.name)};
        if (c.type) shell_.SaveTypes = {*c.type};
        documents_.SaveAs(rules_, options_);
        EXPECT_EQ(shell_.SaveFilters.back(), "텍스트 파일|*.txt;전자책 파일|*.epub");
        EXPECT_EQ(shell_.SaveOffered.back(), c.format == ResultFormat::Epub ? 1u : 0u);
        EXPECT_EQ(shell_.SaveProposals.back(), Path(c.format == ResultFormat::Epub ? "[#]a.epub" : "[#]a.txt"));
        EXPECT_EQ(IsBook(Read(Path(c.name))), c.book);
    }
    EXPECT_EQ(Titles(Read(Path("e1"))), std::vector<std::string>{"1화"});
    EXPECT_EQ(BookTitle(Read(Path("e1"))), "a"); // after the opened file, not the name saved under
}

// Each file a chapter where it holds no titles of its own, titled by its name's episode.
TEST_F(BookSaving, JoiningMakesOneBookOfTheSelectedFiles) {
    queue_.Append({Write("소설 1화.txt", Serial({kProse})), Write("소설 2화.txt", Serial({kProse, kProse})),
                   Write("소설 3화.txt", Serial({"3화 - 재회", kProse, "4화", kProse}))});
    for (std::size_t row : {0, 1, 2}) queue_.SetSelected(row, true);
    shell_.Texts = {std::string("[합침]소설 1화.epub")};
    queueCommands_.JoinSelected(rules_, options_);

    EXPECT_EQ(shell_.Prompts.back().substr(shell_.Prompts.back().rfind('|') + 1), "[합침]소설 1화.epub");
    const std::string book = Read(Path("[합침]소설 1화.epub"));
    EXPECT_EQ(Titles(book), (std::vector<std::string>{"1화", "2화", "3화 - 재회", "4화"}));
    EXPECT_EQ(BookTitle(book), "소설");
    EXPECT_EQ(shell_.Information, std::vector<std::string>{"파일 이어붙이기 완료!"});
    // The document is the joined text, converted, as after a join to text.
    EXPECT_TRUE(doc_.ResultValid);
    EXPECT_EQ(doc_.CurrentFile, Path("소설 1화.txt"));
    EXPECT_EQ(Files().size(), 4u); // nothing joined was touched

    // With TXT the proposal is text, and a typed ".epub" still makes a book.
    options_.CmbResultFormat = ResultFormat::Txt;
    shell_.Texts = {std::string("joined.epub")};
    queueCommands_.JoinSelected(rules_, options_);
    EXPECT_EQ(shell_.Prompts.back().substr(shell_.Prompts.back().rfind('|') + 1), "[합침]소설 1화.txt");
    EXPECT_EQ(Titles(Read(Path("joined.epub"))), Titles(book));
}

} // namespace
} // namespace tessaline
