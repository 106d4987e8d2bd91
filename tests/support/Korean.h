#pragma once
// Test texts are written in UTF-8 and turned into the bytes the engine and the files hold.

#include <stdexcept>
#include <string>
#include <string_view>

#include "textfile/Cp949.h"

namespace tessaline::test {

// A UTF-8 literal with every "⏎" turned into one CR LF, still UTF-8.
inline std::string Breaks(std::string_view utf8) {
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
    return expanded;
}

// CP949 bytes of a UTF-8 literal; "⏎" in the literal stands for one CR LF.
inline std::string K(std::string_view utf8) {
    auto bytes = cp949::FromUtf8Exact(Breaks(utf8));
    if (!bytes) throw std::invalid_argument("test text not representable in CP949");
    return *bytes;
}

// A file as a UTF-16 editor saves it: the mark, then the code units.
inline std::string Utf16File(std::u16string_view text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace tessaline::test
