#pragma once
// One line of document text (CP949, CR LF) at a time, without copying: how every part of the book
// writer walks a text.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tessaline::books {

struct TextLine {
    std::string_view Text; // without its line break
    std::size_t End; // after its line break: where the next line starts
};

// The line that starts at `at`; a last line without a break ends with the text.
inline TextLine LineAt(std::string_view text, std::size_t at) {
    const void* nl = std::memchr(text.data() + at, '\n', text.size() - at);
    const std::size_t next = nl ? static_cast<const char*>(nl) - text.data() + 1 : text.size();
    std::size_t end = nl ? next - 1 : text.size();
    if (end > at && text[end - 1] == '\r') --end;
    return {text.substr(at, end - at), next};
}

} // namespace tessaline::books
