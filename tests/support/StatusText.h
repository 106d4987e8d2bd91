#pragma once
// The status line as the program shows it: "Tessaline <version>", and " : <message>" after it
// when there is a message. The version is the build's own.

#include <string>
#include <string_view>

#include "system/Version.h"

namespace tessaline::test {

inline std::string Status(std::string_view message = {}) {
    std::string line = "Tessaline " + GetFileVersion();
    if (!message.empty()) line.append(" : ").append(message);
    return line;
}

} // namespace tessaline::test
