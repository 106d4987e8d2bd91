#include "platform/DocumentFile.h"

#include <algorithm>
#include <cstring>

#include "platform/Cp949.h"
#include "platform/Files.h"

namespace tessaline {
namespace {

constexpr char16_t kLineSeparator = 0x2028;

bool HasUtf16LeMark(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// Code units after the mark up to the first U+0000, with every line break as CR LF.
std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 2);
    auto unitAt = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    const std::size_t end = bytes.size() - bytes.size() % 2; // an odd last byte is no unit
    for (std::size_t i = 2; i < end; i += 2) {
        char16_t unit = unitAt(i);
        if (unit == 0) break;
        if (unit == u'\r' || unit == u'\n' || unit == kLineSeparator) {
            units += u"\r\n";
            if (unit == u'\r' && i + 2 < end && unitAt(i + 2) == u'\n') i += 2;
        } else {
            units += unit;
        }
    }
    return units;
}

// The first `c` in [p, end), or end.
const char* Find(const char* p, const char* end, char c) {
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found ? static_cast<const char*>(found) : end;
}

// Cuts at the first zero byte and writes CR LF after every line. Works on bytes, not
// characters: CR, LF and zero never occur inside a CP949 double-byte character anyway.
std::string NormaliseLines(std::string_view bytes) {
    std::string_view text = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    if (text.empty()) return {};

    // Upper bound: every lone break grows by one byte, plus a final break.
    const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r') +
                                                        std::count(text.begin(), text.end(), '\n'));
    std::string out(text.size() + breaks + 2, '\0');
    char* o = out.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* nextCr = Find(p, end, '\r');
    const char* nextLf = Find(p, end, '\n');
    for (;;) {
        const char* lineEnd = std::min(nextCr, nextLf);
        std::memcpy(o, p, static_cast<std::size_t>(lineEnd - p));
        o += lineEnd - p;
        if (lineEnd == end) break;
        *o++ = '\r';
        *o++ = '\n';
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p != end && *p == '\n') ++p;
        if (nextCr < p) nextCr = Find(p, end, '\r');
        if (nextLf < p) nextLf = Find(p, end, '\n');
    }
    if (text.back() != '\r' && text.back() != '\n') {
        *o++ = '\r';
        *o++ = '\n';
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

} // namespace

std::string DocumentTextFromBytes(std::string_view bytes) {
    if (HasUtf16LeMark(bytes)) return NormaliseLines(cp949::FromUtf16(DecodeUtf16Le(bytes)));
    return NormaliseLines(bytes);
}

std::string ReadDocumentText(const std::string& path) {
    return DocumentTextFromBytes(files::ReadAll(path));
}

} // namespace tessaline
