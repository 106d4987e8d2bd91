#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "books/LibzipArchive.h"
#include "books/SerialBook.h"
#include "books/Series.h"
#include "textfile/Cp949.h"
#include "support/Korean.h"
#include "support/LargeText.h"

namespace tessaline::books {
namespace {

using test::K;

// An episode file as a site serves it: its lines (UTF-8), each followed by a blank line.
std::string Episode(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += K(line) + "\r\n\r\n";
    return text;
}

std::vector<std::string> Banner(int views, int day) {
    return {"※ 본 작품은 별빛노벨에서 연재 중입니다.", "2021.03." + std::to_string(day) + " 조회 " + std::to_string(views)};
}
const std::vector<std::string> kFooter = {"다음 화에 계속", "ⓒ 한여름 / 별빛노벨 무단 전재 및 재배포 금지"};

std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string Utf8(std::string_view cp949) { return cp949::ToUtf8(cp949); }

struct Story {
    std::vector<std::string> Titles;
    std::vector<std::string> Text; // story paragraphs, in order
    std::vector<std::string> Notes;
};

// What the book holds of `series`: each episode's title, story paragraphs and note paragraphs.
Story Read(const Series& series) {
    Story read;
    for (const SeriesEpisode& e : series.Episodes) {
        read.Titles.push_back(e.Title);
        auto paragraphs = [](std::string_view text, std::vector<std::string>& into) {
            for (std::size_t at = 0; at < text.size();) {
                std::size_t end = text.find("\r\n", at);
                if (end == std::string_view::npos) end = text.size();
                if (end > at) into.push_back(Utf8(text.substr(at, end - at)));
                at = end + 2;
            }
        };
        paragraphs(e.Story, read.Text);
        paragraphs(e.Note, read.Notes);
    }
    return read;
}

TEST(Series, AFolderOfEpisodesBecomesOneCleanSerial) {
    const std::vector<std::string> files = {
        Episode(Lines({Banner(1234, 5), {"3화", "그리고 아침이 왔다.", "셋째 날의 이야기.", "“네.”"}, kFooter})),
        Episode(Lines({Banner(987, 1), {"1화", "그리고 아침이 왔다.", "첫날의 이야기."}, kFooter})),
        Episode(Lines({Banner(55, 3), {"2화", "둘째 날의 이야기.", "“네.”", "[작가의 말]", "읽어 주셔서 감사합니다."}, kFooter})),
        Episode(Lines({Banner(56, 3), {"2화", "둘째 날의 이야기.", "“네.”", "[작가의 말]", "읽어 주셔서 감사합니다."}, kFooter})),
        Episode(Lines({Banner(7, 9), {"5화", "다섯째 날의 이야기.", "ps. 내일은 쉽니다."}, kFooter})),
    };
    const std::vector<SeriesSource> sources = {{"별의 노래 3화.txt", files[0]}, {"별의 노래 1화.txt", files[1]},
                                               {"별의 노래 2화.txt", files[2]}, {"별의 노래 2화 (1).txt", files[3]},
                                               {"별의 노래 5화.txt", files[4]}};
    const Series series = ReadSeries(sources, {});
    const Story book = Read(series);
    EXPECT_EQ(book.Titles, (std::vector<std::string>{"1화", "2화", "3화", "5화"}));
    // The refrain and the short replies are story; every line of the site's is gone.
    EXPECT_EQ(book.Text, (std::vector<std::string>{"1화", "그리고 아침이 왔다.", "첫날의 이야기.", "2화", "둘째 날의 이야기.",
                                                    "“네.”", "3화", "그리고 아침이 왔다.", "셋째 날의 이야기.", "“네.”",
                                                    "5화", "다섯째 날의 이야기."}));
    EXPECT_EQ(book.Notes,
              (std::vector<std::string>{"[작가의 말]", "읽어 주셔서 감사합니다.", "ps. 내일은 쉽니다."}));
    EXPECT_EQ(series.Notes, 2u);
    EXPECT_EQ(series.Missing, (std::vector<std::int64_t>{4}));
    EXPECT_EQ(series.Duplicates, (std::vector<std::int64_t>{2}));
    ASSERT_EQ(series.Dropped.size(), 4u);
    EXPECT_EQ(series.Dropped[0].Text, "※ 본 작품은 별빛노벨에서 연재 중입니다.");
    EXPECT_EQ(series.Dropped[1].Text, "2021.03.5 조회 1234"); // as it first stood
    EXPECT_EQ(series.Dropped[1].Count, 5u);
    EXPECT_EQ(SeriesSummary(series), "4화 없음; 2화 두 번 — 한 번만 넣음");
}

TEST(Series, OneFileOfJoinedEpisodes) {
    const std::string text = Episode(Lines({Banner(10, 1), {"1화", "첫날의 이야기."}, kFooter, Banner(20, 2),
                                            {"2화", "둘째 날의 이야기.", "후기", "고맙습니다."}, kFooter, Banner(30, 3),
                                            {"3화", "셋째 날의 이야기."}, kFooter}));
    const Series series = ReadSeries({{"별의 노래.txt", text}}, {});
    const Story book = Read(series);
    EXPECT_EQ(book.Titles, (std::vector<std::string>{"1화", "2화", "3화"}));
    EXPECT_EQ(book.Text, (std::vector<std::string>{"1화", "첫날의 이야기.", "2화", "둘째 날의 이야기.", "3화",
                                                    "셋째 날의 이야기."}));
    EXPECT_EQ(book.Notes, (std::vector<std::string>{"후기", "고맙습니다."}));
    EXPECT_TRUE(series.Missing.empty());
    EXPECT_EQ(SeriesSummary(series), "");
}

// Titles above episodes are the book's, however often their shape recurs at episodes' edges.
TEST(Series, TitlesAboveEpisodesAreNoSiteLines) {
    const std::vector<std::string> stories = {"바람이 불었다.", "비가 왔다.", "눈이 내렸다.",
                                              "해가 떴다.",    "달이 졌다.", "별이 빛났다."};
    std::vector<std::string> lines;
    for (int part = 1, episode = 1; part <= 3; ++part)
        for (int chapter = 1; chapter <= 2; ++chapter, ++episode) {
            if (chapter == 1) lines.push_back("제" + std::to_string(part) + "부");
            lines.push_back("제" + std::to_string(2 * part + chapter - 2) + "장");
            lines.insert(lines.end(), {std::to_string(episode) + "화", stories[episode - 1], "다음 화에 계속"});
        }
    const std::string text = Episode(lines);
    const Series series = ReadSeries({{"소설.txt", text}}, {});
    const Story book = Read(series);
    for (const std::string& title : {"제1부", "제2부", "제3부", "제1장", "제4장", "제6장"})
        EXPECT_NE(std::find(book.Text.begin(), book.Text.end(), title), book.Text.end()) << title;
    ASSERT_EQ(series.Dropped.size(), 1u);
    EXPECT_EQ(series.Dropped[0].Text, "다음 화에 계속");
}

// One title said again and again is no series of episodes: the text stays one.
TEST(Series, ATitleSaidAgainAndAgainIsNoSeries) {
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i) lines.insert(lines.end(), {"1화", "다음 화에 계속"});
    const std::string text = Episode(lines);
    const Series series = ReadSeries({{"소설.txt", text}}, {});
    ASSERT_EQ(series.Episodes.size(), 1u);
    EXPECT_TRUE(series.Dropped.empty());
}

// Nothing is taken from a text that is no serial, nor where the switches say to keep it.
TEST(Series, KeepsEverythingWhereThereIsNoSerialOrTheSwitchesSaySo) {
    const std::string first = Episode(Lines({Banner(1, 1), {"1화", "이야기.", "후기", "고맙습니다."}, kFooter}));
    const std::string second = Episode(Lines({Banner(2, 2), {"2화", "이야기 둘."}, kFooter}));
    for (const auto& [sources, options] : std::vector<std::pair<std::vector<SeriesSource>, SeriesOptions>>{
             {{{"소설.txt", first}}, {true, false}}, {{{"1화.txt", first}, {"2화.txt", second}}, {false, false}}}) {
        const Series series = ReadSeries(sources, options);
        std::string kept;
        for (const SeriesEpisode& e : series.Episodes) kept += std::string(e.Story) + std::string(e.Note);
        EXPECT_EQ(kept, sources.size() == 1 ? first : first + second);
        EXPECT_TRUE(series.Dropped.empty());
        EXPECT_EQ(series.Notes, 0u);
    }
}

// A number told again with another story starts a new volume: both stay, in the order given.
TEST(Series, NumbersThatStartAgainKeepTheGivenOrder) {
    const std::vector<std::string> files = {Episode({"1화", "이야기 하나."}), Episode({"2화", "이야기 둘."}),
                                            Episode({"1화", "다른 이야기."}), Episode({"3화", "또 다른 이야기."})};
    const Series series = ReadSeries(
        {{"1권 1화.txt", files[0]}, {"1권 2화.txt", files[1]}, {"2권 1화.txt", files[2]}, {"2권 3화.txt", files[3]}}, {});
    EXPECT_EQ(Read(series).Text, (std::vector<std::string>{"1화", "이야기 하나.", "2화", "이야기 둘.", "1화", "다른 이야기.",
                                                            "3화", "또 다른 이야기."}));
    EXPECT_TRUE(series.Duplicates.empty());
    EXPECT_TRUE(series.Missing.empty());
    EXPECT_EQ(SeriesSummary(series), "");
}

// An author's word that stands alone, as the book's last file, is a chapter, not a note.
TEST(Series, AnAuthorsWordStandingAloneStaysAChapter) {
    const std::vector<std::string> files = {Episode({"1화", "이야기."}),
                                            Episode({"작가의 말", "긴 연재를 마치며 드리는 말씀."})};
    const Series series = ReadSeries({{"1화.txt", files[0]}, {"작가의 말.txt", files[1]}}, {});
    ASSERT_EQ(series.Episodes.size(), 2u);
    EXPECT_TRUE(series.Episodes[1].Note.empty());
    EXPECT_EQ(series.Notes, 0u);
}

} // namespace
} // namespace tessaline::books

namespace tessaline::books {
namespace {

// A source given up to the book is converted where it stands, short and empty ones too (a short
// string moves by copying, elsewhere).
TEST(SerialBook, ASourceGivenUpIsConvertedInItsOwnMemory) {
    for (const std::string& text : {std::string(), K("1화⏎"), K("1화⏎바람이 불었다.⏎") + std::string(100, 'a') + "\r\n"}) {
        std::string owned = text;
        const PrivateCharacters characters;
        const SerialBook book = ConvertSerial({{"소설.txt", owned, &owned}}, {&characters}, {},
                                              [](std::string_view) { return [](std::string&) {}; });
        ASSERT_EQ(book.Parts.size(), 1u);
        EXPECT_EQ(book.Parts.front().Text, text);
        EXPECT_TRUE(owned.empty());
    }
}

// A number in syllables: lines that differ by it are not one line but for their digits.
std::string Spelt(int number) {
    static const char* const kDigits[] = {"영", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};
    std::string spelt;
    for (char digit : std::to_string(number)) spelt += kDigits[digit - '0'];
    return spelt;
}

// Episodes of a long serial, each closed by a note now and then, as document text.
std::vector<std::string> LongSerial(std::size_t bytes) {
    std::vector<std::string> episodes;
    std::size_t total = 0;
    for (int n = 1; total < bytes; ++n) {
        std::vector<std::string> lines = {std::to_string(n) + "화"};
        for (int line = 0; line < 30; ++line)
            lines.push_back("그는 " + Spelt(n * 100 + line) + "번째 문을 열고 나갔다. 바람이 차가웠다.");
        if (n % 5 == 0) lines.insert(lines.end(), {"작가의 말", "읽어 주셔서 감사합니다."});
        episodes.push_back(Episode(lines));
        total += episodes.back().size();
    }
    return episodes;
}

// What a book takes of a serial: its parts' texts, names and notes.
void ExpectSameParts(const SerialBook& given, const SerialBook& kept) {
    ASSERT_EQ(given.Parts.size(), kept.Parts.size());
    for (std::size_t i = 0; i < kept.Parts.size(); ++i) {
        ASSERT_TRUE(test::SameText(given.Parts[i].Text, kept.Parts[i].Text)) << "part " << i;
        EXPECT_EQ(given.Parts[i].Name, kept.Parts[i].Name);
        ASSERT_EQ(given.Parts[i].Notes.size(), kept.Parts[i].Notes.size());
        for (std::size_t j = 0; j < kept.Parts[i].Notes.size(); ++j) {
            EXPECT_EQ(given.Parts[i].Notes[j].End, kept.Parts[i].Notes[j].End);
            EXPECT_EQ(given.Parts[i].Notes[j].Text, kept.Parts[i].Notes[j].Text);
        }
    }
}

std::ptrdiff_t Zeros(std::string_view text) { return std::count(text.begin(), text.end(), '\0'); }

// Converting doubles every line break, so that a part read from memory already given back, or
// written over what is still to be read, would show.
const auto kDoubling = [](std::string_view) {
    return [](std::string& part) {
        std::string doubled;
        for (char c : part) {
            doubled += c;
            if (c == '\n') doubled += "\r\n";
        }
        part = std::move(doubled);
    };
};

// A joined file given up goes back to the system behind its converted episodes, and converts as
// one that is kept.
TEST(SerialBook, AJoinedFileGivenUpGoesBackAsItsEpisodesAreConverted) {
    std::string text;
    for (const std::string& episode : LongSerial(12u << 20)) text += episode;
    std::string owned = text;
    const PrivateCharacters characters;
    const SerialBook kept = ConvertSerial({{"소설.txt", text}}, {&characters}, {}, kDoubling);
    const SerialBook given = ConvertSerial({{"소설.txt", owned, &owned}}, {&characters}, {}, kDoubling);
    ASSERT_EQ(kept.Parts.size(), 1u);
    EXPECT_GT(kept.Parts.front().Notes.size(), 100u);
    ExpectSameParts(given, kept);
    EXPECT_EQ(Zeros(text), 0);
    EXPECT_GT(Zeros(owned), static_cast<std::ptrdiff_t>(owned.size() / 2));
}

// A folder's short episodes are converted into one buffer, which the book gives back as it takes
// them in, large page by large page; a large episode keeps its own. The book is the same as one
// made from texts that are kept.
TEST(SerialBook, AFoldersShortEpisodesGoBackTogetherAsTheBookTakesThemIn) {
    std::vector<std::string> files = LongSerial(10u << 20);
    std::string large;
    while (large.size() < 3u << 20) large += files[1];
    files[1] = large;
    std::vector<std::string> owned = files;
    std::vector<SeriesSource> kept, given;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = std::to_string(i + 1) + "화.txt";
        kept.push_back({name, files[i]});
        given.push_back({name, owned[i], &owned[i]});
    }
    const PrivateCharacters characters;
    const std::vector<const PrivateCharacters*> table(files.size(), &characters);
    const SerialBook keptBook = ConvertSerial(kept, table, {}, kDoubling);
    SerialBook givenBook = ConvertSerial(given, table, {}, kDoubling);
    ExpectSameParts(givenBook, keptBook);
    EXPECT_NE(givenBook.Parts[0].Text.data() + givenBook.Parts[0].Text.size(), givenBook.Parts[1].Text.data());
    EXPECT_EQ(givenBook.Parts[2].Text.data() + givenBook.Parts[2].Text.size(), givenBook.Parts[3].Text.data());

    auto make = [](const std::vector<BookText>& parts) {
        LibzipArchive archive(kBookDeflateLevel);
        return MakeBook(parts, std::string("소설.txt"), 1700000000, {}, archive);
    };
    std::vector<BookText> keptParts = keptBook.Parts;
    for (BookText& part : keptParts) part.Disposable = false;
    const std::string book = make(keptParts);
    EXPECT_TRUE(test::SameText(make(givenBook.Parts), book));
    std::ptrdiff_t zeros = 0;
    for (const auto& converted : givenBook.Converted) zeros += Zeros(*converted);
    EXPECT_GT(zeros, static_cast<std::ptrdiff_t>(files.size() * files[0].size() / 2));
}

} // namespace
} // namespace tessaline::books
