/*
 * Reads one input from a file or standard input, notes what did not read whole, reflows the text
 * in place, checks that the file did not change meanwhile, and writes the result in the chosen
 * encoding to a file or standard output. ReadInput, CheckUnchanged and ReadAndConvert are exposed
 * for other callers; ConvertFile chains them for a text result and one buffer serves from reading
 * to writing.
 */
#include "cli/ConvertFile.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "cli/Messages.h"
#include "system/AppError.h"
#include "system/Files.h"
#include "system/Utf8.h"
#include "textfile/DocumentFile.h"

namespace tessaline::cli {
namespace {

// The bytes of standard input. A stream that cannot be read (closed, a folder, opened for
// writing only) fails with the program's message, not the C++ library's.
std::string ReadStandardInput(std::istream& in) {
    std::string bytes;
    std::string reason;
    try {
        // Reads to the end of the stream; an exception comes only when the stream's exception mask
        // asks for one, and either way badbit is set so the check below fails.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    } catch (const std::ios_base::failure& e) {
        in.setstate(std::ios::badbit);
        // Only an error code of the system or generic category carries a message worth showing;
        // other codes leave reason empty and give the shorter message.
        if (e.code().category() == std::system_category() || e.code().category() == std::generic_category())
            reason = e.code().message();
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit);
    }
    if (!reason.empty()) throw AppError("Cannot read standard input. %s", {reason});
    // Also catches a failure that set badbit without throwing. Reaching the end is no error, so an
    // empty stream gives an empty text.
    if (in.bad()) throw AppError("Cannot read standard input");
    return bytes;
}

DocumentRead ReadSource(const std::string& input, EncodingChoice choice, PrivateCharacters& characters,
                        std::istream& in) {
    if (input != kStandardStream) return ReadDocumentFile(input, choice, characters);
    return DecodeDocumentText(ReadStandardInput(in), choice, characters);
}

std::string ZeroByteNote(const TextFacts& facts) {
    return TrCount("%s byte after a zero byte was not read", "%s bytes after a zero byte were not read",
                   facts.BytesAfterZero);
}

// What did not come through whole, for the notes.
std::string ReadingNote(const TextFacts& facts) {
    std::string parts;
    // Joins the parts with ", " into one sentence, e.g. "3 pieces were no valid …, 1 character
    // found no room and was read as "?"".
    auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
    // UTF-16 found by its zero bytes, without a byte-order mark, is reported because the encoding
    // was inferred.
    if ((facts.Encoding == TextEncoding::Utf16Le || facts.Encoding == TextEncoding::Utf16Be) && !facts.HadMark)
        add(TrFill("read as %s, which its zero bytes show (it has no byte-order mark)",
                   {std::string(EncodingName(facts.Encoding))}));
    if (facts.BytesAfterZero != 0) add(ZeroByteNote(facts));
    if (facts.InvalidSequences != 0)
        add(TrCount("%s piece was no valid %s", "%s pieces were no valid %s", facts.InvalidSequences,
                    {std::string(EncodingName(facts.Encoding))}));
    if (facts.Unplaced != 0)
        add(TrCount("%s character found no room and was read as \"?\"",
                    "%s characters found no room and were read as \"?\"", facts.Unplaced));
    return parts;
}

} // namespace

void ReadInput(const std::string& input, const InputReading& reading, const NoteSink& notes, std::istream& in,
               ConvertedText& into) {
    into.Read = ReadSource(input, reading.Encoding, into.Characters, in);
    const TextFacts& facts = into.Read.Facts;
    // A zero byte ends the reading; without --allow-partial that is a failure rather than a
    // shortened output.
    if (facts.BytesAfterZero != 0 && !reading.AllowPartial)
        throw AppError("Cannot convert \"%s\". %s; --allow-partial converts the text before it",
                       {utf8::Visible(input), ZeroByteNote(facts)});
    // A line is sent only when there is something to say and a sink to take it.
    if (const std::string note = ReadingNote(facts); !note.empty() && notes) notes(utf8::Visible(input) + ": " + note);
}

void CheckUnchanged(const std::string& input, const DocumentRead& read) {
    // Standard input has no identity, so only files are compared with the identity recorded when
    // they were read.
    if (input != kStandardStream && files::IdentityOf(input) != read.Identity)
        throw AppError("Cannot convert \"%s\". It changed while it was read", {utf8::Visible(input)});
}

void ReadAndConvert(const std::string& input, const ReflowOptions& rules, const InputReading& reading,
                    const ProgressSink& progress, const NoteSink& notes, std::istream& in, ConvertedText& into) {
    ReadInput(input, reading, notes, in, into);
    ConvertTextInPlace(into.Read.Text, rules, progress);
    // Checked once the text is converted, so that no change before writing goes unseen.
    CheckUnchanged(input, into.Read);
}

void ConvertFile(const std::string& input, const std::string& output, files::Durability durability,
                 const ReflowOptions& rules, const InputReading& reading, EncodingChoice outputEncoding,
                 const ProgressSink& progress, const NoteSink& notes, std::istream& in, std::ostream& out) {
    const bool toFile = output != kStandardStream;
    // Refused before anything is read, so an output never replaces its own input; standard input
    // and output are exempt.
    if (toFile && input != kStandardStream && files::SameFile(input, output))
        throw AppError("Cannot create file \"%s\". It is the input", {utf8::Visible(output)});

    // The text is converted where it was read and, in CP949 with nothing to map back, written
    // from there: one buffer in all.
    ConvertedText text;
    ReadAndConvert(input, rules, reading, progress, notes, in, text);
    const DocumentRead& read = text.Read;
    const PrivateCharacters& characters = text.Characters;
    std::string& converted = text.Read.Text;
    const std::string shownInput = utf8::Visible(input);

    const OutputForm form = ChooseOutputForm(read.Facts, outputEncoding);
    EncodedText encoded;
    // When the result is CP949 and no private characters need mapping back, the converted buffer
    // already holds the output bytes and no second encoded copy is made.
    const bool asRead = form.Encoding == TextEncoding::Cp949 && !characters.HoldsCharacters();
    if (!asRead) encoded = EncodeDocumentText(converted, characters, form);
    const std::string& bytes = asRead ? converted : encoded.Bytes;
    if (encoded.Replaced != 0 && notes)
        notes(shownInput + ": " +
              TrCount("%s character had no %s form and was written as \"?\"",
                      "%s characters had no %s form and were written as \"?\"", encoded.Replaced,
                      {std::string(EncodingName(form.Encoding))}));

    if (toFile) {
        // Nothing reads the text after this: its memory serves the written file.
        files::WriteFile(output, bytes, durability, files::WrittenBytes::Released);
    } else {
        // Flushed and tested at once, so a closed pipe or full disk is an error here instead of
        // passing unseen.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw AppError("Cannot write to standard output");
    }
}

} // namespace tessaline::cli
