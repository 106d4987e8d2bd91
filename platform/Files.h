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

// Whether `path` names an existing file that is not a folder (links followed).
bool IsFile(const std::string& path);

// Whether both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// These report failure by their result only: the program carries on silently.

// Deletes the file `path`.
bool Delete(const std::string& path);

// Moves the file `from` to `to`, also onto another file system (copied, flushed, then deleted).
// With `replace` an existing `to` is replaced in one step; without it the move fails when `to`
// exists. On failure `from` stays where it was.
bool Move(const std::string& from, const std::string& to, bool replace);

} // namespace tessaline::files
