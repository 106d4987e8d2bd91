#include "web/PageConversion.h"

#include "books/BookName.h"
#include "books/ChapterList.h"
#include "books/MakeBook.h"
#include "books/SerialBook.h"
#include "options/OptionTable.h"
#include "reflow/SmartReflow.h"
#include "textfile/DocumentFile.h"
#include "textfile/ReadingNotes.h"
#include "textfile/Json.h"
#include "web/PageBookArchive.h"

namespace tessaline::web {
namespace {

// The 목차 as the window lists it.
std::string ChaptersJson(std::string_view text, const PrivateCharacters& characters) {
    std::string json = "[";
    for (const books::ChapterEntry& chapter : books::ListChapters(text, characters)) {
        if (json.size() > 1) json += ',';
        json += "{\"title\":" + JsonString(chapter.Title) + ",\"level\":" + std::to_string(chapter.Level) +
                ",\"line\":" + std::to_string(chapter.Line) + "}";
    }
    return json + "]";
}

// The book as the converter makes it of one file, from its text as read (which it takes); what
// is missing or twice among its episodes goes to `summary`.
std::string Book(std::string& source, const PrivateCharacters& characters, const OptionValues& settings,
                 const PageRequest& request, const ProgressSink& progress, std::string& summary) {
    const ProgramOptions& options = settings.Program();
    const ReflowOptions rules = options.ChkBookSmart ? ReadingRules(settings.Rules()) : settings.Rules();
    // As the converter reads a title from a file name: its control characters shown, as a tab.
    const std::string name = books::BookNameOf(request.FileName);
    books::SerialBook serial = books::ConvertSerial(
        {{name, source, &source}}, {&characters}, {options.ChkBookSiteLines, options.ChkBookNotes, options.ChkBookNotesOut},
        [&](std::string_view all) { return PartsConverter(all, rules, progress); });
    summary = books::SeriesSummary(serial.Read);
    PageBookArchive archive(books::kBookDeflateLevel);
    return books::MakeBook(serial.Parts, name, request.Modified, {}, archive);
}

} // namespace

PageResult ConvertForPage(std::string_view bytes, const OptionValues& settings, const PageRequest& request,
                          const ProgressSink& progress, const std::function<void()>& bytesRead) {
    PrivateCharacters characters;
    DocumentRead read = DecodeDocumentText(bytes, settings.Program().Encodings().Input, characters);
    if (bytesRead) bytesRead();
    return ConvertReadForPage(std::move(read), characters, settings, request, progress);
}

PageResult ConvertReadForPage(DocumentRead read, PrivateCharacters& characters, const OptionValues& settings,
                              const PageRequest& request, const ProgressSink& progress) {
    const EncodingChoices encodings = settings.Program().Encodings();
    std::string& text = read.Text;
    const ResultFormat format = settings.Program().CmbResultFormat;
    const bool book = format == ResultFormat::Epub;
    // A book is made from the text as read, the way the converter makes it.
    std::string source = book ? text : std::string();
    ConvertTextInPlace(text, settings.Rules(), progress);

    PageResult result;
    const std::string chapters = ChaptersJson(text, characters);
    const OutputForm form = ChooseOutputForm(read.Facts, encodings.Output);
    std::size_t replaced = 0;
    std::string series;
    if (book) {
        result.Bytes = Book(source, characters, settings, request, progress, series);
        result.Text = DocumentTextToUtf8(text, characters);
    } else if (form.Encoding == TextEncoding::Cp949 && !characters.HoldsCharacters()) {
        // As the converter does: a CP949 result with nothing to map back is the text itself.
        result.Bytes = std::move(text);
    } else {
        EncodedText encoded = EncodeDocumentText(text, characters, form);
        std::string().swap(text);
        result.Bytes = std::move(encoded.Bytes);
        replaced = encoded.Replaced;
    }
    result.Info = "{\"format\":" + JsonString(kResultFormats[static_cast<std::size_t>(format)].Word) +
                  ",\"encoding\":" + JsonString(EncodingName(read.Facts.Encoding)) +
                  ",\"resultEncoding\":" + JsonString(book ? "UTF-8" : EncodingName(form.Encoding)) +
                  ",\"mark\":" + (!book && form.Encoding == TextEncoding::Utf8 && form.Mark ? "true" : "false") +
                  ",\"warning\":" + JsonString(KeepOriginalReason(read.Facts, replaced)) +
                  ",\"series\":" + JsonString(series) + ",\"chapters\":" + chapters + "}";
    return result;
}

} // namespace tessaline::web
