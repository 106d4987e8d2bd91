#pragma once
// Converting files into an e-book: one text, or several joined in order, as one EPUB.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "books/MakeBook.h"
#include "books/Series.h"
#include "cli/ConvertFile.h"

namespace tessaline::cli {

// How a book is made, beside the rules of the text.
struct BookMaking {
    bool Smart = true; // paragraphs found by the smart mode, whatever the rules say
    books::SeriesOptions Series;
    std::optional<std::string> ReportPath; // where the serial's report goes (JSON), if anywhere
    books::VolumePlan Volumes; // how a long serial is split into books
};

// Converts `inputs` into one EPUB written to `output` ("-": to `out`), or, where `making` splits
// it, into volumes beside it ("TITLE 1권 (1-100화).epub" for "TITLE.epub"), each named in `notes`. The inputs are read as one
// serial (a file per episode, or one file of joined episodes): its episodes in the order of their
// numbers, one saved twice once, the site's lines left out and authors' notes set apart as
// `making` says; what is missing or twice goes to `notes` in a sentence. Each episode is a
// chapter titled by its file name's episode where it holds no titles of its own. Title and
// author, unless `request` gives them, come from the name of the single input or, for several, of
// the output. Throws AppError with the program's message.
void ConvertToBook(const std::vector<std::string>& inputs, const std::string& output, files::Durability durability,
                   const ReflowOptions& rules, const InputReading& reading, const books::BookRequest& request,
                   const BookMaking& making, const ProgressSink& progress, const NoteSink& notes, std::istream& in,
                   std::ostream& out);

} // namespace tessaline::cli
