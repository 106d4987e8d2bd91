#include "app/TextLines.h"

#include <algorithm>

#include "system/Cp949Bytes.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tessaline {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The first CR or LF in [from, limit), or limit.
std::size_t FindBreak(std::string_view text, std::size_t from, std::size_t limit) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; from + 16 <= limit; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; from < limit; ++from)
        if (text[from] == '\r' || text[from] == '\n') return from;
    return limit;
}

} // namespace

// Bit i set where byte i of the 64 at `p` is a CR or an LF.
std::uint64_t BreakMask(const char* p) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const auto bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        mask |= static_cast<std::uint64_t>(bits) << (16 * part);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        if (p[i] == '\r' || p[i] == '\n') mask |= std::uint64_t{1} << i;
    return mask;
#endif
}

// One pass over the break bytes, 64 at a time; the lines come out as LineFrom finds them.
TextLines::TextLines(std::string_view text) : text_(text) {
    const std::size_t size = text_.size();
    std::size_t begin = 0; // of the line being read
    auto startLine = [&](std::size_t at) {
        if (count_ % kStride == 0) starts_.push_back(at);
        ++count_;
        begin = at;
    };
    // Lines too long end at cuts until what is left of them fits.
    auto cutUntilFits = [&](std::size_t end) {
        while (end - begin > kMaxLineBytes) {
            std::size_t next = 0;
            LineFrom(begin, next);
            longest_ = std::max(longest_, next - begin);
            startLine(next);
        }
        longest_ = std::max(longest_, end - begin);
    };
    startLine(0);
    std::size_t skipUntil = 0; // past the LF of a CR LF
    for (std::size_t block = 0; block < size; block += 64) {
        std::uint64_t mask = 0;
        if (size - block >= 64) {
            mask = BreakMask(text_.data() + block);
        } else {
            for (std::size_t i = block; i < size; ++i)
                if (text_[i] == '\r' || text_[i] == '\n') mask |= std::uint64_t{1} << (i - block);
        }
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (at < skipUntil) continue;
            cutUntilFits(at);
            skipUntil = at + (text_[at] == '\r' && at + 1 < size && text_[at + 1] == '\n' ? 2 : 1);
            startLine(skipUntil);
        }
    }
    cutUntilFits(size);
}

TextLines::Line TextLines::LineFrom(std::size_t begin, std::size_t& next) const {
    const std::size_t size = text_.size();
    const std::size_t at = FindBreak(text_, begin, std::min(size, begin + kMaxLineBytes + 1));
    if (at < size && at <= begin + kMaxLineBytes) {
        next = at + (text_[at] == '\r' && at + 1 < size && text_[at + 1] == '\n' ? 2 : 1);
        return {begin, at};
    }
    if (size - begin <= kMaxLineBytes) {
        next = kNone;
        return {begin, size};
    }
    // Too long: cut before the character that would pass the limit.
    std::size_t cut = begin;
    for (;;) {
        const std::size_t width = cp949::IsLeadByte(static_cast<unsigned char>(text_[cut])) && cut + 1 < size ? 2 : 1;
        if (cut + width > begin + kMaxLineBytes) break;
        cut += width;
    }
    next = cut;
    return {begin, cut};
}

TextLines::Line TextLines::At(std::size_t index) const {
    std::size_t begin = starts_[index / kStride];
    std::size_t next = 0;
    for (std::size_t skip = index % kStride; skip > 0; --skip) {
        LineFrom(begin, next);
        begin = next;
    }
    return LineFrom(begin, next);
}

} // namespace tessaline
