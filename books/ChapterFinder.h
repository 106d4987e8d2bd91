#pragma once
// Finds a book's chapter titles in converted document text (CP949, CR LF), from what the whole
// book says: which kinds of title it uses, how they are dressed, and numbers that mostly go up
// by one. Prose and dialogue that merely open like a title, and scene breaks, are no titles.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::books {

struct Heading {
    std::size_t Begin = 0; // the title's first byte in the text, indentation left out
    std::size_t End = 0; // after its last byte, trailing spaces and the line break left out
    int Level = 1; // 1 is the outermost
};

// The titles in text order; empty for a book without titles.
std::vector<Heading> FindChapters(std::string_view text);

// The characters of a piece of document text. Codes CP949 leaves unassigned (the document's
// own characters beyond CP949) read as U+FFFD: enough to judge a line's shape.
std::u32string LineCharacters(std::string_view text);
// The same, written into `buffer` (which keeps its room for the next line).
std::u32string_view LineCharacters(std::string_view text, std::u32string& buffer);

} // namespace tessaline::books
