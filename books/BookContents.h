#pragma once
// A book's table of contents: its listed chapters as a tree, written as the navigation document
// that EPUB 3 readers show and as the NCX that older readers read.

#include <string>
#include <vector>

namespace tessaline::books {

// A listed chapter, where its first page begins.
struct ContentsLine {
    std::string Title; // UTF-8; blank: the book's title stands in
    int Level = 1; // 1 is the outermost
    std::string Page; // the page's name, below the package's folder
};

// A line's place in the tree, from depth 1. Points into the lines it was made of.
struct ContentsEntry {
    const ContentsLine* Line;
    int Depth;
};

// Each line nested under the last line before it of a lower level, one depth at a time however
// far apart the levels are.
std::vector<ContentsEntry> ContentsTree(const std::vector<ContentsLine>& lines);

// The navigation document: the tree as nested lists, and the landmarks (the cover page, the table
// itself, the first page). `bookTitle` (safe for XML) stands for a blank title.
std::string NavXhtml(const std::vector<ContentsEntry>& tree, const std::string& bookTitle, const std::string& coverPage,
                     const std::string& firstPage);

// The NCX: the tree as nested points, with the book's title, author (none when empty) and identifier.
std::string Ncx(const std::vector<ContentsEntry>& tree, const std::string& bookTitle, const std::string& author,
                const std::string& identifier);

} // namespace tessaline::books
