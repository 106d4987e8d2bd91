#include "cli/ConvertBook.h"

#include <memory>
#include <ostream>

#include "books/BookName.h"
#include "books/LibzipArchive.h"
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

// One episode's story and notes, converted (a joined file's episodes, all in one).
struct Note {
    std::size_t End; // of the story it closes
    std::string Text;
};
struct ConvertedEpisode {
    std::string Story;
    std::vector<Note> Notes;
};

} // namespace

ReflowOptions ForReading(ReflowOptions rules) {
    rules.SmartReflow = true;
    rules.DelFlag = false;
    return rules;
}

void ConvertToBook(const std::vector<std::string>& inputs, const std::string& output, files::Durability durability,
                   const ReflowOptions& rules, EncodingChoice encoding, const books::BookRequest& request,
                   const BookMaking& making, const ProgressSink& progress, const NoteSink& notes, std::istream& in,
                   std::ostream& out) {
    const bool toFile = output != kStandardStream;
    for (const std::string& input : inputs)
        if (toFile && input != kStandardStream && files::SameFile(input, output))
            throw AppError("Cannot create file \"%s\". It is the input", {utf8::Visible(output)});

    // The sources never move: the episodes point into them.
    std::vector<std::unique_ptr<ConvertedText>> sources;
    std::vector<books::SeriesSource> series;
    std::vector<std::string> readFiles;
    for (const std::string& input : inputs) {
        sources.push_back(std::make_unique<ConvertedText>());
        ReadInput(input, encoding, notes, in, *sources.back());
        series.push_back({NameForTitle(input), sources.back()->Read.Text});
        if (input != kStandardStream) readFiles.push_back(input);
    }
    const books::Series read = books::ReadSeries(series, making.Series);

    // Episodes are read as parts of one serial: the layout is learnt from all of them at once,
    // so that a short episode reads as well as the whole.
    const ReflowOptions bookRules = making.Smart ? ForReading(rules) : rules;
    std::optional<SmartLayout> layout;
    if (bookRules.SmartReflow && read.Episodes.size() > 1) {
        std::string all;
        for (const books::SeriesEpisode& e : read.Episodes) all.append(e.Story).append(e.Note);
        layout = LearnSmartLayout(all);
    }
    auto convert = [&](std::string_view part) {
        std::string text(part);
        if (layout) ConvertSmartInPlace(text, bookRules, progress, *layout);
        else
            ConvertTextInPlace(text, bookRules, progress);
        return text;
    };
    // A file per episode: each its own text, in the serial's order. One joined file stays one
    // text, so that its titles are read together (parts above episodes).
    std::vector<std::unique_ptr<ConvertedEpisode>> episodes;
    for (const books::SeriesEpisode& e : read.Episodes) {
        auto converted = std::make_unique<ConvertedEpisode>();
        converted->Story = convert(e.Story);
        if (!e.Note.empty()) converted->Notes.push_back({0, convert(e.Note)});
        if (inputs.size() == 1 && !episodes.empty()) {
            ConvertedEpisode& whole = *episodes.front();
            for (Note& note : converted->Notes) whole.Notes.push_back({whole.Story.size() + converted->Story.size(),
                                                                        std::move(note.Text)});
            whole.Story += converted->Story;
            continue;
        }
        if (!converted->Notes.empty()) converted->Notes.front().End = converted->Story.size();
        episodes.push_back(std::move(converted));
    }
    std::vector<books::BookText> parts;
    for (std::size_t i = 0; i < episodes.size(); ++i) {
        const books::SeriesEpisode& e = read.Episodes[i];
        books::BookText part{episodes[i]->Story, &sources[e.Source]->Characters, e.File, true, {}};
        for (const Note& note : episodes[i]->Notes) part.Notes.push_back({note.End, note.Text});
        parts.push_back(std::move(part));
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        CheckUnchanged(inputs[i], sources[i]->Read);
        std::string().swap(sources[i]->Read.Text); // read and converted: the book needs only its characters
    }
    if (const std::string summary = books::SeriesSummary(read); !summary.empty() && notes) notes(summary);

    const std::string& nameSource = inputs.size() > 1 || inputs.front() == kStandardStream ? output : inputs.front();
    std::optional<std::string> bookName;
    if (nameSource != kStandardStream) bookName = NameForTitle(nameSource);
    books::LibzipArchive archive(books::kBookDeflateLevel);
    std::string book = books::MakeBook(parts, bookName, books::BookTime(readFiles), request, archive);
    parts.clear();
    episodes.clear();
    if (toFile) {
        files::WriteFile(output, book, durability, files::WrittenBytes::Released);
    } else {
        out.write(book.data(), static_cast<std::streamsize>(book.size()));
        out.flush();
        if (!out) throw AppError("Cannot write to standard output");
    }
    if (making.ReportPath) files::WriteFile(*making.ReportPath, SeriesReportJson(read), durability);
}

} // namespace tessaline::cli
