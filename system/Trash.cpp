#include "system/Trash.h"
#include "system/NoReplaceRename.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <fstream>
#include <memory>
#include <sstream>

namespace tessaline::files {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// Names tried for one file before the trash counts as full.
constexpr int kMostNames = 1000;

Outcome FailedWith(int error) { return Outcome::Failed(std::strerror(error)); }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Joined(const std::string& folder, std::string_view name) {
    return folder.ends_with('/') ? folder + std::string(name) : folder + "/" + std::string(name);
}

// The path with its links resolved, or empty (errno set).
std::string Resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    return real ? std::string(real.get()) : std::string();
}

// The nearest folder at or above `path` that exists, links resolved.
std::string NearestExisting(std::string path) {
    for (;;) {
        if (std::string real = Resolved(path); !real.empty()) return real;
        if (path == "/" || path.empty()) return "/";
        path = FolderOf(path);
    }
}

// Makes the folder `path` and any missing folders above it (a fresh home's ~/.local/share).
int MakeFolders(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    if (errno != ENOENT || FolderOf(path) == path) return errno;
    if (const int error = MakeFolders(FolderOf(path)); error != 0) return error;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// A folder of the trash, made when missing: it must be a real folder (never a link someone
// placed there), and where `owner` is given, that user's.
int EnsureFolder(const std::string& path, std::optional<unsigned> owner = std::nullopt) {
    if (const int error = MakeFolders(path); error != 0) return error;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (owner && st.st_uid != *owner) return EPERM;
    return 0;
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The `n`th name tried for `name` in a trash ("a.txt", "a.2.txt", "a.3.txt", ...), short enough
// that its info file's name is a legal name too.
std::string TrashName(const std::string& name, int n) {
    std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos || name.size() - dot > 32) dot = name.size();
    std::string stem = name.substr(0, dot);
    const std::string extension = name.substr(dot);
    std::string number;
    if (n > 1) number.append(".").append(std::to_string(n));
    const std::size_t room = NAME_MAX - kInfoSuffix.size() - extension.size() - number.size();
    if (stem.size() > room) {
        std::size_t cut = room;
        // Not inside a UTF-8 character.
        for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80; ++back) --cut;
        stem.resize(cut);
    }
    return stem + number + extension;
}

int WriteInfo(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Renames `from` to `to` without ever replacing a file there: 0, or the errno.
int RenameToNewName(const std::string& from, const std::string& to) {
    if (tessaline::files::RenameNoReplace(from, to) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without no-replace renames: the name is claimed first, then renamed over.
    const int claim = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (claim < 0) return errno;
    ::close(claim);
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(to.c_str());
    return error;
}

// Moves `source` into the trash folder `trash` (its files/ and info/ made when missing); `shown`
// is the absolute path the info file keeps.
int MoveInto(const std::string& trash, const std::string& source, const std::string& shown) {
    const std::string filesFolder = trash + "/files", infoFolder = trash + "/info";
    if (const int error = EnsureFolder(filesFolder); error != 0) return error;
    if (const int error = EnsureFolder(infoFolder); error != 0) return error;
    const std::string info = "[Trash Info]\nPath=" + TrashInfoPath(shown) + "\nDeletionDate=" + DeletionDate() + "\n";
    const std::string name = shown.substr(shown.rfind('/') + 1);
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string trashName = TrashName(name, n);
        // The info file comes first and is created exclusively: it claims the name.
        const std::string infoPath = Joined(infoFolder, trashName + std::string(kInfoSuffix));
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        int error = WriteInfo(fd, info);
        ::close(fd);
        if (error == 0) error = RenameToNewName(source, Joined(filesFolder, trashName));
        if (error == 0) return 0;
        ::unlink(infoPath.c_str());
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

bool IsAdminTrash(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

// Into the trash at the top of the file system `top`: the administrator's shared .Trash (a
// sticky folder, not a link) where there is one, else this user's own .Trash-UID.
int MoveIntoTopTrash(const std::string& top, const std::string& source, const std::string& shown, unsigned uid) {
    const std::string id = std::to_string(uid);
    if (const std::string shared = Joined(top, ".Trash"); IsAdminTrash(shared)) {
        const std::string own = shared + "/" + id;
        if (EnsureFolder(own, uid) == 0 && MoveInto(own, source, shown) == 0) return 0;
    }
    const std::string own = Joined(top, ".Trash-" + id);
    if (const int error = EnsureFolder(own, uid); error != 0) return error;
    return MoveInto(own, source, shown);
}

std::string DataHome() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.local/share";
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return std::string(user->pw_dir) + "/.local/share";
    return {};
}

// A mount table's field, its blanks and backslashes written as octal escapes.
std::string Unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

std::string MountPointOf(const std::string& folder) {
    std::ifstream table("/proc/self/mountinfo");
    return MountPointIn(table, folder);
}

std::string MountPointIn(std::istream& table, const std::string& folder) {
    std::string best = "/", line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (!(fields >> id >> parent >> device >> root >> point)) continue;
        point = Unescaped(point);
        const bool holds = point == "/" || folder == point || folder.starts_with(point + "/");
        if (holds && point.size() >= best.size()) best = point;
    }
    return best;
}

TrashPlaces TrashPlaces::OfThisUser() {
    const std::string data = DataHome();
    return {data.empty() ? std::string() : data + "/Trash", MountPointOf, static_cast<unsigned>(::geteuid())};
}

std::string TrashInfoPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           std::string_view("/-_.~").find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

Outcome MoveToTrash(const std::string& path, const TrashPlaces& places) {
    if (path.empty() || path.find('\0') != std::string::npos) return FailedWith(EINVAL);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return FailedWith(errno);
    if (S_ISDIR(st.st_mode)) return FailedWith(EISDIR);
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string folder = path.find('/') == std::string::npos ? "." : FolderOf(path);
    const std::string realFolder = Resolved(folder);
    if (realFolder.empty()) return FailedWith(errno);
    const std::string shown = Joined(realFolder, name);

    const std::string top = places.TopFolderOf(realFolder);
    int error = ENOENT;
    if (!places.HomeTrash.empty() && places.TopFolderOf(NearestExisting(places.HomeTrash)) == top) {
        // The home trash itself may be a link (a home kept elsewhere); its folders may not.
        error = MakeFolders(places.HomeTrash);
        if (error == 0) error = MoveInto(places.HomeTrash, shown, shown);
        // A home trash on a mount of its own (a bind mount) cannot take it: the file system's own can.
        if (error != EXDEV) return error == 0 ? Outcome::Done() : FailedWith(error);
    }
    error = MoveIntoTopTrash(top, shown, shown, places.Uid);
    return error == 0 ? Outcome::Done() : FailedWith(error);
}

} // namespace tessaline::files
