#include "books/BookContents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaline::books {
namespace {

std::vector<int> Depths(const std::vector<int>& levels) {
    std::vector<ContentsLine> lines;
    for (const int level : levels) lines.push_back({"제목", level, "p.xhtml"});
    std::vector<int> depths;
    for (const ContentsEntry& entry : ContentsTree(lines)) depths.push_back(entry.Depth);
    return depths;
}

// A title nests under the last one of a lower level, one depth at a time however far apart the
// levels are, and a book may open below its outermost level.
TEST(BookContents, TitlesNestUnderTheLastTitleOfALowerLevel) {
    const struct {
        const char* what;
        std::vector<int> levels, depths;
    } cases[] = {
        {"one level", {1, 1, 1}, {1, 1, 1}},
        {"parts above episodes", {1, 2, 2, 1, 2}, {1, 2, 2, 1, 2}},
        {"three levels", {1, 2, 3, 3, 2, 3, 1}, {1, 2, 3, 3, 2, 3, 1}},
        {"a level skipped", {1, 3, 3, 2}, {1, 2, 2, 2}},
        {"episodes before the first part", {2, 2, 1, 2}, {1, 1, 1, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(Depths(c.levels), c.depths) << c.what;
}

// The depth of each title in a document: how many of `open` enclose it (nav: <ol>, NCX: <navPoint>).
std::vector<std::pair<int, std::string>> Nesting(const std::string& xml, const std::string& open,
                                                 const std::string& close, const std::string& title) {
    std::vector<std::pair<int, std::string>> found;
    int depth = 0;
    for (std::size_t at = 0; at < xml.size();) {
        const std::size_t next = std::min({xml.find(open, at), xml.find(close, at), xml.find(title, at)});
        if (next == std::string::npos) break;
        if (xml.compare(next, open.size(), open) == 0) ++depth;
        else if (xml.compare(next, close.size(), close) == 0)
            --depth;
        else
            found.emplace_back(
                depth, xml.substr(next + title.size(), xml.find('<', next + title.size()) - next - title.size()));
        at = next + 1;
    }
    return found;
}

// Both tables show the same tree, a blank title as the book's, and markup in a title as text.
TEST(BookContents, TheNavigationDocumentAndTheNcxShowTheSameTree) {
    const std::vector<ContentsLine> lines = {
        {"제1부", 1, "text/t1.xhtml"}, {"1화 <시작> & 끝", 2, "text/t2.xhtml"},
        {"2화", 2, "text/t3.xhtml"},   {" ", 1, "text/t4.xhtml"},
        {"3화", 3, "text/t5.xhtml"},
    };
    const std::vector<ContentsEntry> tree = ContentsTree(lines);
    const std::vector<std::pair<int, std::string>> want = {
        {1, "제1부"}, {2, "1화 &lt;시작&gt; &amp; 끝"}, {2, "2화"}, {1, "책"}, {2, "3화"}};

    const std::string nav = NavXhtml(tree, "책", "cover.xhtml", "text/t1.xhtml");
    // The landmarks' list is a nav of its own, after the table.
    const std::string table = nav.substr(0, nav.find("epub:type=\"landmarks\""));
    EXPECT_EQ(Nesting(table, "<ol>", "</ol>", "xhtml\">"), want);
    for (const ContentsLine& line : lines) EXPECT_NE(table.find("href=\"" + line.Page + "\""), std::string::npos);

    const std::string ncx = Ncx(tree, "책", "작가", "urn:uuid:x");
    const std::string points = ncx.substr(ncx.find("<navMap>"));
    EXPECT_EQ(Nesting(points, "<navPoint", "</navPoint>", "<text>"), want);
    EXPECT_NE(ncx.find("<meta name=\"dtb:depth\" content=\"2\"/>"), std::string::npos);
    EXPECT_NE(ncx.find("<docAuthor><text>작가</text></docAuthor>"), std::string::npos);
    EXPECT_EQ(Ncx(tree, "책", "", "urn:uuid:x").find("docAuthor"), std::string::npos);
}

} // namespace
} // namespace tessaline::books
