// Guarded by tests/reflow/PipelineTest.cpp (Engine.*, against the step-by-step reference) and PieceWalksTest.cpp (TwoPieces.*).
#include "reflow/BreakMarks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "reflow/ByteSearch.h"
#include "reflow/TwoPieces.h"

namespace tessaline::detail {

namespace {
constexpr int kBeforeShift = 11;
constexpr int kAfterShift = 2;

// The entries of the CR LF pairs in [from, to) of `text`; `from` is a character boundary.
LargeArray<std::uint64_t> FindBreaks(std::string_view text, std::size_t from, std::size_t to) {
    // Room for lines of 16 bytes on average, which prose never comes near: the pages beyond
    // the last entry are never touched, and a text of shorter lines grows the array by moving
    // its pages, not by copying them.
    LargeArray<std::uint64_t> entries((to - from) / 16 + 64);
    std::size_t count = 0;
    std::size_t known = from;
    ByteFinder breaks(text.substr(0, to), kCrLf);
    for (std::size_t at = breaks.Next(from); at != kNone; at = breaks.Next(at + 2)) {
        if (count == entries.size()) entries.Resize(entries.size() * 2);
        const bool boundary = IsBoundaryFrom(text, known, at);
        const std::uint64_t before = at > 0 ? static_cast<unsigned char>(text[at - 1]) : 256;
        const std::uint64_t after = at + 2 < text.size() ? static_cast<unsigned char>(text[at + 2]) : 256;
        entries[count++] = static_cast<std::uint64_t>(at) << 20 | before << kBeforeShift | after << kAfterShift | 2u |
                           (boundary ? 1u : 0u);
        known = at + 2; // an LF always ends a character
    }
    entries.Resize(count);
    return entries;
}

} // namespace

LineBreakIndex::LineBreakIndex(std::string& text) : text_(text) {
    // Two halves at once where that pays; no CR LF reaches across a cut just after an LF.
    const std::size_t half = HalfAfterLineBreak(text_);
    if (half == 0) {
        entries_ = FindBreaks(text_, 0, text_.size());
    } else {
        LargeArray<Entry> second;
        RunBeside([&] { second = FindBreaks(text_, half, text_.size()); },
                  [&] { entries_ = FindBreaks(text_, 0, half); });
        const std::size_t first = entries_.size();
        entries_.Resize(first + second.size());
        std::memcpy(entries_.data() + first, second.data(), second.size() * sizeof(Entry));
    }
    if (entries_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many lines");
}

void LineBreakIndex::GroupNeighbours(bool byBefore, bool byAfter) {
    byBefore = byBefore && before_.Members.empty();
    byAfter = byAfter && after_.Members.empty();
    if (byBefore && byAfter && TwoCoresPay(text_.size()))
        RunBeside([&] { Group(before_, kBeforeShift); }, [&] { Group(after_, kAfterShift); });
    else if (byBefore)
        Group(before_, kBeforeShift);
    if (byAfter && after_.Members.empty()) Group(after_, kAfterShift);
}

void LineBreakIndex::Group(ByteGroups& groups, int shift) const {
    // Counting sort by the neighbouring byte as it was when the index was built.
    auto key = [&](std::size_t i) -> std::size_t { return (entries_[i] >> shift) & 0x1FF; };
    std::array<std::uint32_t, 257> fill{};
    for (std::size_t i = 0; i < entries_.size(); ++i) ++fill[key(i)];
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < fill.size(); ++b) {
        groups.Start[b] = sum;
        sum += fill[b];
        fill[b] = groups.Start[b];
    }
    groups.Members = LargeArray<std::uint32_t>(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) groups.Members[fill[key(i)]++] = static_cast<std::uint32_t>(i);
}

template <typename Visit>
void LineBreakIndex::ForEachNeighbour(const ByteGroups& groups, unsigned char b, unsigned char marker,
                                      unsigned char was, Visit visit) const {
    auto range = [&](unsigned char byte) {
        const std::uint32_t* first = groups.Members.data() + groups.Start[byte];
        const std::uint32_t* last =
            byte == 255 ? groups.Members.data() + groups.Start[256] : groups.Members.data() + groups.Start[byte + 1];
        return std::pair{first, last};
    };
    auto [a, aEnd] = range(b);
    const std::uint32_t* c = aEnd;
    const std::uint32_t* cEnd = aEnd;
    if (b == marker) std::tie(c, cEnd) = range(was);
    while (a != aEnd || c != cEnd) {
        if (c == cEnd || (a != aEnd && *a < *c)) visit(*a++);
        else
            visit(*c++);
    }
}

void LineBreakIndex::Mark(std::size_t i) {
    text_[Pos(i)] = '{';
    text_[Pos(i) + 1] = '}';
    entries_[i] &= ~Entry{2};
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
    if (after_.Members.empty()) Group(after_, kAfterShift);
    for (unsigned char digit = '0'; digit <= '9'; ++digit) {
        const std::uint32_t* q = after_.Members.data() + after_.Start[digit];
        const std::uint32_t* end = after_.Members.data() + after_.Start[digit + 1];
        std::size_t from = 0;
        for (; q != end; ++q) {
            if (*q < from || !Findable(*q)) continue;
            const std::size_t next = NextFindable(*q + 1);
            if (next == kNoEntry) break;
            Mark(next);
            from = next + 1;
        }
    }
}

void LineBreakIndex::MarkAfter(std::string_view ch) {
    if (ch.empty()) return;
    if (before_.Members.empty()) Group(before_, kBeforeShift);
    std::size_t scan = 0; // replace-all never looks back at what it has replaced
    ForEachNeighbour(before_, static_cast<unsigned char>(ch.back()), '}', '\n', [&](std::size_t i) {
        const std::size_t p = Pos(i);
        if (!Live(i) || p < ch.size()) return;
        const std::size_t s = p - ch.size();
        if (s < scan || !SameBytes(text_.data() + s, ch.data(), ch.size()) || !BoundaryBefore(i, s)) return;
        Mark(i);
        scan = p + 2;
    });
}

void LineBreakIndex::MarkBefore(std::string_view ch) {
    if (ch.empty()) return;
    if (after_.Members.empty()) Group(after_, kAfterShift);
    std::size_t scan = 0;
    ForEachNeighbour(after_, static_cast<unsigned char>(ch.front()), '{', '\r', [&](std::size_t i) {
        const std::size_t p = Pos(i);
        if (p < scan || !Findable(i) || p + 2 + ch.size() > text_.size() ||
            !SameBytes(text_.data() + p + 2, ch.data(), ch.size()))
            return;
        Mark(i);
        scan = p + 2 + ch.size();
    });
}

} // namespace tessaline::detail
