#pragma once

#include <string>

namespace tessaline {

// The program's file version, fixed when it is built ("2.2.3.80").
std::string GetFileVersion();

} // namespace tessaline
