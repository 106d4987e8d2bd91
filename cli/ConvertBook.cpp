#include "cli/ConvertBook.h"

#include <memory>
#include <ostream>

#include "books/BookName.h"
#include "books/LibzipArchive.h"
#include "paths/Paths.h"
#include "system/AppError.h"
#include "system/Files.h"
#include "system/Utf8.h"

namespace tessaline::cli {
namespace {

// The name a title is read from, as the window reads it: a CP949 name decoded.
std::string NameForTitle(const std::string& path) { return books::BookNameOf(FileNameOf(path)); }

} // namespace

void ConvertToBook(const std::vector<std::string>& inputs, const std::string& output, files::Durability durability,
                   const ReflowOptions& rules, EncodingChoice encoding, const books::BookRequest& request,
                   const ProgressSink& progress, const NoteSink& notes, std::istream& in, std::ostream& out) {
    const bool toFile = output != kStandardStream;
    for (const std::string& input : inputs)
        if (toFile && input != kStandardStream && files::SameFile(input, output))
            throw AppError("Cannot create file \"%s\". It is the input", {utf8::Visible(output)});

    // The parts point into the texts, which therefore never move.
    std::vector<std::unique_ptr<ConvertedText>> texts;
    std::vector<books::BookText> parts;
    std::vector<std::string> readFiles;
    for (const std::string& input : inputs) {
        texts.push_back(std::make_unique<ConvertedText>());
        ReadAndConvert(input, rules, encoding, progress, notes, in, *texts.back());
        parts.push_back({texts.back()->Read.Text, &texts.back()->Characters, NameForTitle(input), true});
        if (input != kStandardStream) readFiles.push_back(input);
    }

    const std::string& nameSource = inputs.size() > 1 || inputs.front() == kStandardStream ? output : inputs.front();
    std::optional<std::string> bookName;
    if (nameSource != kStandardStream) bookName = NameForTitle(nameSource);
    books::LibzipArchive archive(books::kBookDeflateLevel);
    std::string book = books::MakeBook(parts, bookName, books::BookTime(readFiles), request, archive);
    parts.clear();
    texts.clear();
    if (toFile) {
        files::WriteFile(output, book, durability, files::WrittenBytes::Released);
    } else {
        out.write(book.data(), static_cast<std::streamsize>(book.size()));
        out.flush();
        if (!out) throw AppError("Cannot write to standard output");
    }
}

} // namespace tessaline::cli
