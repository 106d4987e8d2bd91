#pragma once
// The table of contents of a converted text as a reader browses it: each title the chapter
// finder finds, with the line it stands on and the first words below it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/PrivateCharacters.h"

namespace tessaline::books {

struct ChapterEntry {
    int Level = 1; // 1 is the outermost
    std::string Title; // UTF-8
    std::string FirstWords; // UTF-8: how the chapter begins, empty for a chapter without text
    std::size_t Line = 0; // the title's line in the text, from 0
};

// The chapters of `text` (converted document text, CP949, CR LF) in text order; none for a text
// without titles.
std::vector<ChapterEntry> ListChapters(std::string_view text, const PrivateCharacters& characters);

} // namespace tessaline::books
