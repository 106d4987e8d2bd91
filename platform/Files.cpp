#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "platform/AppError.h"

namespace tessaline::files {
namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& path, int error) { throw CannotOpenError(path, error); }

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    throw AppError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

// Closes on scope exit unless released; errors from this close are irrelevant because the
// operation has already failed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes in pieces and has the system start putting each on disk at once, so that the flush
// that follows waits for the last pieces only instead of all of them.
bool WriteStartingFlush(int fd, std::string_view bytes) {
    constexpr std::size_t kPiece = 8u << 20;
    off_t written = 0;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, kPiece);
        if (!WriteFully(fd, piece)) return false;
#ifdef SYNC_FILE_RANGE_WRITE
        ::sync_file_range(fd, written, static_cast<off_t>(piece.size()), SYNC_FILE_RANGE_WRITE); // only a hint
#endif
        written += static_cast<off_t>(piece.size());
        bytes.remove_prefix(piece.size());
    }
    return true;
}

std::string FolderPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string RandomSuffix() {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(10, ' ');
    for (char& c : suffix) c = kAlphabet[pick(device)];
    return suffix;
}

// Creates a new hidden file beside the target. Created with 0666 so that the process umask
// applies exactly as for a plain new file (mkstemp would force 0600).
int CreateTemporary(const std::string& folder, std::string& tempPath) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        tempPath = folder + ".tessaline-" + RandomSuffix() + ".tmp";
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file the permission bits of `source` (the file it replaces or moves), if any.
bool CopyPermissions(int fd, const std::string& source) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return errno == ENOENT;
    return ::fchmod(fd, st.st_mode & 07777) == 0;
}

// Writes, flushes and closes the temporary file; false with errno set on the first failure.
bool FillTemporary(FileDescriptor& fd, const std::string& modeSource, std::string_view bytes) {
    if (!CopyPermissions(fd.get(), modeSource) || !WriteStartingFlush(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        return false;
    return ::close(fd.release()) == 0;
}

// Makes the rename itself durable. The target is already replaced at this point, so a failure
// here cannot be reported as "not written"; the data is on disk either way.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes `bytes` into a new hidden file in the folder of `path`, flushed to disk and with the
// permissions of `modeSource` if that exists, and returns its name; on failure removes it and
// throws the program's "Cannot create file" error for `path`.
std::string WriteTemporaryBeside(const std::string& path, std::string_view bytes, const std::string& modeSource) {
    std::string tempPath;
    FileDescriptor fd(CreateTemporary(FolderPart(path), tempPath));
    if (fd.get() < 0) ThrowCannotCreate(path, errno);
    if (!FillTemporary(fd, modeSource, bytes)) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        ThrowCannotCreate(path, error);
    }
    return tempPath;
}

// A move between file systems: the copy is complete on disk before the original goes.
bool MoveAcross(const std::string& from, const std::string& to, bool replace) {
    std::string tempPath;
    try {
        tempPath = WriteTemporaryBeside(to, ReadAll(from), from);
    } catch (const AppError&) {
        return false;
    }
    const bool placed =
        replace ? ::rename(tempPath.c_str(), to.c_str()) == 0 : ::link(tempPath.c_str(), to.c_str()) == 0;
    if (!placed || !replace) ::unlink(tempPath.c_str());
    if (!placed) return false;
    SyncFolder(FolderPart(to));
    ::unlink(from.c_str());
    return true;
}

} // namespace

AppError CannotOpenError(const std::string& path, int error) {
    return AppError("Cannot open file \"" + path + "\". " + std::strerror(error));
}

void ReserveLarge(std::string& buffer, std::size_t size) {
    buffer = std::string();
    buffer.reserve(size);
    constexpr std::uintptr_t kLargePage = 2u << 20;
    const auto data = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t begin = (data + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (data + size) & ~(kLargePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

FileReader::FileReader(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) ThrowCannotOpen(path_, errno);
    FileDescriptor guard(fd_);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowCannotOpen(path_, errno);
    if (S_ISDIR(st.st_mode)) ThrowCannotOpen(path_, EISDIR);
    // Only a hint: files in /proc report 0, and a file may grow while being read.
    if (S_ISREG(st.st_mode)) sizeHint_ = static_cast<std::size_t>(st.st_size);
    guard.release();
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

FileReader::~FileReader() { ::close(fd_); }

std::string_view FileReader::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        if (n >= 0) return {into, static_cast<std::size_t>(n)};
        if (errno != EINTR) ThrowCannotOpen(path_, errno);
    }
}

std::string ReadAll(const std::string& path) {
    FileReader file(path);
    std::string bytes;
    ReserveLarge(bytes, file.SizeHint());
    const auto piece = std::make_unique_for_overwrite<char[]>(FileReader::kPieceSize);
    for (std::string_view read; !(read = file.Read(piece.get(), FileReader::kPieceSize)).empty();) bytes.append(read);
    return bytes;
}

void WriteAtomically(const std::string& path, std::string_view bytes) {
    const std::string tempPath = WriteTemporaryBeside(path, bytes, path);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        ThrowCannotCreate(path, error);
    }
    SyncFolder(FolderPart(path));
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return entries;
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat own {};
        if (::lstat((prefix + name).c_str(), &own) != 0) continue;
        EntryKind kind = EntryKind::Other;
        if (S_ISDIR(own.st_mode)) kind = EntryKind::Folder;
        else if (IsFile(prefix + name)) kind = EntryKind::File; // a link to a file included
        entries.push_back({name, kind});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return NameOrderLess(a.Name, b.Name); });
    return entries;
}

bool NameOrderLess(std::string_view a, std::string_view b) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t iEnd = i, jEnd = j;
            while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
            while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
            std::string_view x = a.substr(i, iEnd - i), y = b.substr(j, jEnd - j);
            while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const auto ca = static_cast<unsigned char>(fold(a[i])), cb = static_cast<unsigned char>(fold(b[j]));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) return j < b.size();
    return a < b; // equal when folded: a fixed order all the same
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool Delete(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool Move(const std::string& from, const std::string& to, bool replace) {
    if (!IsFile(from)) return false;
    if (replace ? ::rename(from.c_str(), to.c_str()) == 0
                : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (!replace && errno == EINVAL && ::link(from.c_str(), to.c_str()) == 0) {
        // A file system without no-replace renames: a hard link fails on an existing name too.
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EXDEV) return false;
    return MoveAcross(from, to, replace);
}

} // namespace tessaline::files
