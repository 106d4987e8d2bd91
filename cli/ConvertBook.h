#pragma once
// Converting files into an e-book: one text, or several joined in order, as one EPUB.

#include <iosfwd>
#include <string>
#include <vector>

#include "books/MakeBook.h"
#include "cli/ConvertFile.h"

namespace tessaline::cli {

// Converts `inputs` into one EPUB written to `output` ("-": to `out`). One input makes a book of
// its own titles; several inputs are joined in the order given, each a chapter titled by its
// file name's episode where it holds no titles of its own. Title and author, unless `request`
// gives them, come from the name of the single input or, for several, of the output. Throws
// AppError with the program's message.
void ConvertToBook(const std::vector<std::string>& inputs, const std::string& output, files::Durability durability,
                   const ReflowOptions& rules, EncodingChoice encoding, const books::BookRequest& request,
                   const ProgressSink& progress, const NoteSink& notes, std::istream& in, std::ostream& out);

} // namespace tessaline::cli
