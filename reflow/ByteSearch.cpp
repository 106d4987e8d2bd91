// Guarded by tests/reflow/TextTest.cpp (Search.*, against byte-by-byte walks, once per kernel).
#include "reflow/ByteSearch.h"

#include <stdexcept>

namespace tessaline::detail {

ByteFinder::ByteFinder(std::string_view text, std::string_view pattern) : text_(text), pattern_(pattern) {}

// Only the middle bytes are compared, because the kernel's candidates already match the first and
// last bytes. Search and Next call this only for patterns longer than two bytes, so size minus 2
// cannot wrap.
bool ByteFinder::SameBytes(std::size_t at) const {
    return detail::SameBytes(text_.data() + at + 1, pattern_.data() + 1, pattern_.size() - 2);
}

std::size_t ByteFinder::Search(std::size_t from) {
    const std::size_t m = pattern_.size();
    while (true) {
        // This is checked before subtracting so the unsigned difference cannot wrap; no occurrence
        // fits where fewer than m bytes remain.
        if (from > text_.size() || text_.size() - from < m) return kNone;
        // The kernel marks in mask_ the positions of block_ whose byte and the byte m-1 later
        // match the pattern's ends. block_ and mask_ stay set so Next can take further candidates
        // here without a new scan.
        block_ = CurrentKernel().Scan(text_.data(), text_.size(), from, m - 1, pattern_.front(), pattern_.back(), mask_);
        if (block_ == kNone) return kNone;
        for (; mask_ != 0; mask_ &= mask_ - 1) {
            const std::size_t at = block_ + static_cast<std::size_t>(__builtin_ctz(mask_));
            if (m <= 2 || SameBytes(at)) return at;
        }
        // No candidate of this block matched in full, so the search resumes at the next block.
        from = block_ + kBlock;
    }
}

PairFinder::PairFinder(std::string_view text, std::span<const std::string_view> pairs) : text_(text) {
    if (pairs.empty() || pairs.size() > kMostPairs) throw std::logic_error("PairFinder takes one to six pairs");
    for (const std::string_view pair : pairs) {
        if (pair.size() != 2) throw std::logic_error("PairFinder takes pairs of bytes");
        first_[count_] = pair[0];
        second_[count_] = pair[1];
        // count_ later picks the kernel routine in Search, so it stays between 1 and kMostPairs.
        ++count_;
    }
}

std::size_t PairFinder::Search(std::size_t from) {
    while (true) {
        if (from >= text_.size()) return kNone;
        batchStart_ = from;
        batchBlocks_ = CurrentKernel().Pairs[count_ - 1](text_.data(), text_.size(), batchStart_, first_, second_, masks_);
        if (batchBlocks_ == 0) { // the last positions, fewer than 32, one by one
            // With fewer than two bytes left, no pair fits.
            if (batchStart_ + 1 >= text_.size()) return kNone;
            // The length passed counts only the positions that still have a byte after them.
            masks_[0] =
                PairMask(text_.data() + batchStart_, text_.size() - 1 - batchStart_, first_, second_, count_);
            if (masks_[0] == 0) return kNone;
            batchBlocks_ = 1;
        }
        // batchEnd_ lets Next answer later calls from these masks until a position past the batch
        // is asked for.
        batchEnd_ = batchStart_ + kBlock * batchBlocks_;
        for (std::size_t block = 0; block < batchBlocks_; ++block)
            if (masks_[block] != 0)
                return batchStart_ + kBlock * block + static_cast<std::size_t>(__builtin_ctz(masks_[block]));
        from = batchEnd_;
    }
}

std::size_t FindBytes(std::string_view text, std::string_view pattern, std::size_t from) {
    return ByteFinder(text, pattern).Next(from);
}

std::size_t BoundarySpan(std::string_view pattern) {
    std::size_t i = 0;
    while (i < pattern.size()) i += IsLeadByte(static_cast<unsigned char>(pattern[i])) ? 2 : 1;
    return i;
}

MatchScanner::MatchScanner(std::string_view text, std::string_view pattern, std::size_t from)
    : finder_(text, pattern),
      text_(text),
      length_(pattern.size()),
      scan_(from),
      boundary_(0),
      span_(BoundarySpan(pattern)) {}

std::size_t MatchScanner::Next() {
    while (true) {
        // scan_ never decreases, as ByteFinder::Next requires.
        const std::size_t at = finder_.Next(scan_);
        if (at == kNone) return kNone;
        // Positions below boundary_ were passed by the walk: the only one a search can
        // still reach is the trail byte just before it.
        if (at >= boundary_ && IsBoundaryFrom(text_, boundary_, at)) {
            // Matches never overlap. boundary_ also covers a trail byte the match swallowed, so
            // scan_ may lie one below it.
            scan_ = at + length_;
            boundary_ = at + span_;
            return at;
        }
        // at is not a boundary, so it is a trail byte and at + 1 starts a character.
        if (at >= boundary_) boundary_ = at + 1;
        scan_ = at + 1;
    }
}

} // namespace tessaline::detail
