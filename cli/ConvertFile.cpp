#include "cli/ConvertFile.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "platform/AppError.h"
#include "platform/DocumentFile.h"
#include "platform/Files.h"

namespace tessaline::cli {
namespace {

std::string ReadSource(const std::string& input, std::istream& in) {
    if (input != kStandardStream) return ReadDocumentText(input);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) throw AppError("Cannot read standard input");
    return DocumentTextFromBytes(bytes);
}

} // namespace

void ConvertFile(const std::string& input, const std::string& output, const ReflowOptions& rules,
                 const ProgressSink& progress, std::istream& in, std::ostream& out) {
    const bool toFile = output != kStandardStream;
    if (toFile && input != kStandardStream && files::SameFile(input, output))
        throw AppError("Cannot create file \"" + output + "\". It is the input");

    // The text is converted where it was read and written from there: one buffer in all.
    std::string converted = ReadSource(input, in);
    ConvertTextInPlace(converted, rules, progress);

    if (toFile) {
        files::WriteAtomically(output, converted);
    } else {
        out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
        out.flush();
        if (!out) throw AppError("Cannot write to standard output");
    }
}

} // namespace tessaline::cli
