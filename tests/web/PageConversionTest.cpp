// What the page tells of a converted file and gives back, against the converter's results.

#include "web/PageConversion.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/ConvertFile.h"
#include "options/OptionValues.h"
#include "support/FolderTest.h"
#include "support/Korean.h"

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

} // namespace
} // namespace tessaline::web
