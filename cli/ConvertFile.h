#pragma once
// Converting one file: read it, reflow it, write the result. Every way of running the
// converter comes down to this.

#include <functional>
#include <iosfwd>
#include <string>

#include "system/Files.h"
#include "textfile/DocumentFile.h"
#include "textfile/TextEncoding.h"
#include "reflow/Pipeline.h"
#include "reflow/ReflowOptions.h"

namespace tessaline::cli {

// As an INPUT, standard input; as an OUTPUT, standard output.
inline constexpr const char* kStandardStream = "-";

// Receives what the user should know of a file that converted: parts of it that could not be
// read, characters written as "?". One line each, without the program's name.
using NoteSink = std::function<void(const std::string&)>;

// How an INPUT is read: the encoding of a file without a byte-order mark, and whether a file whose
// reading stopped early (at a zero byte) is converted as far as it was read; otherwise it fails,
// so that no part of a text is lost unasked.
struct InputReading {
    EncodingChoice Encoding = EncodingChoice::Auto;
    bool AllowPartial = false;
};

// A converted text with the table of the characters it holds beyond CP949.
struct ConvertedText {
    DocumentRead Read; // Read.Text is the converted text
    PrivateCharacters Characters;
};

// Reads `input` ("-" reads `in`) as `reading` says, unconverted; what did not read well goes to
// `notes`. Throws AppError, also for a reading that stopped early unless `reading` allows it.
void ReadInput(const std::string& input, const InputReading& reading, const NoteSink& notes, std::istream& in,
               ConvertedText& into);

// Throws AppError when `input` changed since `read` read it (a download, an editor's save), so
// that a text read half old, half new is never written.
void CheckUnchanged(const std::string& input, const DocumentRead& read);

// Reads `input` ("-" reads `in`) as `reading` says and converts it with `rules`; what did not
// read well goes to `notes`. Throws AppError as ReadInput does, and when the file changes while
// it is read.
void ReadAndConvert(const std::string& input, const ReflowOptions& rules, const InputReading& reading,
                    const ProgressSink& progress, const NoteSink& notes, std::istream& in, ConvertedText& into);

// Converts `input` ("-" reads `in`) with `rules` and writes the result to `output` ("-" writes
// to `out`), reading as `reading` says and writing in `outputEncoding`. An output file replaces an
// earlier one only once it is completely written, and is on disk by then when `durability` says
// OnDisk; an output that is the input itself is refused. Throws AppError with the program's
// message.
void ConvertFile(const std::string& input, const std::string& output, files::Durability durability,
                 const ReflowOptions& rules, const InputReading& reading, EncodingChoice outputEncoding,
                 const ProgressSink& progress, const NoteSink& notes, std::istream& in, std::ostream& out);

} // namespace tessaline::cli
