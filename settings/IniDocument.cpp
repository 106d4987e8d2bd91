/*
 * Splits an INI text into a vector of lines without their breaks, then answers lookups and edits
 * against that vector. FindSection returns the half-open line range after the first matching
 * header, up to the next header or the end, and FindKey searches only inside that range. Value and
 * Set both go through these two. Set replaces or inserts exactly one line, so every other line
 * keeps its bytes, and Text joins the lines again.
 */
#include "settings/IniDocument.h"

#include "textfile/Cp949.h"

namespace tessaline::ini {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // find_last_not_of cannot fail once a non-blank was found; for "  ab " first is 2 and last is
    // 3, giving "ab".
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only single-byte characters fold: the trail byte of a double-byte character may lie in
// the range of ASCII letters and must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A lead byte at the very end has no trail byte and falls to the single-byte branch;
        // AsciiLower leaves it unchanged, so it still compares exactly.
        if (cp949::IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            // Testing a alone is enough: the pair must equal b byte for byte anyway.
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<std::string_view> SectionNameOf(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // close is at least 1 because the first byte is '['. For "[ Main ]x" the name is "Main", text
    // after the first ']' is ignored, and "[]" gives an empty name.
    return Trim(line.substr(1, close - 1));
}

std::optional<std::string_view> KeyOf(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // Any line holding '=' yields a key, a comment line too: ";x=1" gives ";x".
    return Trim(line.substr(0, eq));
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

} // namespace

IniDocument::IniDocument(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines_.emplace_back(text.substr(start, i - start));
        // A CR directly followed by LF is one break, while a lone CR or LF is one by itself, so
        // "a\r\r\nb" gives the lines "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a break is kept, but a text ending in a break gets no empty last line.
    if (start < text.size()) lines_.emplace_back(text.substr(start));
}

std::optional<IniDocument::Lines> IniDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionNameOf(lines_[i]);
        if (!name || !SameName(*name, section)) continue;
        // The body starts after the header, so a header is never inside a body and FindKey never
        // matches it.
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionNameOf(lines_[end])) ++end;
        // Only the first matching section is returned; later sections of the same name are never
        // searched.
        return Lines{i + 1, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(Lines body, std::string_view key) const {
    for (std::size_t i = body.Begin; i < body.End; ++i) {
        const auto name = KeyOf(lines_[i]);
        if (name && SameName(*name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    const auto body = FindSection(section);
    if (!body) return std::nullopt;
    const auto line = FindKey(*body, key);
    if (!line) return std::nullopt;
    const std::string& text = lines_[*line];
    // FindKey only returns lines holding '=', so find cannot give npos here. The value is not
    // trimmed: "k = 5 " gives " 5 ".
    return text.substr(text.find('=') + 1);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const auto body = FindSection(section);
    if (!body) {
        // A missing section goes after the last line of the text, holding its single key line.
        std::string header(1, '[');
        header += section;
        header += ']';
        lines_.push_back(std::move(header));
        lines_.push_back(KeyLine(key, value));
        return;
    }
    if (const auto line = FindKey(*body, key)) {
        // The whole line is rewritten from the given key, so the key's old letter case and any
        // spacing around '=' are lost.
        lines_[*line] = KeyLine(key, value);
        return;
    }
    // Blank lines that end the section keep separating it from the next one.
    std::size_t at = body->End;
    while (at > body->Begin && Trim(lines_[at - 1]).empty()) --at;
    // Example: with a body from 3 to 6 holding "a=1", "" and "", at steps back from 6 to 4, so the
    // key lands right after "a=1" and both blank lines stay below it.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), KeyLine(key, value));
}

std::string IniDocument::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        // Every line gets CR LF, the last one included, whatever breaks the text was read with.
        text += "\r\n";
    }
    return text;
}

} // namespace tessaline::ini
