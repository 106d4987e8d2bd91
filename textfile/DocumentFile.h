#pragma once
// How a file's bytes become a document text (CP949 bytes with CR LF after every line) and
// how a document text becomes a file's bytes again.

#include <memory>
#include <string>
#include <string_view>

#include "system/Files.h"
#include "textfile/PrivateCharacters.h"
#include "textfile/TextEncoding.h"

namespace tessaline {

struct DocumentRead {
    std::string Text;
    TextFacts Facts;
    files::FileIdentity Identity; // which file was read (ReadDocumentFile only)
};

// The encoding: the mark FF FE (UTF-16LE), EF BB BF (UTF-8) or FE FF (UTF-16BE); else `choice`;
// else, for Auto, UTF-16 when nearly all zero bytes of the first 64 KB stand on one side of their
// pairs (UTF-16LE on the second, UTF-16BE on the first, HadMark false), UTF-8 when the bytes are
// valid UTF-8 with at least one multi-byte character, and CP949 otherwise. The mark is dropped; the text ends before the first zero byte (UTF-16:
// U+0000); UTF-16 breaks (CR LF, lone CR, lone LF, U+2028) and every other file's breaks (CR LF,
// lone CR, lone LF) become CR LF after every line, the last included. Characters CP949 holds
// become their CP949 bytes; every other character takes a code from `characters`, the
// document's table. CP949 bytes are kept as they are. What cannot be read well is in the facts.
DocumentRead DecodeDocumentText(std::string_view bytes, EncodingChoice choice, PrivateCharacters& characters);

// Reads `path` and decodes it. Throws AppError "Cannot open file ...".
DocumentRead ReadDocumentFile(const std::string& path, EncodingChoice choice, PrivateCharacters& characters);

// A file's bytes handed over in pieces (a browser's file as it streams) and read as
// DecodeDocumentText reads them all, the pieces going straight into the text, so that the file
// is never held whole beside it. The first piece holds the first 64 KB, or all the bytes; a
// UTF-16 file is kept whole, then decoded.
class DocumentReading {
public:
    // `size`: the bytes expected, for room taken at once.
    DocumentReading(std::size_t size, EncodingChoice choice, PrivateCharacters& characters);
    ~DocumentReading();
    DocumentReading(const DocumentReading&) = delete;
    DocumentReading& operator=(const DocumentReading&) = delete;
    void Add(std::string_view piece);
    DocumentRead Finish(); // once, after the last piece

private:
    struct Lines;
    std::size_t size_;
    EncodingChoice choice_;
    PrivateCharacters& characters_;
    bool started_ = false;
    bool whole_ = false; // the bytes kept whole, decoded at the end
    bool utf8Mark_ = false;
    bool reading_ = true; // false after a zero byte
    std::string bytes_;
    DocumentRead read_;
    std::unique_ptr<Lines> lines_;
};

// The form of a saved text.
struct OutputForm {
    TextEncoding Encoding = TextEncoding::Cp949; // Cp949 or Utf8
    bool Mark = false; // UTF-8 only: begin with EF BB BF
    bool LfBreaks = false; // UTF-8 only: every CR LF written as LF
};

// Auto: a file read as UTF-8 is saved as UTF-8, with its mark if it had one; everything else as
// CP949. A UTF-8 text has LF breaks when its source's breaks were all LF.
OutputForm ChooseOutputForm(const TextFacts& source, EncodingChoice choice);

struct EncodedText {
    std::string Bytes;
    std::size_t Replaced = 0; // characters written as "?": no form in the encoding written
};

// The bytes of a document text in `form`. CP949 keeps every byte but the codes of `characters`,
// which become "?" (an unassigned code kept from a CP949 file is written back as it was).
EncodedText EncodeDocumentText(std::string_view text, const PrivateCharacters& characters, const OutputForm& form);

// UTF-8 for showing a piece of document text that starts on a character boundary (a line's
// start, for instance). Bytes that are no character show as `replacement`.
std::string DocumentTextToUtf8(std::string_view text, const PrivateCharacters& characters,
                               std::string_view replacement = "\xEF\xBF\xBD");

} // namespace tessaline
