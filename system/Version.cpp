/*
 * Returns the file version that the build fixes as a compile-time macro.
 */
#include "system/Version.h"

namespace tessaline {

std::string GetFileVersion() { return TESSALINE_FILE_VERSION; }

} // namespace tessaline
