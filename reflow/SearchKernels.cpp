// Guarded by tests/reflow/TextTest.cpp (Search.*), PipelineTest.cpp (Engine.*) and PieceWalksTest.cpp, once per usable kernel.
#include "reflow/SearchKernels.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "reflow/Text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined on every x86 build, so the AVX2 kernel is always compiled there with a per-function
// target attribute; whether it may run is decided at run time in FindUsable.
#define TESSALINE_AVX2 1
#endif

namespace tessaline::detail {

// Bit k is set when any of the `pairs` pairs starts at k. It reads text[k + 1] for every k below
// `count`, so the byte at `count` must exist. `count` must stay at or under 32 for the shift to
// fit the mask.
std::uint32_t PairMask(const char* text, std::size_t count, const char* first, const char* second,
                       std::size_t pairs) {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < count; ++k)
        for (std::size_t p = 0; p < pairs; ++p)
            if (text[k] == first[p] && text[k + 1] == second[p]) mask |= std::uint32_t{1} << k;
    return mask;
}

namespace {

// The short name used by every kernel below for the 32-position block.
constexpr std::size_t kBlock = kSearchBlock;

// ---- scalar: every build, and the tail of every vector kernel ----

std::uint32_t FirstLastMask(const char* text, std::size_t count, std::size_t last, char first, char final) {
    std::uint32_t mask = 0;
    // Reads text[k + last] for each position, so the caller needs `count + last` readable bytes.
    for (std::size_t k = 0; k < count; ++k)
        if (text[k] == first && text[k + last] == final) mask |= std::uint32_t{1} << k;
    return mask;
}

// Steps in whole blocks but trims the last one to the positions whose final byte still fits. For
// example, with size 100 and last 3, block 64 has 33 positions, capped to 32, and block 96 has 1.
// `mask` is left as the last block's bits, which are zero when kNone is returned.
std::size_t ScanScalar(const char* text, std::size_t size, std::size_t from, std::size_t last, char first, char final,
                       std::uint32_t& mask) {
    for (std::size_t block = from; block + last < size; block += kBlock) {
        const std::size_t positions = size - last - block;
        mask = FirstLastMask(text + block, positions < kBlock ? positions : kBlock, last, first, final);
        if (mask != 0) return block;
    }
    return kNone;
}

// The masks of a batch as the blocks' masks come in: blocks without a candidate are skipped
// until the first one with one, whose position becomes the batch's start.
class BatchFill {
public:
    // Writes the batch's start straight into the caller's `from` through the reference.
    BatchFill(std::size_t& start, std::uint32_t* masks) : start_(start), masks_(masks) {}
    bool Full() const { return filled_ == kPairBatch; }
    void Add(std::size_t block, std::uint32_t mask) {
        if (filled_ == 0) {
            // Empty blocks before the first candidate take no slot, so a batch always begins with
            // a block that holds one.
            if (mask == 0) return;
            start_ = block;
        }
        masks_[filled_++] = mask;
    }
    // The number of blocks filled; with none, the start moves to `end`, where the search stopped.
    std::size_t Finish(std::size_t end) {
        // With no block filled, the caller's `from` lands where the loop stopped, so the next call
        // resumes there.
        if (filled_ == 0) start_ = end;
        return filled_;
    }

private:
    std::size_t& start_;
    std::uint32_t* masks_;
    std::size_t filled_ = 0;
};

template <std::size_t N>
std::size_t PairsScalar(const char* text, std::size_t size, std::size_t& from, const char* first, const char* second,
                        std::uint32_t* masks) {
    BatchFill batch(from, masks);
    std::size_t block = from;
    // The strict `<` keeps the read of text[block + 32] inside the text. The last block whose end
    // reaches `size` is left to the caller.
    for (; block + kBlock < size && !batch.Full(); block += kBlock)
        batch.Add(block, PairMask(text + block, kBlock, first, second, N));
    return batch.Finish(block);
}

// Walks back one byte at a time and stops at `known` or at the first byte outside 0x81-0xFE.
std::size_t LeadRunStartScalar(const char* text, std::size_t known, std::size_t pos) {
    while (pos > known && IsLeadByte(static_cast<unsigned char>(text[pos - 1]))) --pos;
    return pos;
}

// Pairs[n - 1] is the instance for n pairs, so the list runs from 1 to kMostPairs.
constexpr SearchKernel kScalar{"scalar",
                               ScanScalar,
                               {PairsScalar<1>, PairsScalar<2>, PairsScalar<3>, PairsScalar<4>, PairsScalar<5>,
                                PairsScalar<6>},
                               LeadRunStartScalar};

// ---- SSE2: 16 bytes at a time, two halves to a block ----

#ifdef __SSE2__
std::size_t ScanSse2(const char* text, std::size_t size, std::size_t from, std::size_t last, char first, char final,
                     std::uint32_t& mask) {
    const __m128i f = _mm_set1_epi8(first);
    const __m128i l = _mm_set1_epi8(final);
    auto half = [&](const char* p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // The second load starts `last` bytes on, so lane k compares the byte at k + last with
        // `final`.
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + last));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, f), _mm_cmpeq_epi8(b, l))));
    };
    std::size_t block = from;
    // Both halves read up to block + last + 32, so a whole block runs only when that fits. The
    // remainder goes to ScanScalar from the same `block`.
    for (; block + last + kBlock <= size; block += kBlock) {
        // The shift binds before `|`, so the upper half's 16 bits land in bits 16-31.
        mask = half(text + block) | half(text + block + 16) << 16;
        if (mask != 0) return block;
    }
    return ScanScalar(text, size, block, last, first, final, mask);
}

template <std::size_t N>
std::size_t PairsSse2(const char* text, std::size_t size, std::size_t& from, const char* first, const char* second,
                      std::uint32_t* masks) {
    __m128i f[N], s[N];
    for (std::size_t p = 0; p < N; ++p) {
        f[p] = _mm_set1_epi8(first[p]);
        s[p] = _mm_set1_epi8(second[p]);
    }
    auto half = [&](const char* at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // The load offset by one puts the byte after each position in the same lane, for the
        // second byte of the pair.
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        __m128i any = _mm_and_si128(_mm_cmpeq_epi8(a, f[0]), _mm_cmpeq_epi8(b, s[0]));
        for (std::size_t p = 1; p < N; ++p)
            any = _mm_or_si128(any, _mm_and_si128(_mm_cmpeq_epi8(a, f[p]), _mm_cmpeq_epi8(b, s[p])));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(any));
    };
    BatchFill batch(from, masks);
    std::size_t block = from;
    // Strict, because the upper half's second load ends at block + 33.
    for (; block + kBlock < size && !batch.Full(); block += kBlock)
        batch.Add(block, half(text + block) | half(text + block + 16) << 16);
    return batch.Finish(block);
}

// A Korean word before `pos` is one long run of lead-range bytes: sixteen of them at a time.
std::size_t LeadRunStartSse2(const char* text, std::size_t known, std::size_t pos) {
    std::size_t start = pos;
    // Only whole 16-byte steps that stay at or above `known` are loaded; the rest is left to the
    // scalar walk.
    while (start >= known + 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start - 16));
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x81)));
        // Subtracting 0x81 wraps bytes below it to high values. The unsigned min then equals the
        // offset exactly when it is at most 0x7D, which is when the byte lies in 0x81-0xFE.
        const __m128i lead = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(0x7D)), offset);
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(lead)) & 0xFFFFu;
        // The highest non-lead lane is bit 31 - clz, and the run starts one byte after it. If only
        // the lane at start - 1 is non-lead (0x8000, clz 16), this gives start. If only the lowest
        // lane is non-lead (0x0001, clz 31), it gives start - 15.
        if (other != 0) return start - 16 + 32 - static_cast<std::size_t>(__builtin_clz(other));
        start -= 16;
    }
    return LeadRunStartScalar(text, known, start);
}

constexpr SearchKernel kSse2{
    "sse2",
    ScanSse2,
    {PairsSse2<1>, PairsSse2<2>, PairsSse2<3>, PairsSse2<4>, PairsSse2<5>, PairsSse2<6>},
    LeadRunStartSse2};
#endif

// ---- AVX2: a whole block in one step ----

#ifdef TESSALINE_AVX2
__attribute__((target("avx2"))) std::size_t ScanAvx2(const char* text, std::size_t size, std::size_t from,
                                                     std::size_t last, char first, char final, std::uint32_t& mask) {
    const __m256i f = _mm256_set1_epi8(first);
    const __m256i l = _mm256_set1_epi8(final);
    std::size_t block = from;
    // The same bound as the SSE2 scan, for one 32-byte load at block + last.
    for (; block + last + kBlock <= size; block += kBlock) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + block));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + block + last));
        mask = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, f), _mm256_cmpeq_epi8(b, l))));
        if (mask != 0) return block;
    }
    return ScanScalar(text, size, block, last, first, final, mask);
}

template <std::size_t N>
__attribute__((target("avx2"))) std::size_t PairsAvx2(const char* text, std::size_t size, std::size_t& from,
                                                      const char* first, const char* second, std::uint32_t* masks) {
    __m256i f[N], s[N];
    for (std::size_t p = 0; p < N; ++p) {
        f[p] = _mm256_set1_epi8(first[p]);
        s[p] = _mm256_set1_epi8(second[p]);
    }
    BatchFill batch(from, masks);
    std::size_t block = from;
    // Strict, because the second load ends at block + 33.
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

// Runs of lead bytes are short (a word or two): the SSE2 walk gains nothing from wider steps.
constexpr SearchKernel kAvx2{
    "avx2",
    ScanAvx2,
    {PairsAvx2<1>, PairsAvx2<2>, PairsAvx2<3>, PairsAvx2<4>, PairsAvx2<5>, PairsAvx2<6>},
    LeadRunStartSse2};
#endif

// The order gives "fastest first". AVX2 is pushed only after the processor reports it, SSE2
// whenever the build has it, and scalar always, last.
std::vector<const SearchKernel*> FindUsable() {
    std::vector<const SearchKernel*> usable;
#ifdef TESSALINE_AVX2
    if (__builtin_cpu_supports("avx2")) usable.push_back(&kAvx2);
#endif
#ifdef __SSE2__
    usable.push_back(&kSse2);
#endif
    usable.push_back(&kScalar);
    return usable;
}

// Stays null until the first CurrentKernel call or a test's choice.
std::atomic<const SearchKernel*> chosen{nullptr};

} // namespace

std::span<const SearchKernel* const> UsableKernels() {
    // Built once, on the first call, by the function-local static.
    static const std::vector<const SearchKernel*> usable = FindUsable();
    return usable;
}

const SearchKernel& CurrentKernel() {
    const SearchKernel* kernel = chosen.load(std::memory_order_relaxed);
    // On first use the front, fastest usable kernel is stored. Threads that all find null each
    // store that same kernel.
    if (kernel == nullptr) {
        kernel = UsableKernels().front();
        chosen.store(kernel, std::memory_order_relaxed);
    }
    return *kernel;
}

void UseKernelForTests(std::string_view name) {
    // Only kernels this processor can run are matched, so a test cannot pick AVX2 on a processor
    // without it.
    for (const SearchKernel* kernel : UsableKernels()) {
        if (name == kernel->Name) {
            chosen.store(kernel, std::memory_order_relaxed);
            return;
        }
    }
    throw std::logic_error("no usable search kernel named " + std::string(name));
}

} // namespace tessaline::detail
