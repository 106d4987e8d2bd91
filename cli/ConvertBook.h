#pragma once
// Converting files into an e-book: one text, or several joined in order, as one EPUB.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "books/EpubBook.h"
#include "cli/ConvertFile.h"

namespace tessaline::cli {

// What the user says of the book; what is not said comes from the file names.
struct BookRequest {
    std::optional<std::string> Title; // UTF-8
    std::optional<std::string> Author;
    std::optional<books::CoverImage> Cover;
};

// Reads the cover image at `path`. Throws AppError for an unreadable file or one that is no JPEG,
// PNG or GIF image.
books::CoverImage ReadCover(const std::string& path);

// The date a book of `inputs` carries: SOURCE_DATE_EPOCH when set, else the newest modification
// time of the input files, else now.
std::int64_t BookTime(const std::vector<std::string>& inputs);

// Converts `inputs` into one EPUB written to `output` ("-": to `out`). One input makes a book of
// its own titles; several inputs are joined in the order given, each a chapter titled by its
// file name's episode where it holds no titles of its own. Title and author, unless `request`
// gives them, come from the name of the single input or, for several, of the output. Throws
// AppError with the program's message.
void ConvertToBook(const std::vector<std::string>& inputs, const std::string& output, files::Durability durability,
                   const ReflowOptions& rules, EncodingChoice encoding, const BookRequest& request,
                   const ProgressSink& progress, const NoteSink& notes, std::istream& in, std::ostream& out);

} // namespace tessaline::cli
