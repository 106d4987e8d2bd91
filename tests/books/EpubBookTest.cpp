#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "books/BookName.h"
#include "books/EpubBook.h"
#include "books/LibzipArchive.h"
#include "books/MakeBook.h"
#include "books/XmlWriter.h"
#include "support/EpubReader.h"
#include "support/Korean.h"
#include "support/LargeText.h"
#include "textfile/Cp949.h"
#include "textfile/DocumentFile.h"

namespace tessaline::books {
namespace {

using test::K;

constexpr std::int64_t kTime = 1700000000; // 2023-11-14T22:13:20Z

std::string Paragraphs(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += K(line) + "\r\n\r\n";
    return text;
}

std::string Epub(const std::string& text, const PrivateCharacters& characters = {}, BookInfo info = {}) {
    if (info.Title.empty()) info.Title = "책";
    info.Time = kTime;
    std::vector<Chapter> chapters;
    AddChapters(chapters, text, characters);
    LibzipArchive archive(6);
    return WriteEpub(chapters, info, archive);
}

const std::string kProse = "그는 문을 열고 나갔다.";

TEST(EpubBook, ContainerHoldsWhatItsPackageAndTablesOfContentsName) {
    const std::string text = Paragraphs({"프롤로그", kProse, "제1부 시작", "1화", kProse, "* * *", kProse, "2화", kProse,
                                         "제2부", "3화", kProse, "에필로그", kProse});
    const test::ReadBook book = test::ReadEpub(Epub(text));

    ASSERT_FALSE(book.Entries.empty());
    EXPECT_EQ(book.Entries[0].Name, "mimetype");
    EXPECT_TRUE(book.Entries[0].Stored);
    EXPECT_EQ(book.Entries[0].Bytes, "application/epub+zip");
    EXPECT_EQ(book.Entries[1].Name, "META-INF/container.xml");

    // Manifest and archive hold the same files.
    const std::string& opf = book.Files.at("OEBPS/content.opf");
    std::set<std::string> manifest, archived;
    for (auto& m : test::Matches(opf, R"re(<item id="[^"]+" href="([^"]+)")re")) manifest.insert("OEBPS/" + m[0]);
    for (const auto& e : book.Entries)
        if (e.Name.starts_with("OEBPS/") && e.Name != "OEBPS/content.opf") archived.insert(e.Name);
    EXPECT_EQ(manifest, archived);

    // A named title sits with the episodes, under the part before it.
    // Nav and NCX list the same entries, nested alike, each leading to a spine file whose first
    // heading is the entry's title.
    using Entry = std::tuple<int, std::string, std::string>;
    const std::vector<Entry> want = {
        {1, "프롤로그", ""}, {1, "제1부 시작", ""}, {2, "1화", ""}, {2, "2화", ""},
        {1, "제2부", ""},    {2, "3화", ""},        {2, "에필로그", ""},
    };
    ASSERT_EQ(book.Nav.size(), want.size());
    EXPECT_EQ(book.Nav, book.Ncx);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& [depth, title, target] = book.Nav[i];
        EXPECT_EQ(depth, std::get<0>(want[i])) << title;
        EXPECT_EQ(title, std::get<1>(want[i]));
        ASSERT_TRUE(book.Files.contains("OEBPS/" + target)) << target;
        EXPECT_NE(std::find(book.SpineFiles.begin(), book.SpineFiles.end(), target), book.SpineFiles.end());
        const auto heading = test::Matches(book.Files.at("OEBPS/" + target), "<h([1-6])>([^<]*)</h");
        ASSERT_FALSE(heading.empty()) << target;
        EXPECT_EQ(heading[0][1], title);
    }

    // Paragraphs are <p>, the scene break a drawn separator.
    const std::string& first = book.Files.at("OEBPS/" + std::get<2>(book.Nav[2]));
    EXPECT_EQ(test::Matches(first, "<p>([^<]*)</p>").size(), 2u);
    EXPECT_NE(first.find("<hr class=\"scene\"/>"), std::string::npos);
    EXPECT_NE(opf.find("<meta property=\"dcterms:modified\">2023-11-14T22:13:20Z</meta>"), std::string::npos);
    EXPECT_NE(opf.find("<dc:language>ko</dc:language>"), std::string::npos);
}

TEST(EpubBook, SameInputGivesTheSameBytes) {
    const std::string text = Paragraphs({"1화", kProse, "2화", kProse});
    EXPECT_EQ(Epub(text), Epub(text));
    BookInfo other;
    other.Title = "다른 책";
    EXPECT_NE(test::ReadEpub(Epub(text)).Files.at("OEBPS/content.opf"),
              test::ReadEpub(Epub(text, {}, other)).Files.at("OEBPS/content.opf"));
}

// Two editions of one book (the same title and chapter titles, other words) are two books to a
// reader's library, which tells books apart by their identifier.
TEST(EpubBook, TheIdentifierDependsOnTheWholeText) {
    const auto identifier = [](const std::string& text) {
        const std::string opf = test::ReadEpub(Epub(text)).Files.at("OEBPS/content.opf");
        const auto found = test::Matches(opf, "<dc:identifier id=\"book-id\">([^<]*)</dc:identifier>");
        return found.empty() ? std::string() : found[0][0];
    };
    const std::string first = identifier(Paragraphs({"1화", kProse, "2화", kProse}));
    ASSERT_TRUE(first.starts_with("urn:uuid:")) << first;
    EXPECT_NE(identifier(Paragraphs({"1화", "그녀는 창문을 닫았다.", "2화", kProse})), first);
    EXPECT_NE(identifier(Paragraphs({"1화", kProse, "2화", kProse, kProse})), first);
    EXPECT_EQ(identifier(Paragraphs({"1화", kProse, "2화", kProse})), first);
}

// Text before the first title (a preface, a note on the serial) opens the book, unlisted.
TEST(EpubBook, TextBeforeTheFirstTitleOpensTheBook) {
    const std::string preface = "이 이야기는 허구입니다.";
    const test::ReadBook book = test::ReadEpub(Epub(Paragraphs({preface, "1화", kProse, "2화", kProse})));
    ASSERT_EQ(book.Nav.size(), 2u);
    EXPECT_EQ(std::get<1>(book.Nav[0]), "1화");
    std::vector<std::string> pages;
    for (const std::string& file : book.SpineFiles)
        if (file.starts_with("text/")) pages.push_back(file);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(std::get<2>(book.Nav[0]), pages[0]);
    EXPECT_NE(book.Files.at("OEBPS/" + pages[0]).find("<p>" + preface + "</p>"), std::string::npos);
}

TEST(EpubBook, MarkupInTitlesAndTextIsEscapedAndControlCharactersLeftOut) {
    const std::string text = Paragraphs({"1화 <시작> & \"끝\"", "그는 \x01말했다\x1B. <b>굵게</b> & 'a'", "2화", kProse});
    BookInfo info;
    info.Title = "제목 <&> \"따옴\"\x02";
    info.Author = "작가 & 'co'";
    const test::ReadBook book = test::ReadEpub(Epub(text, {}, info));
    EXPECT_EQ(std::get<1>(book.Nav[0]), "1화 &lt;시작&gt; &amp; \"끝\"");
    const std::string& page = book.Files.at("OEBPS/" + std::get<2>(book.Nav[0]));
    EXPECT_NE(page.find("<p>그는 말했다. &lt;b&gt;굵게&lt;/b&gt; &amp; 'a'</p>"), std::string::npos);
    EXPECT_NE(book.Files.at("OEBPS/content.opf").find("<dc:title>제목 &lt;&amp;&gt; \"따옴\"</dc:title>"),
              std::string::npos);
    for (const auto& [name, bytes] : book.Files)
        if (!name.ends_with(".png"))
            for (const char c : bytes)
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') << name;
}

TEST(EpubBook, CharactersBeyondCp949ComeThrough) {
    PrivateCharacters characters;
    const DocumentRead read =
        DecodeDocumentText("1\xED\x99\x94\n\xF0\x9F\x98\x80 \xE4\xB8\x82 \xE2\x80\x8B\xEA\xB0\x80\n", EncodingChoice::Utf8,
                           characters);
    const test::ReadBook book = test::ReadEpub(Epub(read.Text, characters));
    const std::string& page = book.Files.at("OEBPS/" + book.SpineFiles.back());
    EXPECT_NE(page.find("<p>\xF0\x9F\x98\x80 \xE4\xB8\x82 \xE2\x80\x8B\xEA\xB0\x80</p>"), std::string::npos) << page;
}

TEST(EpubBook, BookWithoutTitlesIsOneChapterOrPartsNamedByTheirFirstWords) {
    const test::ReadBook small = test::ReadEpub(Epub(Paragraphs({kProse, kProse})));
    ASSERT_EQ(small.Nav.size(), 1u);
    EXPECT_EQ(std::get<1>(small.Nav[0]), kProse);

    std::string large;
    for (int i = 0; large.size() < 500 * 1024; ++i)
        large += K("문단 " + std::to_string(i) + "번째. 그는 문을 열고 나갔다. 바람이 차가웠고 거리는 조용했다.") + "\r\n";
    const test::ReadBook parts = test::ReadEpub(Epub(large));
    ASSERT_EQ(parts.Nav.size(), 3u);
    EXPECT_EQ(std::get<1>(parts.Nav[0]), "문단 0번째. 그는 문을 열고 나갔다.…");
    for (const auto& [depth, title, target] : parts.Nav) EXPECT_LE(parts.Files.at("OEBPS/" + target).size(), 320u * 1024);

    BookInfo info;
    info.Title = "빈 책";
    const test::ReadBook empty = test::ReadEpub(Epub("", {}, info));
    ASSERT_EQ(empty.Nav.size(), 1u);
    EXPECT_EQ(std::get<1>(empty.Nav[0]), "빈 책");
}

// A text without a line break still makes pages readers take, cut where no character breaks,
// and nothing of the text is lost at the cuts.
TEST(EpubBook, ATextWithoutLineBreaksIsCutIntoPagesOfAtMost300KB) {
    const struct {
        const char* name;
        std::string word;
        const char* joint; // what stands between two pages' paragraphs in the text
    } cases[] = {{"words", "바람이 차가웠다. ", " "}, {"no space at all", "바람이차가웠다.", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        while (text.size() < 700 * 1024) text += K(c.word);
        const test::ReadBook book = test::ReadEpub(Epub(text));
        ASSERT_GE(book.SpineFiles.size(), 4u);
        for (const auto& [depth, title, target] : book.Nav) EXPECT_LE(title.size(), 80u) << target;
        std::string paragraphs;
        for (const std::string& page : book.SpineFiles) {
            if (!page.starts_with("text/")) continue;
            const std::string& xhtml = book.Files.at("OEBPS/" + page);
            EXPECT_LE(xhtml.size(), 300u * 1024) << page;
            // Not a regular expression: the library's recursion overflows on a paragraph this long.
            for (std::size_t at = xhtml.find("<p>"); at != std::string::npos; at = xhtml.find("<p>", at)) {
                const std::size_t end = xhtml.find("</p>", at);
                paragraphs += (paragraphs.empty() ? "" : c.joint) + xhtml.substr(at + 3, end - at - 3);
                at = end;
            }
        }
        std::string want = cp949::ToUtf8(text);
        while (want.ends_with(' ')) want.pop_back();
        EXPECT_TRUE(test::SameText(paragraphs, want));
    }
}

// The 목차 page follows the cover in a book of a few chapters; a long serial's closes the book, so
// that opening it lands on the text, not dozens of pages of titles.
TEST(EpubBook, TheContentsPageStandsFirstOnlyInAShortBook) {
    for (const int chapters : {3, 200}) {
        SCOPED_TRACE(chapters);
        std::vector<std::string> lines;
        for (int i = 1; i <= chapters; ++i) lines.insert(lines.end(), {std::to_string(i) + "화", kProse});
        const test::ReadBook book = test::ReadEpub(Epub(Paragraphs(lines)));
        ASSERT_GE(book.SpineFiles.size(), 3u);
        EXPECT_EQ(book.SpineFiles.front(), "cover.xhtml");
        const std::size_t contents = static_cast<std::size_t>(
            std::find(book.SpineFiles.begin(), book.SpineFiles.end(), "nav.xhtml") - book.SpineFiles.begin());
        EXPECT_EQ(contents, chapters < 60 ? 1u : book.SpineFiles.size() - 1);
        EXPECT_EQ(book.Nav.size(), static_cast<std::size_t>(chapters));
    }
}

// A long chapter of short paragraphs weighs more as pages than as text: each paragraph adds its
// markup, each Hangul syllable a byte. Its pages stay within what readers take all the same.
TEST(EpubBook, AChapterOfShortParagraphsMakesPagesOfAtMost300KB) {
    std::string text;
    while (text.size() < 900 * 1024) text += K("바람이 분다.") + "\r\n";
    const test::ReadBook book = test::ReadEpub(Epub(text));
    ASSERT_GE(book.SpineFiles.size(), 3u);
    for (const std::string& page : book.SpineFiles)
        if (page.starts_with("text/")) EXPECT_LE(book.Files.at("OEBPS/" + page).size(), 300u * 1024) << page;
}

TEST(EpubBook, CoverIsTheImageGivenOrOneDrawnFromTitleAndAuthor) {
    BookInfo info;
    info.Title = "달빛 아래의 검";
    info.Author = "홍길동";
    const test::ReadBook drawn = test::ReadEpub(Epub(Paragraphs({kProse}), {}, info));
    EXPECT_EQ(drawn.Files.at("OEBPS/cover.png"), DrawnCover(info.Title, info.Author).Bytes);
    EXPECT_NE(drawn.Files.at("OEBPS/content.opf")
                  .find("href=\"cover.png\" media-type=\"image/png\" properties=\"cover-image\""),
              std::string::npos);

    info.Cover = CoverImage{"\x89PNG\r\n\x1A\n....", "image/png"};
    const test::ReadBook given = test::ReadEpub(Epub(Paragraphs({kProse}), {}, info));
    EXPECT_EQ(given.Files.at("OEBPS/cover.png"), info.Cover->Bytes);
    EXPECT_EQ(given.Files.size(), drawn.Files.size());
    EXPECT_EQ(ImageMediaType("GIF89a..."), "image/gif");
    EXPECT_EQ(ImageMediaType("<svg"), std::nullopt);
}

// A text the converter has no more use for goes back to the system page by page as the book
// takes it in; the book is the same as one made from a text that is kept.
TEST(MakeBook, ADisposableTextGoesBackAsTheBookTakesItInAndMakesTheSameBook) {
    std::string text;
    for (int episode = 1; text.size() < 12u << 20; ++episode) {
        text += K(std::to_string(episode) + "화") + "\r\n\r\n";
        for (int line = 0; line < 60; ++line)
            text += K("그는 " + std::to_string(episode * 100 + line) + "번째 문을 열고 나갔다. 바람이 차가웠다.") +
                    "\r\n\r\n";
    }
    const PrivateCharacters none;
    auto make = [&](std::string& copy, bool disposable) {
        LibzipArchive archive(kBookDeflateLevel);
        return MakeBook({{copy, &none, "책.txt", disposable}}, std::string("책.txt"), kTime, {}, archive);
    };
    std::string kept = text, disposable = text;
    const std::string book = make(kept, false);
    EXPECT_TRUE(test::SameText(kept, text));
    EXPECT_TRUE(test::SameText(make(disposable, true), book));
    // All but the large pages at its two ends read as zeros now.
    EXPECT_GT(std::count(disposable.begin(), disposable.end(), '\0'), static_cast<std::ptrdiff_t>(text.size() / 2));
}

TEST(XmlWriter, EscapesTextAndAttributes) {
    XmlWriter xml;
    xml.Open("a");
    xml.Attribute("t", "<\"&'\n>");
    xml.Text("<&>\"'\r\x7F\xC2\x80ok\xFF");
    xml.Close();
    EXPECT_EQ(xml.Finish(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a t=\"&lt;&quot;&amp;'&#10;&gt;\">&lt;&amp;&gt;\"'&#13;ok</a>\n");
}

// Whatever bytes a text holds, the writer keeps the characters XML allows and escapes the markup:
// the usual characters taken whole must agree with the general decoding.
TEST(XmlWriter, KeepsWhatXmlAllowsOfAnyBytes) {
    const std::string pieces[] = {"a", "&", "<", ">", "\"", "\r", "\t", "\x01", "\x7F", "\xC2\x80", "\xC2\x9F",
                                  "\xC2\xA0", "\xDF\xBF", "가", "\xEF\xBF\xBD", "\xEF\xBF\xBE", "\xEF\xBF\xBF",
                                  "\xED\x9F\xBF", "\xED\xA0\x80", "\xE0\xA0\x80", "\xE0\x80\x80", "😀",
                                  "\xE1\x80", "\xC3", "\xFF", "\x80"};
    std::mt19937 rng(30);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = 1 + static_cast<int>(rng() % 12); i > 0; --i) text += pieces[rng() % std::size(pieces)];
        std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>";
        for (char c : XmlSafe(text)) {
            if (c == '&') expected += "&amp;";
            else if (c == '<') expected += "&lt;";
            else if (c == '>') expected += "&gt;";
            else if (c == '\r') expected += "&#13;";
            else expected += c;
        }
        expected += "</a>\n";
        XmlWriter xml;
        xml.Element("a", text);
        ASSERT_EQ(xml.Finish(), expected) << "round " << round;
    }
}

struct NameCase {
    const char* File;
    const char* Title;
    const char* Author;
};

TEST(BookName, TitleAndAuthorFromTheFileNamesCommonShapes) {
    const NameCase cases[] = {
        {"달빛 조각사 1-250화 완결 - 남희성.txt", "달빛 조각사", "남희성"},
        {"[남희성] 달빛 조각사.txt", "달빛 조각사", "남희성"},
        {"달빛 조각사(남희성).txt", "달빛 조각사", "남희성"},
        {"달빛조각사_남희성.txt", "달빛조각사", "남희성"},
        // Spaces saved as underscores: the words of a title, which says no author.
        {"전지적_독자_시점.txt", "전지적 독자 시점", ""},
        {"달빛 조각사 (완결).txt", "달빛 조각사", ""},
        {"달빛 조각사 001-120.txt", "달빛 조각사", ""},
        {"달빛 조각사.txt", "달빛 조각사", ""},
        {"[완결] 달빛 조각사.txt", "[완결] 달빛 조각사", ""},
    };
    for (const NameCase& c : cases) {
        const TitleAndAuthor got = TitleAndAuthorOf(c.File);
        EXPECT_EQ(got.Title, c.Title) << c.File;
        EXPECT_EQ(got.Author, c.Author) << c.File;
    }
}

TEST(BookName, EpisodeOfOneFileOfASerial) {
    const std::pair<const char*, const char*> cases[] = {
        {"소설 12화.txt", "12화"}, {"소설_제3화 만남.txt", "제3화 만남"}, {"소설 EP.7.txt", "EP.7"},
        {"소설_012.txt", "012"},   {"머리말.txt", "머리말"},
    };
    for (const auto& [file, episode] : cases) EXPECT_EQ(EpisodeOf(file), episode) << file;
}

} // namespace
} // namespace tessaline::books
