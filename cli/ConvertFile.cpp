#include "cli/ConvertFile.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "system/AppError.h"
#include "system/Files.h"
#include "system/Utf8.h"
#include "textfile/DocumentFile.h"

namespace tessaline::cli {
namespace {

DocumentRead ReadSource(const std::string& input, EncodingChoice choice, PrivateCharacters& characters,
                        std::istream& in) {
    if (input != kStandardStream) return ReadDocumentFile(input, choice, characters);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) throw AppError("Cannot read standard input");
    return DecodeDocumentText(bytes, choice, characters);
}

// "1 byte was" or "2 bytes were": `one` and `many` are the phrase for one and for more.
std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What did not come through whole, for the notes.
std::string ReadingNote(const TextFacts& facts) {
    std::string parts;
    auto add = [&](std::size_t count, const std::string& one, const std::string& many) {
        if (count != 0) parts += (parts.empty() ? "" : ", ") + Counted(count, one, many);
    };
    add(facts.BytesAfterZero, "byte after a zero byte was not read", "bytes after a zero byte were not read");
    const std::string encoding(EncodingName(facts.Encoding));
    add(facts.InvalidSequences, "piece was no valid " + encoding, "pieces were no valid " + encoding);
    add(facts.Unplaced, "character found no room and was read as \"?\"",
        "characters found no room and were read as \"?\"");
    return parts;
}

} // namespace

void ConvertFile(const std::string& input, const std::string& output, files::Durability durability,
                 const ReflowOptions& rules, const EncodingChoices& encodings, const ProgressSink& progress,
                 const NoteSink& notes, std::istream& in, std::ostream& out) {
    const bool toFile = output != kStandardStream;
    if (toFile && input != kStandardStream && files::SameFile(input, output))
        throw AppError("Cannot create file \"%s\". It is the input", {utf8::Visible(output)});

    // The text is converted where it was read and, in CP949 with nothing to map back, written
    // from there: one buffer in all.
    PrivateCharacters characters;
    DocumentRead read = ReadSource(input, encodings.Input, characters, in);
    const std::string shownInput = utf8::Visible(input);
    if (const std::string note = ReadingNote(read.Facts); !note.empty() && notes) notes(shownInput + ": " + note);
    std::string& converted = read.Text;
    ConvertTextInPlace(converted, rules, progress);
    // A file written meanwhile (a download, an editor's save) may have been read half old, half
    // new; checked once the text is converted, so that no change before writing goes unseen.
    if (input != kStandardStream && files::IdentityOf(input) != read.Identity)
        throw AppError("Cannot convert \"%s\". It changed while it was read", {shownInput});

    const OutputForm form = ChooseOutputForm(read.Facts, encodings.Output);
    EncodedText encoded;
    const bool asRead = form.Encoding == TextEncoding::Cp949 && !characters.HoldsCharacters();
    if (!asRead) encoded = EncodeDocumentText(converted, characters, form);
    const std::string& bytes = asRead ? converted : encoded.Bytes;
    if (encoded.Replaced != 0 && notes)
        notes(shownInput + ": " + Counted(encoded.Replaced, "character had no ", "characters had no ") +
              std::string(EncodingName(form.Encoding)) + (encoded.Replaced == 1 ? " form and was" : " form and were") +
              " written as \"?\"");

    if (toFile) {
        // Nothing reads the text after this: its memory serves the written file.
        files::WriteFile(output, bytes, durability, files::WrittenBytes::Released);
    } else {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw AppError("Cannot write to standard output");
    }
}

} // namespace tessaline::cli
