#pragma once
// File-system services. Paths are native UTF-8 paths with "/" as separator.
// Failures that the user must hear of throw AppError with the program's own text.

#include <string>
#include <string_view>

namespace tessaline::files {

// Whole file as bytes. Throws AppError "Cannot open file "<path>". <strerror>".
std::string ReadAll(const std::string& path);

// Replaces (or creates) `path` with `bytes` crash-safely: a temporary file in the same folder
// is written, flushed to disk and renamed over the target. On any failure nothing is left
// behind, an existing target is untouched, and AppError "Cannot create file "<path>". <strerror>"
// is thrown.
void WriteAtomically(const std::string& path, std::string_view bytes);

} // namespace tessaline::files
