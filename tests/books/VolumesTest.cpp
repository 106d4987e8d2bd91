#include "books/Volumes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/LibzipArchive.h"
#include "books/MakeBook.h"
#include "support/EpubReader.h"
#include "support/Korean.h"

namespace tessaline::books {
namespace {

// Chapters by their titles: "~" before a title lists it one level deeper, "" is text before the
// first title (not listed).
std::vector<Chapter> Outline(const std::vector<std::string>& titles) {
    std::vector<Chapter> chapters;
    for (const std::string& title : titles) {
        Chapter c;
        c.Title = title;
        while (c.Title.starts_with("~")) {
            c.Title.erase(0, 1);
            ++c.Level;
        }
        c.Listed = !title.empty();
        chapters.push_back(c);
    }
    return chapters;
}

struct Expected {
    std::size_t Begin, End;
    std::string Episodes;
};

std::vector<Expected> Cuts(const std::vector<VolumeCut>& cuts) {
    std::vector<Expected> out;
    for (const VolumeCut& c : cuts) out.push_back({c.Begin, c.End, c.Episodes});
    return out;
}

bool operator==(const Expected& a, const Expected& b) {
    return a.Begin == b.Begin && a.End == b.End && a.Episodes == b.Episodes;
}
void PrintTo(const Expected& e, std::ostream* os) { *os << "[" << e.Begin << ", " << e.End << ") " << e.Episodes; }

// A book is cut before an episode once the book before holds enough, a part's title going with
// the episodes below it; at its parts only where it has two or more; text before the first title
// opens the first book; and a plan that cuts nothing leaves one book.
TEST(Volumes, ABookIsCutByEpisodesOrAtItsParts) {
    const VolumePlan none{}, parts{VolumeSplit::Parts, 0};
    auto size = [](std::size_t n) { return VolumePlan{VolumeSplit::Size, n}; };
    const struct {
        const char* what;
        std::vector<std::string> titles;
        VolumePlan plan;
        std::vector<Expected> cuts;
    } cases[] = {
        {"by two", {"1화", "2화", "3화", "4화", "5화"}, size(2), {{0, 2, "1-2화"}, {2, 4, "3-4화"}, {4, 5, "5화"}}},
        {"preface and prologue", {"", "프롤로그", "1화", "2화"}, size(2), {{0, 3, "1화"}, {3, 4, "2화"}}},
        {"a part's title goes with its episodes",
         {"1권", "~1화", "~2화", "2권", "~3화", "~4화"},
         size(2),
         {{0, 3, "1-2화"}, {3, 6, "3-4화"}}},
        {"at the parts",
         {"", "1부", "~1화", "~2화", "~3화", "2부", "~4화"},
         parts,
         {{0, 5, "1-3화"}, {5, 7, "4화"}}},
        {"volumes above parts",
         {"1권", "~1부", "~~1화", "2권", "~2부", "~~2화"},
         parts,
         {{0, 3, "1화"}, {3, 6, "2화"}}},
        {"a lone part", {"1권", "~1화", "~2화"}, parts, {{0, 3, ""}}},
        {"parts without episodes", {"제1부", "제2부"}, parts, {{0, 1, "1부"}, {1, 2, "2부"}}},
        {"no parts", {"1화", "2화"}, parts, {{0, 2, ""}}},
        {"fewer episodes than a book", {"1화", "2화"}, size(100), {{0, 2, ""}}},
        {"no plan", {"1화", "2화"}, none, {{0, 2, ""}}},
        {"named episodes", {"시작", "끝", "외전"}, size(2), {{0, 2, ""}, {2, 3, ""}}},
        {"episodes of a unit in letters", {"EP.1", "EP.2", "EP.3"}, size(2), {{0, 2, "1-2"}, {2, 3, "3"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Cuts(CutVolumes(Outline(c.titles), c.plan)), c.cuts) << c.what;
}

TEST(Volumes, AVolumesFileStandsBesideTheWholeBooksName) {
    VolumeCut cut;
    cut.Number = 2;
    cut.Episodes = "101-200화";
    EXPECT_EQ(VolumePath("/책/전지적 독자 시점.epub", cut), "/책/전지적 독자 시점 2권 (101-200화).epub");
    EXPECT_EQ(VolumePath("a.b/책", cut), "a.b/책 2권 (101-200화).epub");
    cut.Episodes.clear();
    EXPECT_EQ(VolumePath("책.epub", cut), "책 2권.epub");
    EXPECT_EQ(VolumeTitle("책", cut), "책 2권");
}

// Each volume is a book of its own: its chapters only, its title numbered, its own cover, and its
// place in the series; a plan that cuts nothing makes the whole book as MakeBook does.
TEST(MakeVolumes, EachVolumeIsABookOfItsOwnInTheSeries) {
    std::string text;
    for (int n = 1; n <= 5; ++n) text += test::K(std::to_string(n) + "화") + "\r\n" + test::K("그는 말했다.") + "\r\n";
    const PrivateCharacters none;
    const std::vector<BookText> texts = {{text, &none, "책.txt"}};
    const auto archive = [] { return std::make_unique<LibzipArchive>(kBookDeflateLevel); };
    std::vector<std::pair<std::string, std::string>> made; // file name, book
    MakeVolumes(texts, std::string("책"), 0, {}, {VolumeSplit::Size, 2}, archive,
                [&](const VolumeCut* v, std::string book) { made.emplace_back(VolumePath("책.epub", *v), book); });
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].first, "책 1권 (1-2화).epub");
    EXPECT_EQ(made[2].first, "책 3권 (5화).epub");
    std::vector<std::string> covers;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const test::ReadBook book = test::ReadEpub(made[i].second);
        const std::string& opf = book.Files.at("OEBPS/content.opf");
        const std::string number = std::to_string(i + 1);
        EXPECT_NE(opf.find("<dc:title>책 " + number + "권</dc:title>"), std::string::npos) << opf;
        EXPECT_NE(opf.find("<meta id=\"collection\" property=\"belongs-to-collection\">책</meta>"), std::string::npos);
        EXPECT_NE(opf.find("<meta refines=\"#collection\" property=\"group-position\">" + number + "</meta>"),
                  std::string::npos);
        std::vector<std::string> titles;
        for (const auto& [depth, title, target] : book.Nav) titles.push_back(title);
        const std::vector<std::vector<std::string>> expected = {{"1화", "2화"}, {"3화", "4화"}, {"5화"}};
        EXPECT_EQ(titles, expected[i]);
        covers.push_back(book.Files.at("OEBPS/cover.png"));
    }
    EXPECT_NE(covers[0], covers[1]);

    LibzipArchive whole(kBookDeflateLevel);
    const std::string book = MakeBook(texts, std::string("책"), 0, {}, whole);
    made.clear();
    MakeVolumes(texts, std::string("책"), 0, {}, {VolumeSplit::Size, 5}, archive,
                [&](const VolumeCut* v, std::string b) { made.emplace_back(v ? "volume" : "whole", b); });
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, "whole");
    EXPECT_EQ(made[0].second, book);
    EXPECT_EQ(test::ReadEpub(book).Files.at("OEBPS/content.opf").find("collection"), std::string::npos);
}

} // namespace
} // namespace tessaline::books
