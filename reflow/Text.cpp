// Guarded by tests/reflow/TextTest.cpp (Search.*, SplitStr).
#include "reflow/Text.h"

#include <cassert>
#include <cstring>

#include "reflow/ByteSearch.h"
#include "reflow/Replace.h"
#include "system/LargePages.h"

namespace tessaline {
namespace detail {

// `clear` keeps the capacity, so a buffer reused across calls is grown through pages::ReserveLarge
// only when it is still too small.
void ReserveFresh(std::string& buffer, std::size_t size) {
    buffer.clear();
    if (buffer.capacity() < size) pages::ReserveLarge(buffer, size);
}

// With no match, `out` is untouched. Otherwise the result is built in one pass that copies the
// text between matches. For example, "aXbXc" with "X" replaced by "YY" finds 2 matches, reserves 5
// + 2 * 1 = 7 bytes and yields "aYYbYYc".
bool ReplaceAllInto(std::string_view text, std::string_view pattern, std::string_view replacement, std::string& out) {
    MatchScanner scanner(text, pattern);
    std::size_t at = scanner.Next();
    if (at == kNone) return false;

    std::size_t size = text.size();
    if (replacement.size() > pattern.size()) {
        // Count first so that the result is allocated once, at its final size.
        std::size_t count = 1;
        // The count resumes after the first match, which is already counted.
        for (MatchScanner counter(text, pattern, at + pattern.size()); counter.Next() != kNone;) ++count;
        size += count * (replacement.size() - pattern.size());
    }
    ReserveFresh(out, size);

    std::size_t copied = 0;
    for (; at != kNone; at = scanner.Next()) {
        out.append(text.data() + copied, at - copied);
        out.append(replacement);
        copied = at + pattern.size();
    }
    out.append(text.data() + copied, text.size() - copied);
    return true;
}

bool ReplaceAllInPlace(std::string& text, std::string_view pattern, std::string_view replacement) {
    // Checked only in builds with assertions; a longer replacement would overwrite bytes the
    // scanner has yet to read.
    assert(replacement.size() <= pattern.size());
    MatchScanner scanner(text, pattern);
    std::size_t at = scanner.Next();
    if (at == kNone) return false;
    // Equal sizes overwrite each match where it stands, with nothing to shift.
    if (pattern.size() == replacement.size()) {
        for (; at != kNone; at = scanner.Next()) std::memcpy(text.data() + at, replacement.data(), replacement.size());
        return true;
    }
    // The write position never passes the read position, and the scanner only looks ahead of it.
    char* const base = text.data();
    // The bytes before the first match are already in place.
    std::size_t written = at;
    std::size_t copied = at;
    for (; at != kNone; at = scanner.Next()) {
        // The source and destination can overlap as the text closes up, hence memmove.
        std::memmove(base + written, base + copied, at - copied);
        written += at - copied;
        std::memcpy(base + written, replacement.data(), replacement.size());
        written += replacement.size();
        copied = at + pattern.size();
    }
    std::memmove(base + written, base + copied, text.size() - copied);
    // Shrinks by (pattern size - replacement size) per match.
    text.resize(written + text.size() - copied);
    return true;
}

} // namespace detail

// Positions here are 1-based and 0 means not found. `start` is where the search begins. For
// example, "abcab", "ab" and start 2 searches from index 1, finds index 3 and returns 4.
std::size_t AutoPos(std::string_view text, std::string_view pattern, std::size_t start) {
    if (pattern.empty() || pattern.size() > text.size() || start == 0) return 0;
    const std::size_t at = detail::MatchScanner(text, pattern, start - 1).Next();
    return at == detail::kNone ? 0 : at + 1;
}

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    std::string out;
    // An empty pattern, or no match, gives back a copy of the text.
    if (pattern.empty() || !detail::ReplaceAllInto(text, pattern, replacement, out)) return std::string(text);
    return out;
}

// Replaces again after each pass until no occurrence is left, so a replacement can form new
// matches with its neighbours. For example, "    " with "  " to " " ends as " ".
std::string ReplaceWhilePresent(std::string text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return text;
    if (replacement.size() <= pattern.size()) {
        while (detail::ReplaceAllInPlace(text, pattern, replacement)) {
        }
        return text;
    }
    std::string spare;
    while (detail::ReplaceAllInto(text, pattern, replacement, spare)) text.swap(spare);
    return text;
}

SplitResult SplitStr(std::string_view s, std::string_view delimiter) {
    // `p` is the 1-based position of the delimiter's first byte. With no delimiter, the result is
    // the whole text and an empty second part.
    const std::size_t p = AutoPos(s, delimiter, 1);
    if (p == 0) return {std::string(s), std::string()};
    return {std::string(s.substr(0, p - 1)), std::string(s.substr(p))};
}

} // namespace tessaline
