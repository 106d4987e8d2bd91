#include "system/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "system/AppError.h"
#include "system/Beside.h"
#include "system/LargePages.h"
#include "system/NoReplaceRename.h"
#include "system/Utf8.h"

namespace tessaline::files {
namespace {

std::string ReasonText(int error) { return error == kNotRegular ? kNotARegularFile : std::strerror(error); }

bool HoldsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    if (error == kNotRegular) throw AppError("Cannot create file \"%s\". Not a regular file", {utf8::Visible(path)});
    throw AppError("Cannot create file \"%s\". %s", {utf8::Visible(path), ReasonText(error)});
}

// Closes on scope exit unless released; errors from this close are irrelevant because the
// operation has already failed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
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

FileIdentity IdentityFrom(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Opens the regular file `path` for reading: the descriptor, or -1 with the failure in `error`.
// Nothing but a regular file is opened at all: opening a FIFO waits for a writer, and a device
// may never end.
int OpenRegular(const std::string& path, struct stat& st, int& error) {
    error = 0;
    if (HoldsNul(path)) error = EINVAL;
    else if (::stat(path.c_str(), &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
    if (error != 0) return -1;
    // Non-blocking in case the name has become a FIFO since; a regular file ignores the flag.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) error = errno;
    else if (::fstat(fd.get(), &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
    return error != 0 ? -1 : fd.release();
}

// Reads the regular file `path` into `out`; 0, or the failure.
int ReadRegular(const std::string& path, std::string& out) {
    struct stat st {};
    int error = 0;
    FileDescriptor fd(OpenRegular(path, st, error));
    if (fd.get() < 0) return error;
    out.clear();
    char piece[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        out.append(piece, static_cast<std::size_t>(n));
    }
}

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

// Writes in pieces. OnDisk: the system starts putting each piece on disk at once, so that the
// flush that follows waits for the last pieces only. Released: the memory under each written
// piece goes back to the system, which takes it for the file's next pieces instead of fresh
// memory (whole large pages only, so that none is split).
bool WritePieces(int fd, std::string_view bytes, Durability durability, WrittenBytes after) {
    constexpr std::size_t kPiece = 8u << 20;
    const char* released = bytes.data();
    off_t written = 0;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, kPiece);
        if (!WriteFully(fd, piece)) return false;
#ifdef SYNC_FILE_RANGE_WRITE
        if (durability == Durability::OnDisk)
            ::sync_file_range(fd, written, static_cast<off_t>(piece.size()), SYNC_FILE_RANGE_WRITE); // only a hint
#endif
        if (after == WrittenBytes::Released) {
            // From the start, not from the last piece: a large page across two pieces goes too.
            pages::GiveBack(released, piece.data() + piece.size());
        }
        written += static_cast<off_t>(piece.size());
        bytes.remove_prefix(piece.size());
    }
    return true;
}

std::string FolderPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string RandomText(std::size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string text(length, ' ');
    for (char& c : text) c = kAlphabet[pick(device)];
    return text;
}

constexpr std::string_view kTemporaryHead = ".tessaline-", kTemporaryTail = ".tmp";
constexpr std::size_t kTemporaryRandom = 10;
constexpr std::size_t kTemporarySize = kTemporaryHead.size() + kTemporaryRandom + kTemporaryTail.size();

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Whether `name` is one that CreateTemporary gives, and so this program's to remove.
bool IsOwnTemporaryName(std::string_view name) {
    if (name.size() != kTemporarySize || !name.starts_with(kTemporaryHead) || !name.ends_with(kTemporaryTail))
        return false;
    const std::string_view random = name.substr(kTemporaryHead.size(), kTemporaryRandom);
    return std::all_of(random.begin(), random.end(), IsLetterOrDigit);
}

// A fresh temporary name for a file in `folder`: the program's own kind where the whole path
// leaves room for it, else one no longer than `room` bytes, the length of the name it stands
// beside, which fits wherever that name fits.
std::string TemporaryName(const std::string& folder, std::size_t room) {
    if (folder.size() + kTemporarySize < PATH_MAX)
        return std::string(kTemporaryHead) + RandomText(kTemporaryRandom) + std::string(kTemporaryTail);
    std::string name = room >= 2 ? "." : "";
    name += RandomText(room >= 2 ? std::min(room - 1, kTemporaryRandom) : 1);
    return name;
}

// A file younger than this may have been made a moment ago and not be locked yet.
constexpr std::int64_t kLeftoverAgeSeconds = 5;

// Removes the temporary files of writers that are gone, such as a run killed while it wrote:
// files of this program's own names that no writer holds locked (CreateTemporary locks each
// until its name is gone) and that were not made just now. Anything else stays, whatever it is.
void RemoveLeftoverTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    const int folderFd = ::dirfd(dir);
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsOwnTemporaryName(entry->d_name)) continue;
        FileDescriptor fd(::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        struct stat there {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            now - static_cast<std::int64_t>(st.st_mtim.tv_sec) < kLeftoverAgeSeconds ||
            ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was looked at, not one that took its name meanwhile.
        if (::fstatat(folderFd, entry->d_name, &there, AT_SYMLINK_NOFOLLOW) == 0 && there.st_dev == st.st_dev &&
            there.st_ino == st.st_ino)
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Looks for leftovers once per folder and run: a folder of many outputs is listed once.
void RemoveLeftoverTemporariesOnce(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        const std::lock_guard lock(mutex);
        if (!swept.insert(folder).second) return;
    }
    RemoveLeftoverTemporaries(folder);
}

// Creates a new file beside `besides` under a temporary name, locked for as long as it has that
// name. Created with 0666 so that the process umask applies exactly as for a plain new file
// (mkstemp would force 0600).
int CreateTemporary(const std::string& besides, std::string& tempPath) {
    constexpr int kAttempts = 100;
    const std::string folder = FolderPart(besides), name = NamePart(besides);
    RemoveLeftoverTemporariesOnce(folder);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string tempName = TemporaryName(folder, name.size());
        if (tempName == name) continue;
        tempPath = folder + tempName;
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB); // where the file system has no locks, leftovers stay
            return fd;
        }
        if (errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives a new file the permission bits (and, where allowed, the owner) of the file it replaces
// or copies.
bool TakeOver(int fd, const struct stat* source) {
    if (!source) return true;
    // Only a privileged process may give a file away; for anyone else the owner stays theirs.
    if (::fchown(fd, source->st_uid, source->st_gid) != 0 && errno != EPERM) return false;
    return ::fchmod(fd, source->st_mode & 07777) == 0;
}

// Writes, flushes as `durability` asks and closes a new file; false with errno set on the first
// failure.
bool Fill(FileDescriptor& fd, const struct stat* source, std::string_view bytes, Durability durability,
          WrittenBytes after = WrittenBytes::Kept) {
    if (!TakeOver(fd.get(), source) || !WritePieces(fd.get(), bytes, durability, after)) return false;
    if (durability == Durability::OnDisk && ::fsync(fd.get()) != 0) return false;
    return ::close(fd.release()) == 0;
}

// Makes a rename itself durable. The target is already in place at this point, so a failure
// here cannot be reported as "not written"; the data is on disk either way.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary file beside the file it stands in for, locked until its name is gone.
struct Temporary {
    std::string Path;
    FileDescriptor Lock{-1};
};

// Writes `bytes` into a new temporary file beside `besides`, flushed as `durability` asks; 0 or
// the failure in `error`, with nothing left behind on failure.
Temporary WriteTemporaryBeside(const std::string& besides, std::string_view bytes, const struct stat* source,
                               Durability durability, int& error, WrittenBytes after = WrittenBytes::Kept) {
    Temporary temporary;
    FileDescriptor fd(CreateTemporary(besides, temporary.Path));
    error = fd.get() < 0 ? errno : 0;
    if (error != 0) return {};
    // A second descriptor of the same open file keeps the lock once Fill has closed the first.
    temporary.Lock = FileDescriptor(::dup(fd.get()));
    if (!Fill(fd, source, bytes, durability, after)) {
        error = errno;
        ::unlink(temporary.Path.c_str());
        return {};
    }
    return temporary;
}

// Renames the temporary file over `to`: 0, or the failure, with the temporary file gone.
int RenameOver(const Temporary& temporary, const std::string& to) {
    if (::rename(temporary.Path.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(temporary.Path.c_str());
    return error;
}

// The name a write to `path` ends at: symbolic links at its end are followed (a dangling one to
// the name it points to), so that the link stays and the file it points to gets the bytes.
int FollowLinks(const std::string& path, std::string& target) {
    constexpr int kMaxLinks = 40;
    target = path;
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::string pointee(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), pointee.data(), pointee.size());
        if (n < 0) return errno;
        pointee.resize(static_cast<std::size_t>(n));
        target = pointee.starts_with('/') ? pointee : FolderPart(target) + pointee;
    }
    return ELOOP;
}

// Replaces `target` by a temporary file renamed over it, both flushed as `durability` asks.
void ReplaceByRename(const std::string& path, const std::string& target, std::string_view bytes,
                     const struct stat* existing, Durability durability, WrittenBytes after) {
    int error = 0;
    const Temporary temporary = WriteTemporaryBeside(target, bytes, existing, durability, error, after);
    if (error != 0) ThrowCannotCreate(path, error);
    if ((error = RenameOver(temporary, target)) != 0) ThrowCannotCreate(path, error);
    if (durability == Durability::OnDisk) SyncFolder(FolderPart(target));
}

// Places a flushed copy of `bytes` at `to`, which must not exist yet: claimed with an exclusive
// create, so that a file that appears meanwhile is never replaced.
int PlaceNew(const std::string& to, std::string_view bytes, const struct stat& source) {
    FileDescriptor fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) return errno;
    if (!Fill(fd, &source, bytes, Durability::OnDisk)) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    SyncFolder(FolderPart(to));
    return 0;
}

// A move between file systems: the copy is complete on disk before the original goes.
Outcome MoveAcross(const std::string& from, const std::string& to, bool replace, const struct stat& source) {
    std::string bytes;
    int error = ReadRegular(from, bytes);
    if (error != 0) return Outcome::Failed(ReasonText(error));
    if (replace) {
        const Temporary temporary = WriteTemporaryBeside(to, bytes, &source, Durability::OnDisk, error);
        if (error != 0) return Outcome::Failed(ReasonText(error));
        if ((error = RenameOver(temporary, to)) != 0) return Outcome::Failed(ReasonText(error));
        SyncFolder(FolderPart(to));
    } else if ((error = PlaceNew(to, bytes, source)) != 0) {
        return Outcome::Failed(ReasonText(error));
    }
    if (::unlink(from.c_str()) != 0) {
        // The original stays: so does nothing else, where that can still be undone.
        error = errno;
        if (!replace) ::unlink(to.c_str());
        return Outcome::Failed(ReasonText(error));
    }
    return Outcome::Done();
}

// A move on a file system that knows no no-replace rename: the name is claimed with an
// exclusive create first, and the original renamed over that claim.
Outcome MoveOntoClaimedName(const std::string& from, const std::string& to, const struct stat& source) {
    FileDescriptor claim(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (claim.get() < 0) return Outcome::Failed(ReasonText(errno));
    if (::rename(from.c_str(), to.c_str()) == 0) return Outcome::Done();
    const int error = errno;
    ::unlink(to.c_str());
    if (error == EXDEV) return MoveAcross(from, to, false, source);
    return Outcome::Failed(ReasonText(error));
}

} // namespace

AppError CannotOpenError(const std::string& path, int error) {
    if (error == kNotRegular) return AppError("Cannot open file \"%s\". Not a regular file", {utf8::Visible(path)});
    return AppError("Cannot open file \"%s\". %s", {utf8::Visible(path), ReasonText(error)});
}

PagesReadied::PagesReadied(char* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    if (!TwoCoresPay(size)) return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    try {
        // Only a head start: a kernel without MADV_POPULATE_WRITE refuses it, and the pages come
        // one by one as before.
        readying_ =
            std::thread([begin, end] { ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); });
    } catch (const std::system_error&) {
    }
#else
    (void)data;
    (void)size;
#endif
}

void PagesReadied::Stop() {
    if (readying_.joinable()) readying_.join();
}

FileReader::FileReader(const std::string& path) : path_(path) {
    struct stat st {};
    int error = 0;
    fd_ = OpenRegular(path, st, error);
    if (fd_ < 0) throw CannotOpenError(path_, error);
    // Only a hint: files in /proc report 0, and a file may grow while being read.
    sizeHint_ = static_cast<std::size_t>(st.st_size);
    identity_ = IdentityFrom(st);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

FileReader::~FileReader() { ::close(fd_); }

std::string_view FileReader::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        if (n >= 0) return {into, static_cast<std::size_t>(n)};
        if (errno != EINTR) throw CannotOpenError(path_, errno);
    }
}

std::string ReadAll(const std::string& path, FileIdentity* identity) {
    FileReader file(path);
    if (identity) *identity = file.Identity();
    std::string bytes;
    pages::ReserveLarge(bytes, file.SizeHint());
    const std::unique_ptr<char[]> piece(new char[FileReader::kPieceSize]); // left unset: read into
    for (std::string_view read; !(read = file.Read(piece.get(), FileReader::kPieceSize)).empty();) bytes.append(read);
    return bytes;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (HoldsNul(path) || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return IdentityFrom(st);
}

void WriteFile(const std::string& path, std::string_view bytes, Durability durability, WrittenBytes after) {
    if (HoldsNul(path)) ThrowCannotCreate(path, EINVAL);
    std::string target;
    if (const int error = FollowLinks(path, target); error != 0) ThrowCannotCreate(path, error);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) ThrowCannotCreate(path, errno);
        ReplaceByRename(path, target, bytes, nullptr, durability, after);
        return;
    }
    if (S_ISDIR(st.st_mode)) ThrowCannotCreate(path, EISDIR);
    if (!S_ISREG(st.st_mode)) ThrowCannotCreate(path, kNotRegular);
    // The permission a direct write needs; renaming over the file would not ask for it.
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) ThrowCannotCreate(path, errno);
    if (::fstat(fd.get(), &st) != 0) ThrowCannotCreate(path, errno);
    if (!S_ISREG(st.st_mode)) ThrowCannotCreate(path, kNotRegular);
    // A file with other hard links, too: the name gets a new file and the other names keep the
    // old bytes, so that no moment ever shows a file half old, half new under any name.
    ReplaceByRename(path, target, bytes, &st, durability, after);
}

PathKind KindOf(const std::string& path) {
    struct stat st {};
    if (HoldsNul(path) || ::stat(path.c_str(), &st) != 0) return PathKind::Missing;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, int* error) {
    std::vector<FolderEntry> entries;
    if (error) *error = 0;
    if (HoldsNul(folder)) {
        if (error) *error = EINVAL;
        return entries;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        if (error) *error = errno;
        return entries;
    }
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = prefix + name;
        struct stat own {};
        if (::lstat(path.c_str(), &own) != 0) {
            entries.push_back({name, EntryKind::Other, errno});
            continue;
        }
        if (S_ISDIR(own.st_mode)) {
            entries.push_back({name, EntryKind::Folder});
            continue;
        }
        struct stat behind {}; // links to files followed
        if (::stat(path.c_str(), &behind) != 0) entries.push_back({name, EntryKind::Other, errno});
        else if (S_ISREG(behind.st_mode))
            entries.push_back({name, EntryKind::File});
        else
            entries.push_back({name, S_ISDIR(behind.st_mode) ? EntryKind::Other : EntryKind::Special});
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
    const auto first = IdentityOf(a), second = IdentityOf(b);
    return first && second && first->Device == second->Device && first->Inode == second->Inode;
}

Outcome Delete(const std::string& path) {
    if (HoldsNul(path)) return Outcome::Failed(ReasonText(EINVAL));
    return ::unlink(path.c_str()) == 0 ? Outcome::Done() : Outcome::Failed(ReasonText(errno));
}

Outcome Move(const std::string& from, const std::string& to, bool replace) {
    if (HoldsNul(from) || HoldsNul(to)) return Outcome::Failed(ReasonText(EINVAL));
    struct stat source {};
    if (::stat(from.c_str(), &source) != 0) return Outcome::Failed(ReasonText(errno));
    if (!S_ISREG(source.st_mode)) return Outcome::Failed(ReasonText(S_ISDIR(source.st_mode) ? EISDIR : kNotRegular));
    if (replace ? ::rename(from.c_str(), to.c_str()) == 0
                : RenameNoReplace(from, to) == 0)
        return Outcome::Done();
    if (errno == EXDEV) return MoveAcross(from, to, replace, source);
    // File systems without no-replace renames (some network and FAT file systems).
    if (!replace && (errno == EINVAL || errno == ENOSYS)) return MoveOntoClaimedName(from, to, source);
    return Outcome::Failed(ReasonText(errno));
}

} // namespace tessaline::files
