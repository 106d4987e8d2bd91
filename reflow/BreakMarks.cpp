#include "reflow/BreakMarks.h"

#include <cstring>

#include "reflow/ByteSearch.h"

namespace tessaline::detail {

LineBreakIndex::LineBreakIndex(std::string& text) : text_(text) {
    std::size_t known = 0;
    for (std::size_t at = FindBytes(text_, kCrLf, 0); at != kNone; at = FindBytes(text_, kCrLf, at + 2)) {
        const bool boundary = IsBoundaryFrom(text_, known, at);
        entries_.push_back(static_cast<std::uint64_t>(at) << 1 | (boundary ? 1u : 0u));
        known = at + 2; // an LF always ends a character
    }
}

void LineBreakIndex::Mark(std::size_t i) {
    text_[Pos(i)] = '{';
    text_[Pos(i) + 1] = '}';
}

std::size_t LineBreakIndex::NextFindable(std::size_t from) const {
    for (std::size_t i = from; i < entries_.size(); ++i)
        if (Findable(i)) return i;
    return kNoEntry;
}

bool LineBreakIndex::BoundaryBefore(std::size_t i, std::size_t s) const {
    std::size_t known = 0;
    if (i > 0) {
        const std::size_t prev = Pos(i - 1);
        if (s == prev) return OnBoundary(i - 1);
        known = std::min(prev + 2, s); // both the LF and the byte after it start characters
    }
    return IsBoundaryFrom(text_, known, s);
}

void LineBreakIndex::MarkShortLines() {
    // a: 1-based position of the previous break (1 before the first); p: of the next one.
    std::size_t a = 1;
    for (std::size_t i = NextFindable(0); i != kNoEntry; i = NextFindable(i + 1)) {
        const std::size_t p = Pos(i) + 1;
        if (p < a + 1) continue; // a break at the very first byte is never measured
        if (p - a > 1 && p - a < 50) Mark(i);
        a = p;
    }
}

void LineBreakIndex::MarkNumberHeads() {
    for (char digit = '0'; digit <= '9'; ++digit) {
        std::size_t from = 0;
        while (true) {
            std::size_t q = NextFindable(from);
            while (q != kNoEntry && !(Pos(q) + 2 < text_.size() && text_[Pos(q) + 2] == digit))
                q = NextFindable(q + 1);
            if (q == kNoEntry) break;
            const std::size_t next = NextFindable(q + 1);
            if (next == kNoEntry) break;
            Mark(next);
            from = next + 1;
        }
    }
}

void LineBreakIndex::MarkAfter(std::string_view ch) {
    std::size_t scan = 0; // replace-all never looks back at what it has replaced
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::size_t p = Pos(i);
        if (p < ch.size() || !Live(i)) continue;
        const std::size_t s = p - ch.size();
        if (s < scan || std::memcmp(text_.data() + s, ch.data(), ch.size()) != 0 || !BoundaryBefore(i, s))
            continue;
        Mark(i);
        scan = p + 2;
    }
}

void LineBreakIndex::MarkBefore(std::string_view ch) {
    std::size_t scan = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::size_t p = Pos(i);
        if (p < scan || !Findable(i) || p + 2 + ch.size() > text_.size() ||
            std::memcmp(text_.data() + p + 2, ch.data(), ch.size()) != 0)
            continue;
        Mark(i);
        scan = p + 2 + ch.size();
    }
}

} // namespace tessaline::detail
