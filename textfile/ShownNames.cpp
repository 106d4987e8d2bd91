#include "textfile/ShownNames.h"

#include <cstdint>
#include <optional>

#include "system/Utf8.h"
#include "textfile/Cp949.h"

namespace tessaline {
namespace {

constexpr std::string_view kEscapeHead = "\xEF\xBC\xBC" "x"; // "＼x"

constexpr bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

bool IsUtf8(std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
        const utf8::Step step = utf8::Decode(name, i);
        if (!step.CodePoint) return false;
        i += step.Length;
    }
    return true;
}

// The name read as CP949, or nothing when a byte is no part of a CP949 character or is a
// control character (which is shown escaped, so the name takes the escaped form).
std::optional<std::string> Cp949Text(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            if (IsControl(byte)) return std::nullopt;
            text += static_cast<char>(byte);
            continue;
        }
        if (!cp949::IsLeadByte(byte) || i + 1 == name.size()) return std::nullopt;
        const auto trail = static_cast<unsigned char>(name[i + 1]);
        const char16_t character = cp949::CanBeTrail(trail) ? cp949::CharacterOf(static_cast<std::uint16_t>(byte << 8 | trail)) : 0;
        if (character == 0) return std::nullopt;
        utf8::Append(character, text);
        ++i;
    }
    return text;
}

// UTF-8 as it is, everything else escaped byte by byte; a mark at the end would read back as
// the mark of a CP949 name.
std::string Escaped(std::string_view name) {
    return utf8::EscapedBytes(name, kEscapeHead,
                              [](std::string_view bytes, std::size_t at) { return bytes.substr(at) == kCp949NameMark; });
}

std::string Unescaped(std::string_view text) { return utf8::UnescapedBytes(text, kEscapeHead); }

// The name's CP949 reading when that is how it is shown.
std::optional<std::string> Cp949Reading(std::string_view name) {
    if (IsUtf8(name)) return std::nullopt;
    return Cp949Text(name);
}

} // namespace

std::string ShownName(std::string_view name) {
    if (auto text = Cp949Reading(name)) return *text + std::string(kCp949NameMark);
    return Escaped(name);
}

std::string ShownPath(std::string_view path) {
    std::string shown;
    bool cp949 = false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (auto text = Cp949Reading(part)) {
            shown += *text;
            cp949 = true;
        } else {
            shown += Escaped(part);
        }
        if (slash == std::string_view::npos) break;
        shown += '/';
        start = slash + 1;
    }
    if (cp949) shown += kCp949NameMark;
    return shown;
}

std::string NameOfShown(std::string_view shown) {
    if (shown.ends_with(kCp949NameMark)) {
        const auto name = cp949::FromUtf8Exact(shown.substr(0, shown.size() - kCp949NameMark.size()));
        if (name && ShownName(*name) == shown) return *name;
    }
    return Unescaped(shown);
}

std::string PrefixedName(std::string_view prefix, std::string_view name) {
    if (Cp949Reading(name)) {
        if (const auto encoded = cp949::FromUtf8Exact(prefix)) return *encoded + std::string(name);
    }
    return std::string(prefix) + std::string(name);
}

} // namespace tessaline
