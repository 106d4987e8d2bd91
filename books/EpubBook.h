#pragma once
// A tidied text as an EPUB 3 book: one XHTML file per chapter (each paragraph a <p>, the title a
// heading, scene breaks a drawn separator, an author's note an <aside>), a navigation document and an NCX with the table of
// contents nested by level, a cover, and the same bytes for the same input.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/BookCover.h"
#include "books/ZipArchive.h"
#include "textfile/PrivateCharacters.h"

namespace tessaline::books {

// The series a book is a volume of.
struct BookCollection {
    std::string Title; // UTF-8
    std::size_t Position = 1; // the volume's number, from 1
};

struct BookInfo {
    std::string Title; // UTF-8
    std::string Author; // UTF-8; empty: no creator
    std::int64_t Time = 0; // seconds since 1970 (UTC): the book's modification date and every entry's
    std::optional<CoverImage> Cover; // nothing: a cover drawn from the title and author
    std::optional<BookCollection> Collection; // a volume's series
};

// One chapter: its title and the text below it, up to the next chapter.
struct Chapter {
    std::string Title; // UTF-8; empty in the table of contents: the book's title
    int Level = 1; // 1 is the outermost
    bool Listed = true; // in the table of contents (text before a book's first title is not)
    std::string_view Body; // document text (CP949, CR LF)
    const PrivateCharacters* Characters = nullptr; // the characters of the text `Body` is part of
    // The author's note that closes the chapter (document text with the same characters), set
    // apart after its last paragraph; never in the table of contents.
    std::string_view Note;
};

// The chapters of one converted text, added to `chapters`: one per title the chapter finder finds,
// text before the first title unlisted. A text without titles is one chapter titled
// `untitledTitle` when that is given, else parts of at most about 300 KB named by their first
// words (an empty text: one empty chapter named as the book). `text` and `characters` must outlive
// the chapters.
void AddChapters(std::vector<Chapter>& chapters, std::string_view text, const PrivateCharacters& characters,
                 const std::optional<std::string>& untitledTitle = std::nullopt);

// The first words of a text (UTF-8, at most a few dozen characters, "…" where cut): what names a
// part of a book without titles, or shows where a chapter begins.
std::string FirstWords(std::string_view text, const PrivateCharacters& characters);

// Called, in order, with each page's text once the archive holds the page: nothing before the
// page's end in its text is read again.
using PageWritten = std::function<void(std::string_view body)>;

// Writes the book into `archive` and returns the archive's bytes.
std::string WriteEpub(const std::vector<Chapter>& chapters, const BookInfo& info, ZipArchive& archive,
                      const PageWritten& written = {});

} // namespace tessaline::books
