#include "textfile/Cp949.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

#include "system/AppError.h"
#include "system/Utf8.h"

namespace tessaline::cp949 {
namespace {

constexpr unsigned kTrailFirst = 0x41;
constexpr unsigned kTrailLast = 0xFE;

// Both directions are indexed by a 16-bit value; 0 means "no such character". U+0000 and the
// code 0x0000 are never double-byte, so 0 is free as the marker.
struct Tables {
    std::array<char16_t, 0x10000> toUnicode{}; // index: lead << 8 | trail
    std::array<std::uint16_t, 0x10000> fromUnicode{}; // BMP code point -> lead << 8 | trail
};

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

IconvHandle OpenCp949Decoder() {
    iconv_t cd = iconv_open("UTF-32LE", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw AppError("The CP949 conversion table of iconv is not available.");
    return IconvHandle(cd);
}

// The code point iconv gives for one double-byte code, or 0 when the code is no character
// or decodes to something other than a single BMP character.
char16_t DecodeWithIconv(iconv_t cd, unsigned char lead, unsigned char trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // reset after a failure
    if (result == static_cast<std::size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) return 0;
    std::uint32_t cp = out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
    if (cp == 0 || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return static_cast<char16_t>(cp);
}

// On the heap: the two tables are too big for a small thread stack.
std::unique_ptr<const Tables> BuildTables() {
    auto t = std::make_unique<Tables>();
    IconvHandle cd = OpenCp949Decoder();
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            char16_t cp =
                DecodeWithIconv(cd.get(), static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            if (cp == 0) continue;
            auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            t->toUnicode[code] = cp;
            if (cp >= 0x80 && t->fromUnicode[cp] == 0) t->fromUnicode[cp] = code;
        }
    }
    return t;
}

const Tables& GetTables() {
    static const std::unique_ptr<const Tables> tables = BuildTables();
    return *tables;
}

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends the CP949 form of one Unicode scalar value; false when CP949 lacks it.
bool AppendCodePoint(const Tables& t, char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return true;
    }
    if (cp > 0xFFFF) return false;
    std::uint16_t code = t.fromUnicode[cp];
    if (code == 0) return false;
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
    return true;
}

// Shared by FromUtf8 and FromUtf8Exact: false as soon as a character fails and `exact` is set.
bool ConvertUtf8(std::string_view utf8, bool exact, std::string& out) {
    const Tables& t = GetTables();
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::Step step = utf8::Decode(utf8, i);
        i += step.Length;
        if (step.CodePoint && AppendCodePoint(t, *step.CodePoint, out)) continue;
        if (exact) return false;
        out += '?';
    }
    return true;
}

} // namespace

std::string FromUtf16(std::u16string_view text) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i; // a pair is one (non-BMP) character, never in CP949
            out += '?';
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || !AppendCodePoint(t, unit, out)) {
            out += '?';
        }
    }
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    std::string out;
    ConvertUtf8(utf8, false, out);
    return out;
}

std::optional<std::string> FromUtf8Exact(std::string_view utf8) {
    std::string out;
    if (!ConvertUtf8(utf8, true, out)) return std::nullopt;
    return out;
}

const CharacterTable& Characters() { return GetTables().toUnicode; }

const CodeTable& Codes() { return GetTables().fromUnicode; }

std::string ToUtf8(std::string_view cp949, std::string_view replacement) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(cp949.size() + cp949.size() / 2);
    for (std::size_t i = 0; i < cp949.size();) {
        auto lead = static_cast<unsigned char>(cp949[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
        } else if (!IsLeadByte(lead) || i + 1 == cp949.size() ||
                   !CanBeTrail(static_cast<unsigned char>(cp949[i + 1]))) {
            // 0x80, 0xFF, a lead byte cut off at the end, or one whose next byte can be no
            // second half (a line break or a space stays visible).
            out += replacement;
            ++i;
        } else {
            auto trail = static_cast<unsigned char>(cp949[i + 1]);
            char16_t cp = t.toUnicode[lead << 8 | trail];
            if (cp != 0) utf8::Append(cp, out);
            else
                out += replacement;
            i += 2;
        }
    }
    return out;
}

} // namespace tessaline::cp949
