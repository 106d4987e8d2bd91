#include "cli/ConvertFile.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "platform/AppError.h"
#include "platform/DocumentFile.h"
#include "platform/Files.h"

namespace tessaline::cli {
namespace {

DocumentRead ReadSource(const std::string& input, EncodingChoice choice, PrivateCharacters& characters,
                        std::istream& in) {
    if (input != kStandardStream) return ReadDocumentFile(input, choice, characters);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) throw AppError("Cannot read standard input");
    return DecodeDocumentText(bytes, choice, characters);
}

// What did not come through whole, for the notes.
std::string ReadingNote(const TextFacts& facts) {
    std::string parts;
    auto add = [&](std::size_t count, const std::string& what) {
        if (count != 0) parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    };
    add(facts.BytesAfterZero, "bytes after a zero byte were not read");
    add(facts.InvalidSequences, "pieces were no valid " + std::string(EncodingName(facts.Encoding)));
    add(facts.Unplaced, "characters found no room and were read as \"?\"");
    return parts;
}

} // namespace

void ConvertFile(const std::string& input, const std::string& output, const ReflowOptions& rules,
                 const EncodingChoices& encodings, const ProgressSink& progress, const NoteSink& notes,
                 std::istream& in, std::ostream& out) {
    const bool toFile = output != kStandardStream;
    if (toFile && input != kStandardStream && files::SameFile(input, output))
        throw AppError("Cannot create file \"" + output + "\". It is the input");

    // The text is converted where it was read and, in CP949 with nothing to map back, written
    // from there: one buffer in all.
    PrivateCharacters characters;
    DocumentRead read = ReadSource(input, encodings.Input, characters, in);
    if (const std::string note = ReadingNote(read.Facts); !note.empty() && notes) notes(input + ": " + note);
    std::string& converted = read.Text;
    ConvertTextInPlace(converted, rules, progress);

    const OutputForm form = ChooseOutputForm(read.Facts, encodings.Output);
    EncodedText encoded;
    const bool asRead = form.Encoding == TextEncoding::Cp949 && !characters.HoldsCharacters();
    if (!asRead) encoded = EncodeDocumentText(converted, characters, form);
    const std::string& bytes = asRead ? converted : encoded.Bytes;
    if (encoded.Replaced != 0 && notes)
        notes(input + ": " + std::to_string(encoded.Replaced) + " characters had no " +
              std::string(EncodingName(form.Encoding)) + " form and were written as \"?\"");

    if (toFile) {
        files::WriteFile(output, bytes);
    } else {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw AppError("Cannot write to standard output");
    }
}

} // namespace tessaline::cli
