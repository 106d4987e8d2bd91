// Files of every encoding through opening, Quick Save, the batch and joining: what is found,
// what is shown, what is saved, and whether the original may go.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "documents/DocumentCommands.h"
#include "documents/QueueCommands.h"
#include "textfile/DocumentFile.h"
#include "support/FolderTest.h"
#include "support/Korean.h"
#include "support/ScriptedShell.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using test::Breaks;
using test::K;
using test::Utf16File;

// Named flags for the disposed column of the table: true means the original file no longer exists
// after Quick Save, false means it stays untouched.
constexpr bool kDisposed = true, kKept = false;

struct FileCase {
    const char* name;
    std::string bytes;
    std::string opened; // what the status line adds after " 열기 완료."
    std::string shown; // the source preview's text (UTF-8, ⏎ for CR LF)
    std::string saved; // the bytes Quick Save writes
    // Checked against whether a.txt is gone after Quick Save; when false, the original bytes and
    // the kept reason are also checked.
    bool disposed;
    std::string kept; // the reason on the status line when the original stays
    EncodingChoices encodings{};
};

// Lets GoogleTest print a failing parameter by its case name instead of dumping its raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// The literal is split because a hex escape runs on through hex digits, so "\x7FELF" would swallow
// the E. The s suffix keeps the embedded zero bytes in the std::string. Of its 14 bytes, the first
// zero is at index 7, so 7 bytes are shown and the 6 bytes after that zero are reported unread.
const std::string kElf = "\x7F"
                         "ELF\x02\x01\x01\0\0\0\x02\0>\0"s;

// Every preview ends with ⏎, even when the input has no final break, as in the UTF-16 rows. ASCII
// "ab\n" comes back as "ab\r\n", while UTF-8 input keeps its own breaks and byte order mark. A
// character the save cannot hold becomes ? and keeps the original, as the Thai row and the last
// row show. Rows with encodings set pass one choice for opening or a second for saving.
const FileCase kFiles[] = {
    {"UTF-8 with LF", "가\n😀 ｢a｣\n", " (UTF-8)", "가⏎😀 ｢a｣⏎", "가\n😀 ｢a｣\n", kDisposed, ""},
    {"UTF-8 with CR LF", "가\r\n😀\r\n", " (UTF-8)", "가⏎😀⏎", "가\r\n😀\r\n", kDisposed, ""},
    {"UTF-8 with a mark and LF", "\xEF\xBB\xBF가\n", " (UTF-8)", "가⏎", "\xEF\xBB\xBF가\n", kDisposed, ""},
    {"UTF-8 with a mark and CR LF", "\xEF\xBB\xBF가\r\n", " (UTF-8)", "가⏎", "\xEF\xBB\xBF가\r\n", kDisposed, ""},
    {"UTF-16LE", Utf16File(u"가\n나"), " (UTF-16LE)", "가⏎나⏎", K("가⏎나⏎"), kDisposed, ""},
    {"UTF-16LE with Thai", Utf16File(u"가\r\n\u0E01"), " (UTF-16LE)", "가⏎\u0E01⏎", K("가⏎?⏎"), kKept,
     "?로 저장된 문자 1개"},
    {"UTF-16BE", Utf16File(u"가\n나", true), " (UTF-16BE)", "가⏎나⏎", K("가⏎나⏎"), kDisposed, ""},
    {"CP949", K("가나⏎다⏎"), "", "가나⏎다⏎", K("가나⏎다⏎"), kDisposed, ""},
    {"ASCII", "ab\n", "", "ab⏎", "ab\r\n", kDisposed, ""},
    {"binary with zero bytes", kElf, " 원본 보존: 0 바이트 뒤의 6바이트를 읽지 못함",
     "\x7F"
     "ELF\x02\x01\x01⏎",
     "\x7F"
     "ELF\x02\x01\x01\r\n",
     kKept, "0 바이트 뒤의 6바이트를 읽지 못함"},
    {"invalid CP949", "\xB0 b\r\n", " 원본 보존: CP949에 맞지 않는 부분 1곳", "\uFFFD b⏎", "\xB0 b\r\n", kKept,
     "CP949에 맞지 않는 부분 1곳"},
    {"UTF-8 forced onto CP949 bytes",
     K("가⏎"),
     " (UTF-8) 원본 보존: UTF-8에 맞지 않는 부분 2곳",
     "\uFFFD\uFFFD⏎",
     "\uFFFD\uFFFD\r\n",
     kKept,
     "UTF-8에 맞지 않는 부분 2곳",
     {EncodingChoice::Utf8}},
    {"CP949 saved as UTF-8",
     K("가나⏎"),
     "",
     "가나⏎",
     "가나\r\n",
     kDisposed,
     "",
     {EncodingChoice::Auto, EncodingChoice::Utf8}},
    {"UTF-8 saved as CP949",
     "가😀\n",
     " (UTF-8)",
     "가😀⏎",
     K("가?⏎"),
     kKept,
     "?로 저장된 문자 1개",
     {EncodingChoice::Auto, EncodingChoice::Cp949}},
};

// Members are built in declaration order, so doc_ and shell_ must stay above commands_, which
// takes references to both.
class EncodingsTest : public test::FolderTest, public testing::WithParamInterface<FileCase> {
protected:
    test::ScriptedShell shell_;
    DocumentState doc_;
    DocumentCommands commands_{doc_, shell_};
    ReflowOptions rules_;
    ProgramOptions options_; // "저장후 원본 삭제" on, no backup
};

TEST_P(EncodingsTest, OpenShowQuickSave) {
    const FileCase& c = GetParam();
    // Encodings are chosen before loading, so a forced choice governs how the bytes are read.
    commands_.UseEncodings(c.encodings);
    ASSERT_TRUE(commands_.LoadTxt(Write("a.txt", c.bytes)));
    EXPECT_EQ(shell_.LastStatus(), "a.txt 열기 완료." + c.opened);
    EXPECT_EQ(DocumentTextToUtf8(doc_.SourceText, doc_.Characters), Breaks(c.shown));

    commands_.QuickSave(rules_, options_);
    // Quick Save writes next to the original under the "[#]" prefix.
    EXPECT_EQ(Read(Path("[#]a.txt")), c.saved);
    EXPECT_EQ(!fs::exists(Path("a.txt")), c.disposed);
    // A kept original must be byte for byte what was written, and the status must still report the
    // save and end with the reason.
    if (!c.disposed) {
        EXPECT_EQ(Read(Path("a.txt")), c.bytes);
        EXPECT_NE(shell_.LastStatus().find("저장 완료"), std::string::npos);
        EXPECT_TRUE(shell_.LastStatus().ends_with(", 원본 보존: " + c.kept)) << shell_.LastStatus();
    }
}

// Test names may hold only letters, digits and underscores, so each other byte becomes '_', e.g.
// "UTF-8 with LF" → "UTF_8_with_LF". The cast avoids passing negative char values from UTF-8 bytes
// to std::isalnum.
INSTANTIATE_TEST_SUITE_P(Files, EncodingsTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// queueCommands_ is declared after documents_ because it is built with a reference to it.
class Encodings : public test::FolderTest {
protected:
    test::ScriptedShell shell_;
    DocumentState doc_;
    FileQueue queue_;
    DocumentCommands documents_{doc_, shell_};
    QueueCommands queueCommands_{queue_, doc_, documents_, shell_};
    ReflowOptions rules_;
    ProgramOptions options_;
};

// The save encoding is switched after loading, so the file is read as UTF-8 and written as CP949;
// 😀 and é have no CP949 form, giving the two ? counted in the status.
TEST_F(Encodings, SavingReportsTheCharactersWrittenAsQuestionMarks) {
    ASSERT_TRUE(documents_.LoadTxt(Write("a.txt", "가😀é\n")));
    documents_.UseEncodings({EncodingChoice::Auto, EncodingChoice::Cp949});
    shell_.SaveNames = {Path("out.txt")};
    documents_.SaveAs(rules_, options_);
    EXPECT_EQ(Read(Path("out.txt")), K("가??⏎"));
    EXPECT_EQ(shell_.LastStatus(), Path("out.txt") + " 저장 완료 (CP949에 없는 문자 2개를 ?로 바꿈)");
    EXPECT_TRUE(fs::exists(Path("a.txt"))) << "Save As never disposes";
}

// Of three files, only the binary one fails to come through whole, so it alone survives beside its
// converted copy, and the status counts one kept original.
TEST_F(Encodings, TheBatchKeepsOnlyTheOriginalsThatDidNotComeThroughWhole) {
    queue_.Append({Write("good.txt", "가\n"), Write("binary.txt", kElf), Write("cp949.txt", K("가⏎"))});
    queueCommands_.ProcessQueue(rules_, options_);
    EXPECT_EQ(Files(), (std::set<std::string>{"[#]good.txt", "[#]binary.txt", "binary.txt", "[#]cp949.txt"}));
    EXPECT_EQ(Read(Path("[#]good.txt")), "가\n");
    EXPECT_EQ(shell_.LastStatus(), "3 개 파일 변환 저장 완료, 원본은 휴지통으로 (원본 보존: 1개)");
}

// The first file is UTF-8, so the joined output is UTF-8 and the CP949 middle file is converted
// without loss. The four files are the three inputs plus joined.txt.
TEST_F(Encodings, JoiningFollowsTheFirstFileAndKeepsEveryCharacter) {
    queue_.Append({Write("a.txt", "첫째 😀\n"), Write("b.txt", K("둘째⏎")), Write("c.txt", "셋째 ｢é｣\n")});
    for (std::size_t i = 0; i < 3; ++i) queue_.SetSelected(i, true);
    shell_.Texts = {"joined.txt"};
    queueCommands_.JoinSelected(rules_, options_);
    EXPECT_EQ(Read(Path("joined.txt")), "첫째 😀\n둘째\n셋째 ｢é｣\n");
    EXPECT_EQ(Files().size(), 4u) << "joining disposes of nothing";
}

TEST_F(Encodings, AppendingToNothingSavesAsTheFirstAppendedFile) {
    // The working directory is moved to the test folder for the loads and Save As, then put back
    // before the checks.
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    ASSERT_TRUE(documents_.LoadAndAddTxt(Write("b.txt", "ab 😀\n")));
    ASSERT_TRUE(documents_.LoadAndAddTxt(Write("c.txt", K("가⏎"))));
    shell_.SaveNames = {Path("out.txt")};
    documents_.SaveAs(rules_, options_);
    fs::current_path(previous);
    EXPECT_EQ(Read(Path("out.txt")), " ab 😀\n가\n"); // the leading break joined, as ever
}

} // namespace
} // namespace tessaline
