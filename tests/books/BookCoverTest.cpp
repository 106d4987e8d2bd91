#include "books/BookCover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaline::books {
namespace {

// The lines of text a drawn cover shows, in order.
std::vector<std::string> Lines(const std::string& svg) {
    std::vector<std::string> lines;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const std::size_t begin = svg.find('>', at) + 1;
        lines.push_back(svg.substr(begin, svg.find("</text>", begin) - begin));
    }
    return lines;
}

// A title is wrapped at spaces into at most four lines, the last cut with "…"; the author's line
// comes last, and there is none without an author.
TEST(BookCover, ADrawnCoverWrapsTheTitleAndShowsTheAuthor) {
    const struct {
        const char* title;
        const char* author;
        std::vector<std::string> lines;
    } cases[] = {
        {"달빛", "홍길동", {"달빛", "홍길동"}},
        {"달빛 아래의 검", "", {"달빛 아래의 검"}},
        {"달빛 아래 피어난 검의 노래", "", {"달빛 아래 피어난", "검의 노래"}},
        {"가나다라마바사아자차카타파하", "", {"가나다라마바사아자", "차카타파하"}},
        {"하나 둘 셋 넷 다섯 여섯 일곱 여덟 아홉 열 열하나 열둘 열셋 열넷 열다섯 열여섯",
         "",
         {"하나 둘 셋 넷", "다섯 여섯 일곱", "여덟 아홉 열", "열하나 열둘 열셋…"}},
        {"<제목> & 끝", "작가 & 친구", {"&lt;제목&gt; &amp; 끝", "작가 &amp; 친구"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(DrawnCover(c.title, c.author)), c.lines) << c.title;
}

TEST(BookCover, TheImagesNameAndTypeFollowItsBytes) {
    const struct {
        const char* bytes;
        std::optional<std::string> type;
        const char* name;
    } cases[] = {
        {"\xFF\xD8\xFF\xE0....", "image/jpeg", "cover.jpg"},
        {"\x89PNG\r\n\x1A\n....", "image/png", "cover.png"},
        {"GIF89a...", "image/gif", "cover.gif"},
        {"GIF87a...", "image/gif", "cover.gif"},
        {"<svg", std::nullopt, "cover.svg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageMediaType(c.bytes), c.type) << c.name;
        std::optional<CoverImage> cover;
        if (c.type) cover = CoverImage{c.bytes, *c.type};
        EXPECT_EQ(CoverImageName(cover), c.name);
    }
    EXPECT_NE(CoverXhtml("책 & 제목", "cover.png").find("<img src=\"cover.png\" alt=\"책 &amp; 제목\"/>"),
              std::string::npos);
}

} // namespace
} // namespace tessaline::books
