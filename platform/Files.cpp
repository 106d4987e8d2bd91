#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/AppError.h"

namespace tessaline::files {
namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& path, int error) {
    throw AppError("Cannot open file \"" + path + "\". " + std::strerror(error));
}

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

// Reads until end of file; false with errno set on a failed read.
bool ReadToEnd(int fd, std::string& out, std::size_t sizeHint) {
    std::size_t used = 0;
    out.resize(sizeHint + 1); // one spare byte sees end of file without a second resize
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    out.resize(used);
    return true;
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

// Gives the new file the permission bits of the file it replaces, if there is one.
bool CopyPermissions(int fd, const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return errno == ENOENT;
    return ::fchmod(fd, st.st_mode & 07777) == 0;
}

// Writes, flushes and closes the temporary file; false with errno set on the first failure.
bool FillTemporary(FileDescriptor& fd, const std::string& target, std::string_view bytes) {
    if (!CopyPermissions(fd.get(), target) || !WriteFully(fd.get(), bytes) || ::fsync(fd.get()) != 0)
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

} // namespace

std::string ReadAll(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) ThrowCannotOpen(path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowCannotOpen(path, errno);
    if (S_ISDIR(st.st_mode)) ThrowCannotOpen(path, EISDIR);
    std::string bytes;
    // st_size is only a hint: files in /proc report 0, and a file may grow while being read.
    if (!ReadToEnd(fd.get(), bytes, S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0))
        ThrowCannotOpen(path, errno);
    return bytes;
}

void WriteAtomically(const std::string& path, std::string_view bytes) {
    const std::string folder = FolderPart(path);
    std::string tempPath;
    FileDescriptor fd(CreateTemporary(folder, tempPath));
    if (fd.get() < 0) ThrowCannotCreate(path, errno);
    if (!FillTemporary(fd, path, bytes) || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(tempPath.c_str());
        ThrowCannotCreate(path, error);
    }
    SyncFolder(folder);
}

} // namespace tessaline::files
