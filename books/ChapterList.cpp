/*
 * Turns the chapter finder's titles into browsable entries: each title in UTF-8, the first words
 * of the text up to the next title, and the title's line number from 0.
 */
#include "books/ChapterList.h"

#include <algorithm>

#include "books/ChapterFinder.h"
#include "books/EpubBook.h"
#include "textfile/DocumentFile.h"

namespace tessaline::books {

std::vector<ChapterEntry> ListChapters(std::string_view text, const PrivateCharacters& characters) {
    const std::vector<Heading> headings = FindChapters(text);
    std::vector<ChapterEntry> entries;
    entries.reserve(headings.size());
    std::size_t line = 0, counted = 0;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const Heading& heading = headings[i];
        line += static_cast<std::size_t>(std::count(text.begin() + counted, text.begin() + heading.Begin, '\n'));
        counted = heading.Begin;
        const std::size_t bodyEnd = i + 1 < headings.size() ? headings[i + 1].Begin : text.size();
        // Taking the smaller keeps the body's length from going below zero.
        const std::size_t bodyBegin = std::min(heading.End, bodyEnd);
        entries.push_back({heading.Level,
                           DocumentTextToUtf8(text.substr(heading.Begin, heading.End - heading.Begin), characters),
                           FirstWords(text.substr(bodyBegin, bodyEnd - bodyBegin), characters), line});
    }
    return entries;
}

} // namespace tessaline::books
