#include "system/NoReplaceRename.h"

#include <cerrno>

namespace tessaline::files {

// The browser's C library has no such rename (and the page renames no file).
int RenameNoReplace(const std::string&, const std::string&) {
    errno = ENOSYS;
    return -1;
}

} // namespace tessaline::files
