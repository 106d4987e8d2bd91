/*
 * Works byte by byte, so UTF-8 sequences pass untouched.
 */
#include "dropintake/FileNames.h"

namespace tessaline {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string_view ExtractFileExt(std::string_view name) {
    const auto pos = name.find_last_of("./");
    // Finding '/' last means a dot belongs to a folder: "/a.b/c" gives empty.
    if (pos == std::string_view::npos || name[pos] != '.') return {};
    return name.substr(pos);
}

} // namespace tessaline
