// Guarded by tests/reflow/ReflowOptionsTest.cpp.
#include "reflow/ReflowOptions.h"

#include "reflow/Text.h"

namespace tessaline {

// A lead byte takes the next byte as one character. A lead byte at the end stays alone: "a\xA1"
// gives "a" and "\xA1".
std::vector<std::string> SplitCharList(std::string_view list) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < list.size();) {
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(list[i])) && i + 1 < list.size() ? 2 : 1;
        chars.emplace_back(list.substr(i, width));
        i += width;
    }
    return chars;
}

} // namespace tessaline
