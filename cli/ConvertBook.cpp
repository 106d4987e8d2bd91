#include "cli/ConvertBook.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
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

// Deflate level of the book's text, chosen with the e-book benchmark: on a 50 MB serial, level 6
// took 1.4 times as long as level 1 end to end for a book 12 per cent smaller, and time is what a
// reader waits for.
constexpr int kDeflateLevel = 1;

// The name a title is read from: shown as UTF-8, as a reader would see it.
std::string ShownName(const std::string& path) { return utf8::Visible(FileNameOf(path)); }

} // namespace

books::CoverImage ReadCover(const std::string& path) {
    std::string bytes = files::ReadAll(path);
    std::optional<std::string> type = books::ImageMediaType(bytes);
    if (!type) throw AppError("Cannot use \"%s\" as a cover. It is no JPEG, PNG or GIF image", {utf8::Visible(path)});
    return {std::move(bytes), std::move(*type)};
}

std::int64_t BookTime(const std::vector<std::string>& inputs) {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        std::int64_t seconds = 0;
        const char* end = epoch + std::char_traits<char>::length(epoch);
        const auto [at, error] = std::from_chars(epoch, end, seconds);
        if (error == std::errc() && at == end && seconds >= 0) return seconds;
    }
    std::optional<std::int64_t> newest;
    for (const std::string& input : inputs)
        if (input != kStandardStream)
            if (const auto identity = files::IdentityOf(input))
                newest = std::max(newest.value_or(identity->ModifiedSeconds), identity->ModifiedSeconds);
    return newest.value_or(static_cast<std::int64_t>(std::time(nullptr)));
}

void ConvertToBook(const std::vector<std::string>& inputs, const std::string& output, files::Durability durability,
                   const ReflowOptions& rules, EncodingChoice encoding, const BookRequest& request,
                   const ProgressSink& progress, const NoteSink& notes, std::istream& in, std::ostream& out) {
    const bool toFile = output != kStandardStream;
    for (const std::string& input : inputs)
        if (toFile && input != kStandardStream && files::SameFile(input, output))
            throw AppError("Cannot create file \"%s\". It is the input", {utf8::Visible(output)});

    const bool joined = inputs.size() > 1;
    // Chapters point into the texts, which therefore never move.
    std::vector<std::unique_ptr<ConvertedText>> texts;
    std::vector<books::Chapter> chapters;
    for (const std::string& input : inputs) {
        texts.push_back(std::make_unique<ConvertedText>());
        ReadAndConvert(input, rules, encoding, progress, notes, in, *texts.back());
        std::optional<std::string> untitled;
        if (joined) untitled = books::EpisodeOf(ShownName(input));
        books::AddChapters(chapters, texts.back()->Read.Text, texts.back()->Characters, untitled);
    }

    const std::string& named = joined || inputs.front() == kStandardStream ? output : inputs.front();
    books::TitleAndAuthor fromName =
        named == kStandardStream ? books::TitleAndAuthor{"Untitled", ""} : books::TitleAndAuthorOf(ShownName(named));
    books::BookInfo info;
    info.Title = request.Title.value_or(fromName.Title);
    info.Author = request.Author.value_or(fromName.Author);
    info.Time = BookTime(inputs);
    info.Cover = request.Cover;

    books::LibzipArchive archive(kDeflateLevel);
    std::string book = books::WriteEpub(chapters, info, archive);
    chapters.clear();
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
