// What the page tells of a converted file and gives back, against the converter's results.

#include "web/PageConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ConvertFile.h"
#include "options/OptionValues.h"
#include "support/FolderTest.h"
#include "support/Korean.h"
#include "textfile/ReadingNotes.h"

namespace tessaline::web {
namespace {

PageResult Convert(const std::string& bytes, ResultFormat format = ResultFormat::Txt) {
    ProgramOptions program;
    program.CmbResultFormat = format;
    return ConvertForPage(bytes, OptionValues(ReflowOptions(), program), {"소설.txt", 1700000000}, {}, {});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return lines;
}

struct ListedChapter {
    std::string Title;
    std::size_t Line;
};

// The chapters of the page's JSON, in order (titles without escapes suffice here).
std::vector<ListedChapter> Chapters(const std::string& info) {
    std::vector<ListedChapter> chapters;
    for (std::size_t at = info.find("{\"title\":\""); at != std::string::npos;
         at = info.find("{\"title\":\"", at + 1)) {
        const std::size_t begin = at + 10, end = info.find('"', begin);
        const std::size_t line = info.find("\"line\":", end) + 7;
        chapters.push_back({info.substr(begin, end - begin), std::stoul(info.substr(line))});
    }
    return chapters;
}

// Each entry of the page's 목차 leads to the line its title stands on in the result, the first
// and every one after it.
TEST(PageConversion, EachChapterLeadsToTheLineOfItsTitle) {
    const std::string file =
        "이 글은 허구입니다.\n\n1화\n\n그는 문을 열었다.\n\n바람이 불었다.\n\n2화\n\n비가 왔다.\n\n"
        "3화 - 끝\n\n그리고 아무도 없었다.\n";
    const PageResult result = Convert(file);
    const std::vector<std::string> lines = Lines(result.Bytes);
    const std::vector<ListedChapter> chapters = Chapters(result.Info);
    ASSERT_EQ(chapters.size(), 3u) << result.Info;
    for (const ListedChapter& chapter : chapters) {
        ASSERT_LT(chapter.Line, lines.size()) << chapter.Title;
        EXPECT_EQ(lines[chapter.Line], chapter.Title);
    }
}

class PageAgainstConverter : public test::FolderTest {};

// A file with characters CP949 lacks, saved as CP949: the page writes them as "?" exactly as the
// converter does, and warns of them, never private codes in a file that other programs read.
TEST_F(PageAgainstConverter, CharactersCp949LacksAreWrittenAsTheConverterWritesThemAndWarnedOf) {
    const std::string file = test::Utf16File(u"1화\r\n태국어 กขค 그리고 😀.\r\n");
    const PageResult page = Convert(file);

    std::ostringstream notes, unused;
    std::istringstream none;
    cli::ConvertFile(
        Write("in.txt", file), Path("out.txt"), files::Durability::BySystem, ReflowOptions(), {}, EncodingChoice::Auto,
        {}, [&](const std::string& note) { notes << note << '\n'; }, none, unused);
    EXPECT_EQ(page.Bytes, Read(Path("out.txt")));
    EXPECT_NE(page.Bytes.find(test::K("태국어 ??? 그리고 ?.")), std::string::npos) << page.Bytes;
    EXPECT_NE(page.Info.find("\"warning\":\"?로 저장된 문자 4개\""), std::string::npos) << page.Info;
    EXPECT_FALSE(notes.str().empty());
}

// A file handed over in pieces as a browser streams it reads as the whole of it reads: every
// kind of line break and encoding, a CR LF cut between pieces, a zero byte in a later piece.
TEST(PageConversion, AFileReadInPiecesReadsAsTheWholeOfIt) {
    const std::string line = "\xB0\xA1\xB3\xAA \xC1\xF6\xB0\xED \xC0\xD6\xB4\xD9."; // 가나 지고 있다.
    const std::string utf8Line = "가나 지고 있다 😀.";
    auto repeated = [](const std::string& piece, std::size_t bytes) {
        std::string text;
        while (text.size() < bytes) text += piece;
        return text;
    };
    auto utf16le = [](const std::string& ascii) {
        std::string text = "\xFF\xFE";
        for (const char c : ascii) text += {c, '\0'};
        return text;
    };
    const struct {
        const char* what;
        std::string bytes;
        EncodingChoice choice;
    } cases[] = {
        {"CP949, CR LF", repeated(line + "\r\n", 200000), EncodingChoice::Auto},
        {"CP949, LF", repeated(line + "\n", 200000), EncodingChoice::Auto},
        {"CP949, lone CR", repeated(line + "\r", 200000), EncodingChoice::Auto},
        {"mixed breaks", repeated(line + "\r\n" + line + "\n\r", 200000), EncodingChoice::Auto},
        {"UTF-8", repeated(utf8Line + "\n", 200000), EncodingChoice::Auto},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + repeated(utf8Line + "\r\n", 200000), EncodingChoice::Auto},
        {"UTF-8 read as CP949", repeated(utf8Line + "\n", 200000), EncodingChoice::Cp949},
        {"UTF-16LE", utf16le(repeated("line\r\n", 150000)), EncodingChoice::Auto},
        {"a zero byte", repeated(line + "\r\n", 100000) + std::string("\0after", 6) + repeated("x\n", 90000),
         EncodingChoice::Auto},
        {"two bytes", "\xB0\xA1", EncodingChoice::Auto},
        {"nothing", "", EncodingChoice::Auto},
    };
    for (const auto& c : cases) {
        PrivateCharacters wholeCharacters;
        const DocumentRead whole = DecodeDocumentText(c.bytes, c.choice, wholeCharacters);
        for (const std::size_t later : {1, 4095, 65536}) {
            SCOPED_TRACE(std::string(c.what) + ", later pieces of " + std::to_string(later));
            PrivateCharacters characters;
            DocumentReading reading(c.bytes.size(), c.choice, characters);
            const std::size_t first = std::min<std::size_t>(c.bytes.size(), 65536 + 1); // a CR LF cut after it
            if (first) reading.Add(std::string_view(c.bytes).substr(0, first));
            for (std::size_t at = first; at < c.bytes.size(); at += later)
                reading.Add(std::string_view(c.bytes).substr(at, later));
            const DocumentRead read = reading.Finish();
            EXPECT_EQ(read.Text, whole.Text);
            EXPECT_EQ(read.Facts.Encoding, whole.Facts.Encoding);
            EXPECT_EQ(read.Facts.LfBreaks, whole.Facts.LfBreaks);
            EXPECT_EQ(read.Facts.BytesAfterZero, whole.Facts.BytesAfterZero);
            EXPECT_EQ(KeepOriginalReason(read.Facts, 0), KeepOriginalReason(whole.Facts, 0));
            EXPECT_EQ(DocumentTextToUtf8(read.Text, characters), DocumentTextToUtf8(whole.Text, wholeCharacters));
        }
    }
}

} // namespace
} // namespace tessaline::web
