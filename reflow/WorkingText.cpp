#include "reflow/WorkingText.h"

#include <algorithm>
#include <cstring>

#include "reflow/ByteSearch.h"
#include "reflow/Replace.h"
#include "reflow/Text.h"

namespace tessaline::detail {
namespace {

// Bytes that never start a two-byte character and occur once each: then every position
// after such a byte is a character boundary, and the text cannot overlap itself.
bool IsPlainUnit(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(bytes[i]))) return false;
        if (bytes.find(bytes[i], i + 1) != std::string_view::npos) return false;
    }
    return !bytes.empty();
}

// The unit u when pattern is u repeated k >= 2 times and replacement u repeated k - 1 times.
std::string_view RepeatedUnit(std::string_view pattern, std::string_view replacement) {
    if (pattern.size() <= replacement.size()) return {};
    const std::size_t unit = pattern.size() - replacement.size();
    if (pattern.size() % unit != 0 || pattern.size() / unit < 2 || pattern.substr(unit) != replacement) return {};
    for (std::size_t i = unit; i < pattern.size(); i += unit)
        if (pattern.compare(i, unit, pattern, 0, unit) != 0) return {};
    return pattern.substr(0, unit);
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view part) {
    return text.size() - at >= part.size() && SameBytes(text.data() + at, part.data(), part.size());
}

} // namespace

WorkingText::WorkingText(std::string_view source) {
    ReserveFresh(text_, source.size());
    text_.assign(source);
}

WorkingText::WorkingText(std::string&& source) : text_(std::move(source)) {}

bool WorkingText::ReplaceOnce(std::string_view pattern, std::string_view replacement) {
    if (replacement.size() <= pattern.size()) return ReplaceAllInPlace(text_, pattern, replacement);
    if (!ReplaceAllInto(text_, pattern, replacement, spare_)) return false;
    text_.swap(spare_);
    return true;
}

void WorkingText::ReplaceRepeatedly(std::string_view pattern, std::string_view replacement) {
    if (const std::string_view unit = RepeatedUnit(pattern, replacement); IsPlainUnit(unit)) {
        ShortenRuns(unit, replacement.size() / unit.size());
        return;
    }
    if (pattern.size() == replacement.size() + 1 && IsPlainUnit(pattern)) {
        if (pattern.starts_with(replacement)) {
            StripRunAfter(replacement, pattern.back());
            return;
        }
        if (pattern.ends_with(replacement)) {
            StripRunBefore(pattern.front(), replacement);
            return;
        }
    }
    // A replacement that holds no byte of the pattern cannot take part in a new occurrence,
    // and whole characters replaced by whole characters leave every other boundary where it
    // was: one replace-all leaves no occurrence behind.
    if (replacement.find_first_of(pattern) == std::string_view::npos && BoundarySpan(pattern) == pattern.size() &&
        BoundarySpan(replacement) == replacement.size()) {
        ReplaceOnce(pattern, replacement);
        return;
    }
    while (ReplaceOnce(pattern, replacement)) {
    }
}

// One pass over the occurrences of `pattern` in which `edit` decides, for each, how much of
// the text before it to keep, what to write instead, and where the text goes on. The text
// only shrinks, so it is rewritten in place: `edit` and the scanner read at or after the
// resume point, and everything is written before it.
template <typename Edit>
bool WorkingText::Rewrite(std::string_view pattern, Edit edit) {
    MatchScanner scanner(text_, pattern);
    std::size_t at = scanner.Next();
    if (at == kNone) return false;

    char* const base = text_.data();
    std::size_t written = 0;
    std::size_t copied = 0; // always a character boundary
    for (; at != kNone; at = scanner.Next()) {
        const Rewriting change = edit(at, copied);
        std::memmove(base + written, base + copied, change.KeepUntil - copied);
        written += change.KeepUntil - copied;
        std::memcpy(base + written, change.Replacement.data(), change.Replacement.size());
        written += change.Replacement.size();
        copied = change.ResumeAt;
        scanner.SkipTo(copied);
    }
    std::memmove(base + written, base + copied, text_.size() - copied);
    text_.resize(written + text_.size() - copied);
    return true;
}

// Every run of `unit` that starts on a character boundary and is longer than `keep` units
// becomes `keep` units: where repeated replace-alls of keep + 1 units by keep end up.
bool WorkingText::ShortenRuns(std::string_view unit, std::size_t keep) {
    std::string pattern;
    for (std::size_t i = 0; i <= keep; ++i) pattern.append(unit);
    const std::string_view kept = std::string_view(pattern).substr(0, keep * unit.size());
    return Rewrite(pattern, [&](std::size_t at, std::size_t) {
        std::size_t end = at + pattern.size();
        while (StartsWith(text_, end, unit)) end += unit.size();
        return Rewriting{at, kept, end};
    });
}

// Removes every `unit` byte that directly follows an occurrence of `anchor`.
bool WorkingText::StripRunAfter(std::string_view anchor, char unit) {
    const std::string pattern = std::string(anchor) + unit;
    return Rewrite(pattern, [&](std::size_t at, std::size_t) {
        std::size_t end = at + pattern.size();
        while (end < text_.size() && text_[end] == unit) ++end;
        return Rewriting{at, anchor, end};
    });
}

// Removes every `unit` byte that directly precedes an occurrence of `anchor`, except one
// that is the second byte of a two-byte character.
bool WorkingText::StripRunBefore(char unit, std::string_view anchor) {
    const std::string pattern = unit + std::string(anchor);
    return Rewrite(pattern, [&](std::size_t at, std::size_t copied) {
        std::size_t first = at;
        while (first > copied && text_[first - 1] == unit) --first;
        if (!IsBoundaryFrom(text_, copied, first)) ++first;
        return Rewriting{first, anchor, at + pattern.size()};
    });
}

std::string WorkingText::Take() {
    spare_ = std::string();
    return std::move(text_);
}

} // namespace tessaline::detail
