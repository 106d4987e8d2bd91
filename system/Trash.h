#pragma once
// The desktop's trash, in the freedesktop.org layout that file managers share, so that a file
// manager lists what went there and can put it back: the home trash for files on the file system
// of the user's data folder, a trash at the top of any other file system for the files on it.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "system/Files.h"

namespace tessaline::files {

// Where trash folders are looked for.
struct TrashPlaces {
    std::string HomeTrash; // $XDG_DATA_HOME/Trash
    // The top folder (mount point) of the file system that holds the existing folder `folder`,
    // given with its links resolved.
    std::function<std::string(const std::string& folder)> TopFolderOf;
    unsigned Uid = 0;

    // This user's: the home trash from XDG_DATA_HOME (or ~/.local/share), mount points from
    // the system's table of mounts.
    static TrashPlaces OfThisUser();
};

// The top folder of the mount that holds `folder` (links resolved), by the system's table.
std::string MountPointOf(const std::string& folder);

// The same, by `table`, in the form of /proc/self/mountinfo.
std::string MountPointIn(std::istream& table, const std::string& folder);

// Moves the file `path` into the trash of its file system, under a name of its own there, with
// an info file saying where it was and when it went. Never copies: where no trash on the same
// file system takes it, the file stays and the reason is given.
Outcome MoveToTrash(const std::string& path, const TrashPlaces& places = TrashPlaces::OfThisUser());

// A path as an info file's "Path=" holds it: every byte but letters, digits, "/" and "-_.~"
// written %XX, so that any bytes survive.
std::string TrashInfoPath(std::string_view path);

} // namespace tessaline::files
