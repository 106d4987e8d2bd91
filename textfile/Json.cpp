/*
 * Turns UTF-8 text into a quoted JSON string; only quotes, backslashes and control bytes change,
 * so multi-byte characters pass through unchanged.
 */
#include "textfile/Json.h"

namespace tessaline {

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xF];
        } else {
            json += c;
        }
    }
    return json + '"';
}

} // namespace tessaline
