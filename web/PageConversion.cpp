#include "web/PageConversion.h"

#include <algorithm>

#include "books/ChapterFinder.h"
#include "books/MakeBook.h"
#include "options/OptionTable.h"
#include "textfile/DocumentFile.h"
#include "textfile/ReadingNotes.h"
#include "web/Json.h"
#include "web/StoredBookArchive.h"

namespace tessaline::web {
namespace {

std::string ChaptersJson(std::string_view text, const PrivateCharacters& characters) {
    std::string json = "[";
    std::size_t line = 0, counted = 0;
    for (const books::Heading& heading : books::FindChapters(text)) {
        line += static_cast<std::size_t>(std::count(text.begin() + counted, text.begin() + heading.Begin, '\n'));
        counted = heading.Begin;
        if (json.size() > 1) json += ',';
        json += "{\"title\":" +
                JsonString(DocumentTextToUtf8(text.substr(heading.Begin, heading.End - heading.Begin), characters)) +
                ",\"level\":" + std::to_string(heading.Level) + ",\"line\":" + std::to_string(line) + "}";
    }
    return json + "]";
}

// The book as the converter makes it of one file.
std::string Book(std::string_view text, const PrivateCharacters& characters, const PageRequest& request) {
    StoredBookArchive archive;
    return books::MakeBook({{text, &characters, request.FileName}}, request.FileName, request.Modified, {}, archive);
}

} // namespace

PageResult ConvertForPage(std::string_view bytes, const OptionValues& settings, const PageRequest& request,
                          const ProgressSink& progress, const std::function<void()>& bytesRead) {
    const EncodingChoices encodings = settings.Program().Encodings();
    PrivateCharacters characters;
    DocumentRead read = DecodeDocumentText(bytes, encodings.Input, characters);
    if (bytesRead) bytesRead();
    std::string& text = read.Text;
    ConvertTextInPlace(text, settings.Rules(), progress);

    PageResult result;
    const std::string chapters = ChaptersJson(text, characters);
    const OutputForm form = ChooseOutputForm(read.Facts, encodings.Output);
    std::size_t replaced = 0;
    const ResultFormat format = settings.Program().CmbResultFormat;
    const bool book = format == ResultFormat::Epub;
    if (book) {
        result.Bytes = Book(text, characters, request);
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
                  ",\"warning\":" + JsonString(KeepOriginalReason(read.Facts, replaced)) + ",\"chapters\":" + chapters +
                  "}";
    return result;
}

} // namespace tessaline::web
