#pragma once
// Test texts are written in UTF-8 and turned into the CP949 bytes the engine works on.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Cp949.h"

namespace tessaline::test {

// CP949 bytes of a UTF-8 literal; "⏎" in the literal stands for one CR LF.
inline std::string K(std::string_view utf8) {
    std::string expanded;
    constexpr std::string_view kBreak = "\xE2\x8F\x8E"; // ⏎
    for (std::size_t i = 0; i < utf8.size();) {
        if (utf8.substr(i, kBreak.size()) == kBreak) {
            expanded += "\r\n";
            i += kBreak.size();
        } else {
            expanded += utf8[i++];
        }
    }
    auto bytes = cp949::FromUtf8Exact(expanded);
    if (!bytes) throw std::invalid_argument("test text not representable in CP949");
    return *bytes;
}

} // namespace tessaline::test
