#include "books/BookCover.h"
#include "books/PngImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tessaline::books {
namespace {

// A PNG read back: its size and its pixels' colours, checking every chunk's CRC on the way.
struct Picture {
    std::uint32_t Width = 0, Height = 0;
    std::vector<std::array<std::uint8_t, 3>> Pixels;
    std::size_t Colours(int left, int top, int width, int height) const {
        std::set<std::array<std::uint8_t, 3>> seen;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) seen.insert(Pixels[static_cast<std::size_t>(y) * Width + x]);
        return seen.size();
    }
};

std::uint32_t Big32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

Picture ReadPalettePng(const std::string& png) {
    Picture picture;
    std::string palette, stream;
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1A\n"));
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = Big32(png, at);
        const std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
        const std::string_view checked = std::string_view(png).substr(at + 4, 4 + length);
        EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(checked.data()), static_cast<uInt>(checked.size())),
                  Big32(png, at + 8 + length))
            << type;
        if (type == "IHDR") {
            picture.Width = Big32(data, 0);
            picture.Height = Big32(data, 4);
            EXPECT_EQ(data.substr(8), std::string("\x08\x03\x00\x00\x00", 5));
        }
        if (type == "PLTE") palette = data;
        if (type == "IDAT") stream += data;
        at += 12 + length;
    }
    const std::size_t row = picture.Width + 1;
    std::string rows(row * picture.Height, '\0');
    uLongf size = static_cast<uLongf>(rows.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(size, rows.size());
    std::vector<std::uint8_t> above(picture.Width, 0), line(picture.Width);
    for (std::size_t y = 0; y < picture.Height; ++y) {
        const char filter = rows[y * row];
        EXPECT_TRUE(filter == '\0' || filter == '\x02') << "row " << y; // as it is, or from the one above
        for (std::size_t x = 0; x < picture.Width; ++x) {
            line[x] = static_cast<std::uint8_t>(rows[y * row + 1 + x] + (filter ? above[x] : 0));
            const std::size_t index = line[x] * 3u;
            EXPECT_LT(index + 2, palette.size());
            picture.Pixels.push_back({static_cast<std::uint8_t>(palette[index]),
                                      static_cast<std::uint8_t>(palette[index + 1]),
                                      static_cast<std::uint8_t>(palette[index + 2])});
        }
        above = line;
    }
    return picture;
}

// A title is wrapped at spaces into at most four lines, the last cut with "…"; the author's line
// comes last, and there is none without an author.
TEST(BookCover, ADrawnCoverWrapsTheTitleAndShowsTheAuthor) {
    const struct {
        const char* title;
        const char* author;
        std::vector<std::string> lines;
        std::optional<std::string> authorLine;
    } cases[] = {
        {"달빛", "홍길동", {"달빛"}, "홍길동"},
        {"달빛 아래의 검", "", {"달빛 아래의 검"}, std::nullopt},
        {"달빛 아래 피어난 검의 노래", "", {"달빛 아래 피어난", "검의 노래"}, std::nullopt},
        {"가나다라마바사아자차카타파하", "", {"가나다라마바사아자", "차카타파하"}, std::nullopt},
        {"하나 둘 셋 넷 다섯 여섯 일곱 여덟 아홉 열 열하나 열둘 열셋 열넷 열다섯 열여섯",
         "",
         {"하나 둘 셋 넷", "다섯 여섯 일곱", "여덟 아홉 열", "열하나 열둘 열셋…"},
         std::nullopt},
        {"<제목> & 끝", "작가 & 친구", {"<제목> & 끝"}, "작가 & 친구"},
    };
    for (const auto& c : cases) {
        const CoverLines lines = CoverLinesOf(c.title, c.author);
        EXPECT_EQ(lines.Title, c.lines) << c.title;
        EXPECT_EQ(lines.Author, c.authorLine) << c.title;
    }
}

// The drawn cover is a picture every reader and converter keeps: a PNG whose text is drawn in,
// the same bytes for the same title, other bytes for another. Characters the typeface lacks
// (an emoji) take no room and break nothing.
TEST(BookCover, ADrawnCoverIsAPngWithItsTextDrawnIn) {
    const CoverImage cover = DrawnCover("달빛 아래의 검", "홍길동");
    EXPECT_EQ(cover.MediaType, "image/png");
    EXPECT_EQ(ImageMediaType(cover.Bytes), "image/png");
    const Picture picture = ReadPalettePng(cover.Bytes);
    ASSERT_EQ(picture.Width, 1200u);
    ASSERT_EQ(picture.Height, 1600u);
    EXPECT_EQ(picture.Colours(0, 0, 1200, 60), 1u); // paper
    EXPECT_EQ(picture.Colours(100, 400, 1000, 200), 1u); // the panel above the title
    EXPECT_GT(picture.Colours(100, 680, 1000, 100), 20u); // the title, smoothed
    EXPECT_GT(picture.Colours(100, 1220, 1000, 80), 20u); // the author
    EXPECT_LT(cover.Bytes.size(), 100u * 1024);

    EXPECT_EQ(DrawnCover("달빛 아래의 검", "홍길동").Bytes, cover.Bytes);
    EXPECT_NE(DrawnCover("달빛 아래의 칼", "홍길동").Bytes, cover.Bytes);
    const Picture noAuthor = ReadPalettePng(DrawnCover("달빛 아래의 검", "").Bytes);
    EXPECT_EQ(noAuthor.Colours(100, 1220, 1000, 80), 1u);
    const Picture emoji = ReadPalettePng(DrawnCover("\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80").Bytes);
    EXPECT_EQ(emoji.Colours(100, 400, 1000, 700), 1u);
}

// Any picture comes back pixel for pixel, one that deflates to almost nothing as well as noise,
// which takes more room deflated than a drawn cover is given at first.
TEST(PngImage, APictureReadsBackPixelForPixel) {
    std::vector<Rgb> palette;
    for (int i = 0; i < 256; ++i) palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
    std::uint32_t seed = 12345;
    for (const bool noise : {false, true}) {
        const int width = 701, height = 503;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            seed = seed * 1103515245 + 12345;
            pixels[i] = static_cast<std::uint8_t>(noise ? seed >> 24 : i / width % 3);
        }
        const Picture picture = ReadPalettePng(PalettePng(width, height, palette, pixels));
        ASSERT_EQ(picture.Pixels.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(picture.Pixels[i][0], pixels[i]) << "pixel " << i << (noise ? " of noise" : "");
    }
}

// A title too wide for the panel is set smaller, never cut at the panel's edge.
TEST(BookCover, AWideTitleIsSetSmallerToFitThePanel) {
    const Picture picture = ReadPalettePng(DrawnCover("WWWWWWWWW", "").Bytes);
    EXPECT_EQ(picture.Colours(80, 400, 40, 700), 1u); // the panel's margin left of the rules' ends
    EXPECT_EQ(picture.Colours(1080, 400, 40, 700), 1u);
    EXPECT_GT(picture.Colours(120, 680, 960, 100), 20u);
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageMediaType(c.bytes), c.type) << c.name;
        EXPECT_EQ(CoverImageName(CoverImage{c.bytes, *c.type}), c.name);
    }
    EXPECT_EQ(ImageMediaType("<svg"), std::nullopt);
    EXPECT_NE(CoverXhtml("책 & 제목", "cover.png").find("<img src=\"cover.png\" alt=\"책 &amp; 제목\"/>"),
              std::string::npos);
}

} // namespace
} // namespace tessaline::books
