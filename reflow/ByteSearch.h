#pragma once
// Fast byte search and character-boundary tracking over CP949 texts. Internal to reflow/.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "reflow/SearchKernels.h"
#include "reflow/Text.h"

namespace tessaline::detail {

// Byte-equal occurrences of a non-empty pattern, left to right. Positions are examined 32 at
// a time by their first and last bytes; the block's candidates are kept, so that walking
// through many nearby occurrences costs no new search each time.
class ByteFinder {
public:
    ByteFinder(std::string_view text, std::string_view pattern);

    // First occurrence at or after `from`, or kNone. `from` never decreases between calls.
    std::size_t Next(std::size_t from) {
        if (block_ != kNone && from < block_ + kBlock) { // in the block already searched
            if (from > block_) mask_ &= ~std::uint32_t{0} << (from - block_);
            for (; mask_ != 0; mask_ &= mask_ - 1) {
                const std::size_t at = block_ + static_cast<std::size_t>(__builtin_ctz(mask_));
                if (pattern_.size() <= 2 || SameBytes(at)) return at;
            }
            from = block_ + kBlock;
        }
        return Search(from);
    }

private:
    static constexpr std::size_t kBlock = kSearchBlock;
    bool SameBytes(std::size_t at) const;
    std::size_t Search(std::size_t from);

    std::string_view text_;
    std::string_view pattern_;
    std::size_t block_ = kNone; // start of the block whose candidates `mask_` holds
    std::uint32_t mask_ = 0;
};

// Positions whose byte and the byte after it are one of a few given pairs, left to right: one
// walk finds the occurrences of several two-byte patterns together.
class PairFinder {
public:
    static constexpr std::size_t kMostPairs = detail::kMostPairs;
    // `pairs`: up to kMostPairs patterns of two bytes each.
    PairFinder(std::string_view text, std::span<const std::string_view> pairs);

    // First position at or after `from` that starts one of the pairs, or kNone. `from` never
    // decreases between calls.
    std::size_t Next(std::size_t from) {
        if (from < batchEnd_) { // in the batch already searched
            const std::size_t offset = from > batchStart_ ? from - batchStart_ : 0;
            std::size_t block = offset / kBlock;
            std::uint32_t mask = masks_[block] & (~std::uint32_t{0} << (offset % kBlock));
            while (mask == 0) {
                if (++block == batchBlocks_) return Search(batchEnd_);
                mask = masks_[block];
            }
            return batchStart_ + kBlock * block + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        return Search(from);
    }

    static constexpr std::size_t kBatch = kPairBatch;
    static constexpr std::size_t kBlock = kSearchBlock;

private:
    std::size_t Search(std::size_t from);

    std::string_view text_;
    char first_[kMostPairs] = {};
    char second_[kMostPairs] = {};
    std::size_t count_ = 0;
    std::size_t batchStart_ = 0; // position of the first block of the batch
    std::size_t batchEnd_ = 0; // one past its last block; 0 before the first search
    std::size_t batchBlocks_ = 0;
    std::uint32_t masks_[kBatch] = {};
};

// The pipeline's patterns are a few bytes long: a library call would cost more than the test.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
    if (n > 8) return std::memcmp(a, b, n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// First byte-equal occurrence of `pattern` (non-empty) at or after `from`, or kNone.
std::size_t FindBytes(std::string_view text, std::string_view pattern, std::size_t from);

// Whether `pos` is a character boundary, given that `known` <= `pos` is one. Walks back
// only over the run of lead-range bytes before `pos`, never below `known`: a byte outside
// 0x81-0xFE always ends a character, so the parity of that run decides.
inline bool IsBoundaryFrom(std::string_view text, std::size_t known, std::size_t pos) {
    if (pos <= known || !IsLeadByte(static_cast<unsigned char>(text[pos - 1]))) return true;
    return (pos - CurrentKernel().LeadRunStart(text.data(), known, pos)) % 2 == 0;
}

// Bytes a pattern occupies in a text when it starts on a boundary: its own length, or one
// more when it ends with a lone lead byte that swallows the following byte.
std::size_t BoundarySpan(std::string_view pattern);

// Walks the occurrences that one replace-all takes: leftmost first, only on character
// boundaries, never overlapping, never looking at bytes before the last occurrence's end.
// The text may therefore be rewritten in place (same length) behind the scanner.
class MatchScanner {
public:
    MatchScanner(std::string_view text, std::string_view pattern, std::size_t from = 0);

    // Next occurrence's 0-based position, or kNone.
    std::size_t Next();

    // Resumes the search at `pos`, a character boundary at or after the last occurrence's end.
    void SkipTo(std::size_t pos) {
        scan_ = pos;
        boundary_ = pos;
    }

private:
    ByteFinder finder_;
    std::string_view text_;
    std::size_t length_;
    std::size_t scan_; // where the next search starts
    std::size_t boundary_; // a known boundary, or one past a trail byte (see Next)
    std::size_t span_;
};

} // namespace tessaline::detail
