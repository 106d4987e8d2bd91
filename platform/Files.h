#pragma once
// File-system services. Paths are native UTF-8 paths with "/" as separator.
// Failures that the user must hear of throw AppError with the program's own text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/AppError.h"

namespace tessaline::files {

// The program's "Cannot open file" error for `path` and the system error `error`.
AppError CannotOpenError(const std::string& path, int error);

// Whole file as bytes. Throws AppError "Cannot open file "<path>". <strerror>".
std::string ReadAll(const std::string& path);

// Empties `buffer` and gives it room for `size` bytes, asking the system to back a large
// buffer with large pages, which saves most of the cost of first touching its memory.
void ReserveLarge(std::string& buffer, std::size_t size);

// A file read from start to end in pieces, for readers that turn the bytes into something
// else on the way and so never hold them twice. Throws the "Cannot open file" error of ReadAll.
class FileReader {
public:
    explicit FileReader(const std::string& path);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // The size the file has as it is opened; 0 where the system does not know (pipes, /proc).
    std::size_t SizeHint() const { return sizeHint_; }

    // Reads the next bytes into `into`, at most `size`; an empty view at end of file.
    std::string_view Read(char* into, std::size_t size);

    // Size of the piece buffers that callers use: large enough that calls cost nothing,
    // small enough to stay in the processor's cache while it is used.
    static constexpr std::size_t kPieceSize = 256 * 1024;

private:
    std::string path_;
    int fd_;
    std::size_t sizeHint_ = 0;
};

// Replaces (or creates) `path` with `bytes` crash-safely: a temporary file in the same folder
// is written, flushed to disk and renamed over the target. On any failure nothing is left
// behind, an existing target is untouched, and AppError "Cannot create file "<path>". <strerror>"
// is thrown.
void WriteAtomically(const std::string& path, std::string_view bytes);

// Whether `path` names an existing file that is not a folder (links followed).
bool IsFile(const std::string& path);

// Whether `path` names an existing folder (links followed).
bool IsFolder(const std::string& path);

enum class EntryKind { File, Folder, Other };

struct FolderEntry {
    std::string Name;
    EntryKind Kind;
};

// The entries of `folder` but "." and "..", hidden ones included, in name order as a file manager
// shows them. A link to a file counts as a file; a link to a folder is not followed (Other).
// Empty when the folder cannot be listed.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// Name order: letter case ignored, runs of digits compared by their value ("2화" before "10화").
bool NameOrderLess(std::string_view a, std::string_view b);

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
