#pragma once
// File-system services. Paths are bytes with "/" as separator, exactly as the file system holds
// them (they need not be UTF-8); a path holding a NUL byte names no file and is refused.
// Failures that the user must hear of throw AppError with the program's own text, which shows
// the path with its invalid bytes made visible.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "system/AppError.h"

namespace tessaline::files {

// The reason given for anything but a regular file (a FIFO, a device, a socket).
inline constexpr const char* kNotARegularFile = "Not a regular file";

// An error value of the program's own beside the system's errno values: anything but a regular
// file (a FIFO, a device, a socket).
inline constexpr int kNotRegular = -1;

// The program's "Cannot open file" error for `path`, with the system error `error` (an errno
// value or kNotRegular).
AppError CannotOpenError(const std::string& path, int error);

// Which file an open found: when any of these differs later, the name holds another file or the
// file has changed since.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Whole file as bytes, and what was read when `identity` is given. Only a regular file is read:
// a FIFO, device or socket is refused at once, without waiting for it. Throws AppError
// "Cannot open file "<path>". <reason>".
std::string ReadAll(const std::string& path, FileIdentity* identity = nullptr);

// Makes the memory pages of [data, data + size) ready for writing on a second core while this
// thread goes on, so that a writer coming from the front of a fresh buffer finds the far part
// ready instead of waiting for each page. Does nothing for small ranges or on one core. The
// range must stay where it is until Stop or the destructor has waited for the other core.
class PagesReadied {
public:
    PagesReadied(char* data, std::size_t size);
    ~PagesReadied() { Stop(); }
    // Waits for the other core, after which it touches nothing: call it before the buffer moves.
    void Stop();
    PagesReadied(const PagesReadied&) = delete;
    PagesReadied& operator=(const PagesReadied&) = delete;

private:
    std::thread readying_;
};

// A regular file read from start to end in pieces, for readers that turn the bytes into
// something else on the way and so never hold them twice. Throws the "Cannot open file" error
// of ReadAll, and refuses what ReadAll refuses.
class FileReader {
public:
    explicit FileReader(const std::string& path);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // The size the file has as it is opened; 0 where the system does not know (/proc).
    std::size_t SizeHint() const { return sizeHint_; }

    // Which file was opened.
    const FileIdentity& Identity() const { return identity_; }

    // Reads the next bytes into `into`, at most `size`; an empty view at end of file.
    std::string_view Read(char* into, std::size_t size);

    // Size of the piece buffers that callers use: large enough that calls cost nothing,
    // small enough to stay in the processor's cache while it is used.
    static constexpr std::size_t kPieceSize = 256 * 1024;

private:
    std::string path_;
    int fd_;
    std::size_t sizeHint_ = 0;
    FileIdentity identity_;
};

// The identity of the file at `path` now (links followed); nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// How far a write goes before WriteFile returns. OnDisk: the new bytes and their name are flushed
// to disk, so that they survive a power cut; needed wherever the old file may go right after.
// BySystem: written like any program's output and left to the system to put on disk in its own
// time, which costs no wait; a crash soon after may lose the new bytes, but a reader never sees
// a half-written file.
enum class Durability { OnDisk, BySystem };

// What becomes of the memory under the bytes WriteFile writes. Released: the caller has no more
// use for them, so as each piece is written its memory goes back to the system, which reuses it
// for the file instead of fresh memory. The bytes no longer hold the text afterwards, even when
// the write fails (the target keeps its old bytes then, as always).
enum class WrittenBytes { Kept, Released };

// Replaces (or creates) the file `path` with `bytes` so that a failure never leaves a half-written
// file: a temporary file beside the target is written (and, OnDisk, flushed to disk) and renamed
// over it. The target keeps its permissions. What a direct write would do stays true: a
// write-protected file is not replaced, and a symbolic link stays and the file it points to gets
// the bytes. A file with several hard links is replaced like any other: the name written gets the
// new bytes, its other names keep the old ones. A temporary name fits wherever the target's name
// fits; the temporary files of a run killed while writing are removed by the next write into
// that folder. On failure nothing is left behind, an existing target keeps its bytes, and
// AppError "Cannot create file "<path>". <reason>" is thrown.
void WriteFile(const std::string& path, std::string_view bytes, Durability durability = Durability::OnDisk,
               WrittenBytes after = WrittenBytes::Kept);

enum class PathKind { Missing, File, Folder, Other };

// What `path` names, links followed: a regular file, a folder, anything else (FIFO, device,
// socket), or nothing.
PathKind KindOf(const std::string& path);

// Whether `path` names an existing regular file (links followed).
inline bool IsFile(const std::string& path) { return KindOf(path) == PathKind::File; }

// Whether `path` names an existing folder (links followed).
inline bool IsFolder(const std::string& path) { return KindOf(path) == PathKind::Folder; }

// A regular file; a folder; a FIFO, device or socket (Special); anything else, such as a link to
// a folder or a dangling link (Other).
enum class EntryKind { File, Folder, Special, Other };

struct FolderEntry {
    std::string Name;
    EntryKind Kind;
    int Error = 0; // Other: why the entry, or what its link names, could not be examined
};

// The entries of `folder` but "." and "..", hidden ones included, in name order as a file manager
// shows them. A link counts as what it points to, but a link to a folder is not followed (Other).
// Empty when the folder cannot be listed, and then `error` (when given) says why.
std::vector<FolderEntry> ListFolder(const std::string& folder, int* error = nullptr);

// Name order: letter case ignored, runs of digits compared by their value ("2화" before "10화").
bool NameOrderLess(std::string_view a, std::string_view b);

// Whether both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// What a delete or a move did: done, or the reason it failed (the system's text).
class Outcome {
public:
    static Outcome Done() { return Outcome(std::string()); }
    static Outcome Failed(std::string reason) { return Outcome(std::move(reason)); }
    explicit operator bool() const { return reason_.empty(); }
    const std::string& Reason() const { return reason_; }

private:
    explicit Outcome(std::string reason) : reason_(std::move(reason)) {}
    std::string reason_;
};

// Deletes the file `path`.
Outcome Delete(const std::string& path);

// Moves the regular file `from` to `to`: renamed where one file system holds both names (also one
// without hard links), otherwise copied, flushed to disk and then deleted. With `replace` an
// existing `to` is replaced in one step; without it the move fails when `to` exists. On failure
// `from` stays where it was and `to` as it was.
Outcome Move(const std::string& from, const std::string& to, bool replace);

} // namespace tessaline::files
