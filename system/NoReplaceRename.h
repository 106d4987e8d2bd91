#pragma once
// Renaming a file onto a name that must not exist yet, done by the kernel where it can.

#include <string>

namespace tessaline::files {

// rename(2) that fails with EEXIST instead of replacing `to`; -1 with errno EINVAL or ENOSYS
// where the platform or the file system has no such rename (the caller then claims the name).
int RenameNoReplace(const std::string& from, const std::string& to);

} // namespace tessaline::files
