// Document text back to a file's bytes, and to UTF-8 for showing.

#include "textfile/DocumentFile.h"

#include <algorithm>
#include <cstring>

#include "textfile/Cp949.h"
#include "system/Utf8.h"

namespace tessaline {
namespace {

void AppendCode(std::uint16_t code, std::string& out) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

} // namespace

OutputForm ChooseOutputForm(const TextFacts& source, EncodingChoice choice) {
    const bool utf8 =
        choice == EncodingChoice::Utf8 || (choice == EncodingChoice::Auto && source.Encoding == TextEncoding::Utf8);
    if (!utf8) return {};
    return {TextEncoding::Utf8, source.Encoding == TextEncoding::Utf8 && source.HadMark, source.LfBreaks};
}

namespace {

// Walks a document text character by character as the text model does, handing each piece to
// the callbacks: runs of single-byte characters, double-byte codes, and each byte that starts
// no character.
template <typename Ascii, typename Code, typename Broken>
void WalkDocumentText(std::string_view text, Ascii ascii, Code code, Broken broken) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (runStart < i) ascii(text.substr(runStart, i - runStart));
        if (cp949::IsLeadByte(b) && i + 1 < text.size() && cp949::CanBeTrail(static_cast<unsigned char>(text[i + 1]))) {
            code(static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1])));
            i += 2;
        } else {
            broken(text[i]);
            ++i;
        }
        runStart = i;
    }
    if (runStart < text.size()) ascii(text.substr(runStart));
}

// The UTF-8 of a document text; what has no character is written as `replacement` and counted.
// Written a block of the text at a time into room for its most, and appended: a book turns its
// whole text into UTF-8, a paragraph at a time.
std::size_t AppendUtf8(std::string_view text, const PrivateCharacters& characters, std::string_view replacement,
                       bool lfBreaks, std::string& out) {
    const cp949::CharacterTable& assigned = cp949::Characters();
    // Bytes written for a byte read at most: a code beyond CP949 takes four bytes for two.
    const std::size_t widest = std::max<std::size_t>(2, replacement.size());
    constexpr std::size_t kBlock = 16 * 1024;
    thread_local std::string room;
    // One byte past the block: its last character may take the next byte along.
    if (room.size() < (kBlock + 1) * widest) room.resize((kBlock + 1) * widest);
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t blockEnd = std::min(text.size(), i + kBlock);
        char* w = room.data();
        auto replace = [&] {
            std::memcpy(w, replacement.data(), replacement.size());
            w += replacement.size();
            ++replaced;
        };
        while (i < blockEnd) {
            const unsigned char b = p[i];
            if (b < 0x80) {
                if (lfBreaks && b == '\r' && i + 1 < text.size() && p[i + 1] == '\n') ++i;
                *w++ = static_cast<char>(p[i++]);
            } else if (cp949::IsLeadByte(b) && i + 1 < text.size() && cp949::CanBeTrail(p[i + 1])) {
                const auto code = static_cast<std::uint16_t>(b << 8 | p[i + 1]);
                i += 2;
                if (const char16_t c = assigned[code]) w += utf8::Encode(c, w);
                else if (const auto c = characters.CharacterAt(code)) w += utf8::Encode(*c, w);
                else replace();
            } else {
                ++i;
                replace();
            }
        }
        out.append(room.data(), static_cast<std::size_t>(w - room.data()));
    }
    return replaced;
}

} // namespace

EncodedText EncodeDocumentText(std::string_view text, const PrivateCharacters& characters, const OutputForm& form) {
    EncodedText encoded;
    std::string& out = encoded.Bytes;
    if (form.Encoding == TextEncoding::Utf8) {
        out.reserve(text.size() + text.size() / 2 + 3);
        if (form.Mark) out = "\xEF\xBB\xBF";
        encoded.Replaced = AppendUtf8(text, characters, "?", form.LfBreaks, out);
        return encoded;
    }
    if (!characters.HoldsCharacters()) {
        out.assign(text);
        return encoded;
    }
    out.reserve(text.size());
    WalkDocumentText(
        text, [&](std::string_view run) { out.append(run); },
        [&, &assigned = cp949::Characters()](std::uint16_t code) {
            if (assigned[code] != 0) {
                AppendCode(code, out);
            } else if (characters.CharacterAt(code)) {
                out += '?';
                ++encoded.Replaced;
            } else {
                AppendCode(characters.KeptCodeAt(code).value_or(code), out);
            }
        },
        [&](char broken) { out += broken; }); // kept as it came, as ever
    return encoded;
}

std::string DocumentTextToUtf8(std::string_view text, const PrivateCharacters& characters,
                               std::string_view replacement) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    AppendUtf8(text, characters, replacement, false, out);
    return out;
}

} // namespace tessaline
