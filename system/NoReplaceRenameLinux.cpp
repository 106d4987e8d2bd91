/*
 * Calls renameat2 with RENAME_NOREPLACE, paths relative to the working folder, passing its result
 * and errno through.
 */
#include "system/NoReplaceRename.h"

#include <fcntl.h>
#include <stdio.h>

namespace tessaline::files {

int RenameNoReplace(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

} // namespace tessaline::files
