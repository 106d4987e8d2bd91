#include "reflow/ByteSearch.h"

#include <cstring>
#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSALINE_X86 1
#endif

namespace tessaline::detail {
namespace {

constexpr std::size_t kBlock = 32;

// Finds the first block of 32 positions, starting at `from`, that holds a position whose
// bytes at k and k + last match the pattern's first and last bytes; bit k of `mask` is set
// for each. The loop over empty blocks stays inside one call.
std::uint32_t MaskScalar(const char* text, std::size_t count, std::size_t last, char first, char final) {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (text[k] == first && text[k + last] == final) mask |= std::uint32_t{1} << k;
    return mask;
}

std::size_t ScanTail(const char* text, std::size_t size, std::size_t from, std::size_t last, char first, char final,
                     std::uint32_t& mask) {
    for (std::size_t block = from; block + last < size; block += kBlock) {
        const std::size_t positions = size - last - block;
        mask = MaskScalar(text + block, positions < kBlock ? positions : kBlock, last, first, final);
        if (mask != 0) return block;
    }
    return kNone;
}

#ifdef TESSALINE_X86
__attribute__((target("avx2"))) std::size_t ScanAvx2(const char* text, std::size_t size, std::size_t from,
                                                     std::size_t last, char first, char final, std::uint32_t& mask) {
    const __m256i f = _mm256_set1_epi8(first);
    const __m256i l = _mm256_set1_epi8(final);
    std::size_t block = from;
    for (; block + last + kBlock <= size; block += kBlock) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + block));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + block + last));
        mask = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, f), _mm256_cmpeq_epi8(b, l))));
        if (mask != 0) return block;
    }
    return ScanTail(text, size, block, last, first, final, mask);
}

std::size_t ScanSse2(const char* text, std::size_t size, std::size_t from, std::size_t last, char first, char final,
                     std::uint32_t& mask) {
    const __m128i f = _mm_set1_epi8(first);
    const __m128i l = _mm_set1_epi8(final);
    auto half = [&](const char* p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + last));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, f), _mm_cmpeq_epi8(b, l))));
    };
    std::size_t block = from;
    for (; block + last + kBlock <= size; block += kBlock) {
        mask = half(text + block) | half(text + block + 16) << 16;
        if (mask != 0) return block;
    }
    return ScanTail(text, size, block, last, first, final, mask);
}

using ScanFn = std::size_t (*)(const char*, std::size_t, std::size_t, std::size_t, char, char, std::uint32_t&);
const ScanFn kScan = __builtin_cpu_supports("avx2") ? ScanAvx2 : ScanSse2;
#else
constexpr auto kScan = ScanTail;
#endif

} // namespace

ByteFinder::ByteFinder(std::string_view text, std::string_view pattern) : text_(text), pattern_(pattern) {}

bool ByteFinder::SameBytes(std::size_t at) const {
    return detail::SameBytes(text_.data() + at + 1, pattern_.data() + 1, pattern_.size() - 2);
}

std::size_t ByteFinder::Search(std::size_t from) {
    const std::size_t m = pattern_.size();
    while (true) {
        if (from > text_.size() || text_.size() - from < m) return kNone;
        block_ = kScan(text_.data(), text_.size(), from, m - 1, pattern_.front(), pattern_.back(), mask_);
        if (block_ == kNone) return kNone;
        for (; mask_ != 0; mask_ &= mask_ - 1) {
            const std::size_t at = block_ + static_cast<std::size_t>(__builtin_ctz(mask_));
            if (m <= 2 || SameBytes(at)) return at;
        }
        from = block_ + kBlock;
    }
}

namespace {

std::uint32_t PairMaskScalar(const char* text, std::size_t count, const char* first, const char* second,
                             std::size_t pairs) {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < count; ++k)
        for (std::size_t p = 0; p < pairs; ++p)
            if (text[k] == first[p] && text[k + 1] == second[p]) mask |= std::uint32_t{1} << k;
    return mask;
}

// The masks of a batch as the blocks' masks come in: blocks without a candidate are skipped
// until the first one with one, whose position becomes the batch's start.
class BatchFill {
public:
    BatchFill(std::size_t& start, std::uint32_t* masks) : start_(start), masks_(masks) {}
    bool Full() const { return filled_ == PairFinder::kBatch; }
    void Add(std::size_t block, std::uint32_t mask) {
        if (filled_ == 0) {
            if (mask == 0) return;
            start_ = block;
        }
        masks_[filled_++] = mask;
    }
    // The number of blocks filled; with none, the start moves to `end`, where the search stopped.
    std::size_t Finish(std::size_t end) {
        if (filled_ == 0) start_ = end;
        return filled_;
    }

private:
    std::size_t& start_;
    std::uint32_t* masks_;
    std::size_t filled_ = 0;
};

// Fills `masks` with the pair starts of up to kBatch blocks of 32 positions, beginning with
// the first block from `from` that holds one (`from` is moved there); blocks whose pairs would
// run past the end are left to the caller. Returns how many blocks were filled.
#ifdef TESSALINE_X86
template <std::size_t N>
__attribute__((target("avx2"))) std::size_t ScanPairsAvx2(const char* text, std::size_t size, std::size_t& from,
                                                          const char* first, const char* second, std::uint32_t* masks) {
    __m256i f[N], s[N];
    for (std::size_t p = 0; p < N; ++p) {
        f[p] = _mm256_set1_epi8(first[p]);
        s[p] = _mm256_set1_epi8(second[p]);
    }
    BatchFill batch(from, masks);
    std::size_t block = from;
    for (; block + kBlock < size && !batch.Full(); block += kBlock) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + block));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + block + 1));
        __m256i any = _mm256_and_si256(_mm256_cmpeq_epi8(a, f[0]), _mm256_cmpeq_epi8(b, s[0]));
        for (std::size_t p = 1; p < N; ++p)
            any = _mm256_or_si256(any, _mm256_and_si256(_mm256_cmpeq_epi8(a, f[p]), _mm256_cmpeq_epi8(b, s[p])));
        batch.Add(block, static_cast<std::uint32_t>(_mm256_movemask_epi8(any)));
    }
    return batch.Finish(block);
}

template <std::size_t N>
std::size_t ScanPairsSse2(const char* text, std::size_t size, std::size_t& from, const char* first, const char* second,
                          std::uint32_t* masks) {
    __m128i f[N], s[N];
    for (std::size_t p = 0; p < N; ++p) {
        f[p] = _mm_set1_epi8(first[p]);
        s[p] = _mm_set1_epi8(second[p]);
    }
    auto half = [&](const char* at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        __m128i any = _mm_and_si128(_mm_cmpeq_epi8(a, f[0]), _mm_cmpeq_epi8(b, s[0]));
        for (std::size_t p = 1; p < N; ++p)
            any = _mm_or_si128(any, _mm_and_si128(_mm_cmpeq_epi8(a, f[p]), _mm_cmpeq_epi8(b, s[p])));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(any));
    };
    BatchFill batch(from, masks);
    std::size_t block = from;
    for (; block + kBlock < size && !batch.Full(); block += kBlock) {
        batch.Add(block, half(text + block) | half(text + block + 16) << 16);
    }
    return batch.Finish(block);
}

template <std::size_t N>
std::size_t ScanPairs(const char* text, std::size_t size, std::size_t& from, const char* first, const char* second,
                      std::uint32_t* masks) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? ScanPairsAvx2<N>(text, size, from, first, second, masks)
                : ScanPairsSse2<N>(text, size, from, first, second, masks);
}
#else
template <std::size_t N>
std::size_t ScanPairs(const char* text, std::size_t size, std::size_t& from, const char* first, const char* second,
                      std::uint32_t* masks) {
    BatchFill batch(from, masks);
    std::size_t block = from;
    for (; block + kBlock < size && !batch.Full(); block += kBlock) {
        batch.Add(block, PairMaskScalar(text + block, kBlock, first, second, N));
    }
    return batch.Finish(block);
}
#endif

using PairScanFn = std::size_t (*)(const char*, std::size_t, std::size_t&, const char*, const char*, std::uint32_t*);
constexpr PairScanFn kPairScans[] = {ScanPairs<1>, ScanPairs<2>, ScanPairs<3>,
                                     ScanPairs<4>, ScanPairs<5>, ScanPairs<6>};

} // namespace

PairFinder::PairFinder(std::string_view text, std::span<const std::string_view> pairs) : text_(text) {
    if (pairs.empty() || pairs.size() > kMostPairs) throw std::logic_error("PairFinder takes one to six pairs");
    for (const std::string_view pair : pairs) {
        if (pair.size() != 2) throw std::logic_error("PairFinder takes pairs of bytes");
        first_[count_] = pair[0];
        second_[count_] = pair[1];
        ++count_;
    }
}

std::size_t PairFinder::Search(std::size_t from) {
    while (true) {
        if (from >= text_.size()) return kNone;
        batchStart_ = from;
        batchBlocks_ = kPairScans[count_ - 1](text_.data(), text_.size(), batchStart_, first_, second_, masks_);
        if (batchBlocks_ == 0) { // the last positions, fewer than 32, one by one
            if (batchStart_ + 1 >= text_.size()) return kNone;
            masks_[0] =
                PairMaskScalar(text_.data() + batchStart_, text_.size() - 1 - batchStart_, first_, second_, count_);
            if (masks_[0] == 0) return kNone;
            batchBlocks_ = 1;
        }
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
        const std::size_t at = finder_.Next(scan_);
        if (at == kNone) return kNone;
        // Positions below boundary_ were passed by the walk: the only one a search can
        // still reach is the trail byte just before it.
        if (at >= boundary_ && IsBoundaryFrom(text_, boundary_, at)) {
            scan_ = at + length_;
            boundary_ = at + span_;
            return at;
        }
        if (at >= boundary_) boundary_ = at + 1;
        scan_ = at + 1;
    }
}

} // namespace tessaline::detail
