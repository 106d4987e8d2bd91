#pragma once
// The byte-search kernels behind ByteFinder, PairFinder and the boundary walk: a scalar set
// that every build has, and vector sets where the processor offers them. Internal to reflow/.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessaline::detail {

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Positions are looked at in blocks of 32, one mask bit per position.
inline constexpr std::size_t kSearchBlock = 32;
// The pair search fills this many blocks per call, so that dense occurrences cost one call per
// 256 bytes.
inline constexpr std::size_t kPairBatch = 8;
inline constexpr std::size_t kMostPairs = 6;

struct SearchKernel {
    const char* Name;

    // The first block of 32 positions from `from` holding a position k whose bytes at k and
    // k + last are `first` and `final` (bit k - block of `mask` set for each); returns the
    // block's start, or kNone. Positions whose k + last runs past `size` are not candidates.
    std::size_t (*Scan)(const char* text, std::size_t size, std::size_t from, std::size_t last, char first, char final,
                        std::uint32_t& mask);

    // Pairs[n - 1] fills `masks` with the starts of the n pairs (first[p], second[p]) in up to
    // kPairBatch blocks, beginning with the first block from `from` that holds one (`from` is
    // moved there); blocks that would read past `size` are left to the caller. Returns how
    // many blocks were filled.
    std::size_t (*Pairs[kMostPairs])(const char* text, std::size_t size, std::size_t& from, const char* first,
                                     const char* second, std::uint32_t* masks);

    // The start of the run of bytes 0x81-0xFE that ends at `pos`, never below `known`.
    std::size_t (*LeadRunStart)(const char* text, std::size_t known, std::size_t pos);
};

// The pair starts among the first `count` (<= 32) positions of `text`, one by one: the scalar
// kernel's look at a block, and every kernel's at the last few positions of a text.
std::uint32_t PairMask(const char* text, std::size_t count, const char* first, const char* second,
                       std::size_t pairs);

// The kernels this processor runs, fastest first; the first is the one in use unless a test
// chose another. The scalar kernel is always among them.
std::span<const SearchKernel* const> UsableKernels();

// The kernel every search uses.
const SearchKernel& CurrentKernel();

// Tests only: every search from now on uses the usable kernel named `name` (std::logic_error
// when there is none such).
void UseKernelForTests(std::string_view name);

} // namespace tessaline::detail
