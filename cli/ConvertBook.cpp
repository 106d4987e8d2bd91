/*
 * Converts one or more text files into a book. Each input is read into its own ConvertedText and
 * handed to ConvertSerial as one source of a series, split and reflowed by PartsConverter. Each
 * input is then checked unchanged and its text freed. MakeVolumes builds the whole book or its
 * volumes and calls `write` for each. The whole book goes to the output file or to standard
 * output; volumes go to files named from the output. Last comes an optional JSON report on the
 * series.
 */
#include "cli/ConvertBook.h"

#include <memory>
#include <ostream>

#include "books/BookName.h"
#include "books/LibzipArchive.h"
#include "books/SerialBook.h"
#include "cli/Messages.h"
#include "cli/SeriesReport.h"
#include "paths/Paths.h"
#include "reflow/SmartReflow.h"
#include "system/AppError.h"
#include "system/Files.h"
#include "system/Utf8.h"

namespace tessaline::cli {
namespace {

// The name a title is read from, as the window reads it: a CP949 name decoded.
std::string NameForTitle(const std::string& path) { return books::BookNameOf(FileNameOf(path)); }

} // namespace

void ConvertToBook(const std::vector<std::string>& inputs, const std::string& output, files::Durability durability,
                   const ReflowOptions& rules, const InputReading& reading, const books::BookRequest& request,
                   const BookMaking& making, const ProgressSink& progress, const NoteSink& notes, std::istream& in,
                   std::ostream& out) {
    const bool toFile = output != kStandardStream;
    // Refuses before anything is read. A standard stream on either side skips the check.
    for (const std::string& input : inputs)
        if (toFile && input != kStandardStream && files::SameFile(input, output))
            throw AppError("Cannot create file \"%s\". It is the input", {utf8::Visible(output)});

    // The sources never move: the episodes point into them.
    std::vector<std::unique_ptr<ConvertedText>> sources;
    std::vector<books::SeriesSource> series;
    std::vector<std::string> readFiles;
    for (const std::string& input : inputs) {
        // Each ConvertedText lives on the heap, so growing `sources` leaves the pointers in
        // `series` valid.
        sources.push_back(std::make_unique<ConvertedText>());
        ReadInput(input, reading, notes, in, *sources.back());
        series.push_back({NameForTitle(input), sources.back()->Read.Text, &sources.back()->Read.Text});
        if (input != kStandardStream) readFiles.push_back(input);
    }
    std::vector<const PrivateCharacters*> characters;
    for (const auto& source : sources) characters.push_back(&source->Characters);
    // With Smart making, ReadingRules derived from the given rules replace them for the book.
    const ReflowOptions bookRules = making.Smart ? ReadingRules(rules) : rules;
    books::SerialBook serial = books::ConvertSerial(
        series, characters, making.Series,
        [&](std::string_view all) { return PartsConverter(all, bookRules, progress); });
    const books::Series& read = serial.Read;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Each input is checked against what was read from it before its text is given up.
        CheckUnchanged(inputs[i], sources[i]->Read);
        // Swapping with an empty string frees the text's storage, which clear would keep.
        std::string().swap(sources[i]->Read.Text); // read and converted: the book needs only its characters
    }
    if (const std::string summary = books::SeriesSummary(read); !summary.empty() && notes) notes(summary);

    // With several inputs or standard input the title comes from the output's name. Where that is
    // standard output too, `bookName` stays empty.
    const std::string& nameSource = inputs.size() > 1 || inputs.front() == kStandardStream ? output : inputs.front();
    std::optional<std::string> bookName;
    if (nameSource != kStandardStream) bookName = NameForTitle(nameSource);
    const auto newArchive = [] { return std::make_unique<books::LibzipArchive>(books::kBookDeflateLevel); };
    const auto write = [&](const books::VolumeCut* volume, std::string book) {
        // No volume means the whole book. The converted text is cleared first so its memory goes
        // before the write.
        if (!volume) {
            serial.Converted.clear();
            if (toFile) {
                files::WriteFile(output, book, durability, files::WrittenBytes::Released);
                return;
            }
            out.write(book.data(), static_cast<std::streamsize>(book.size()));
            out.flush();
            if (!out) throw AppError("Cannot write to standard output");
            return;
        }
        // A volume's path is made from the output's, so there is none without a file.
        if (!toFile) throw AppError("Volumes are files of their own: name the book with -o");
        const std::string path = books::VolumePath(output, *volume);
        files::WriteFile(path, book, durability, files::WrittenBytes::Released);
        if (notes) notes(TrFill("wrote \"%s\"", {utf8::Visible(path)}));
    };
    books::MakeVolumes(serial.Parts, bookName, books::BookTime(readFiles), request, making.Volumes, newArchive, write);
    serial.Parts.clear();
    serial.Converted.clear();
    // The report is written only after every book, from the series read at the start.
    if (making.ReportPath) files::WriteFile(*making.ReportPath, SeriesReportJson(read), durability);
}

} // namespace tessaline::cli
