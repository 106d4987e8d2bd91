#include "platform/DocumentFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Cp949.h"
#include "platform/Files.h"

namespace tessaline {
namespace {

constexpr char16_t kLineSeparator = 0x2028;

bool HasUtf16LeMark(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// Code units after the mark up to the first U+0000, with every line break as CR LF.
std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 2);
    auto unitAt = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    const std::size_t end = bytes.size() - bytes.size() % 2; // an odd last byte is no unit
    for (std::size_t i = 2; i < end; i += 2) {
        char16_t unit = unitAt(i);
        if (unit == 0) break;
        if (unit == u'\r' || unit == u'\n' || unit == kLineSeparator) {
            units += u"\r\n";
            if (unit == u'\r' && i + 2 < end && unitAt(i + 2) == u'\n') i += 2;
        } else {
            units += unit;
        }
    }
    return units;
}

// The first `c` in [p, end), or end.
const char* Find(const char* p, const char* end, char c) {
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found ? static_cast<const char*>(found) : end;
}

// Whether `bytes` holds no zero byte and no line break but CR LF, and ends in no CR (whose LF
// may open the next piece): the common case, in which the piece joins the text as it is.
bool IsPlainCrLf(std::string_view bytes) {
    const char* const p = bytes.data();
    const std::size_t n = bytes.size();
    if (n == 0 || p[0] == '\n' || p[n - 1] == '\r') return false;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    // Byte k is a CR exactly where byte k + 1 is an LF: each CR has its LF and, the first byte
    // being no LF, each LF its CR.
    for (; i + 17 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)) != _mm_movemask_epi8(_mm_cmpeq_epi8(next, lf)) ||
            _mm_movemask_epi8(_mm_cmpeq_epi8(block, zero)) != 0)
            return false;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\0') return false;
        if (p[i] == '\r' && p[i + 1] != '\n') return false; // p[n - 1] is no CR
        if (p[i] == '\n' && p[i - 1] != '\r') return false; // p[0] is no LF
    }
    return true;
}

// Turns bytes, given in pieces, into lines that each end with CR LF; the text ends at the
// first zero byte. Works on bytes, not characters: CR, LF and zero never occur inside a CP949
// double-byte character anyway. Runs that need no change are appended whole.
class LineNormaliser {
public:
    explicit LineNormaliser(std::string& out) : out_(out) {}

    // False once a zero byte has ended the text: nothing after it counts.
    bool Add(std::string_view bytes) {
        if (!crPending_ && IsPlainCrLf(bytes)) {
            out_.append(bytes);
            endsWithBreak_ = bytes.back() == '\n';
            return true;
        }
        const std::size_t zero = bytes.find('\0');
        const bool ended = zero != std::string_view::npos;
        if (ended) bytes = bytes.substr(0, zero);
        if (bytes.empty()) return !ended;
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        if (crPending_ && *p == '\n') ++p; // the LF of a CR LF split between two pieces
        crPending_ = false;
        const char* run = p; // start of the bytes not yet appended
        const char* nextCr = Find(p, end, '\r');
        const char* nextLf = Find(p, end, '\n');
        while (nextCr != end || nextLf != end) {
            if (nextCr < nextLf) {
                if (nextLf != end && nextLf == nextCr + 1) { // CR LF stays as it is
                    nextCr = Find(nextLf + 1, end, '\r');
                    nextLf = Find(nextLf + 1, end, '\n');
                    continue;
                }
                out_.append(run, nextCr);
                out_.append("\r\n");
                run = nextCr + 1;
                crPending_ = run == end; // its LF may open the next piece
                nextCr = Find(run, end, '\r');
            } else {
                out_.append(run, nextLf);
                out_.append("\r\n");
                run = nextLf + 1;
                nextLf = Find(run, end, '\n');
            }
        }
        out_.append(run, end);
        const char last = bytes.back();
        endsWithBreak_ = last == '\r' || last == '\n';
        return !ended;
    }

    // A last line without a break gets one.
    void Finish() {
        if (!out_.empty() && !endsWithBreak_) out_.append("\r\n");
    }

private:
    std::string& out_;
    bool crPending_ = false;
    bool endsWithBreak_ = false;
};

std::string NormaliseLines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    LineNormaliser lines(out);
    lines.Add(bytes);
    lines.Finish();
    return out;
}

} // namespace

std::string DocumentTextFromBytes(std::string_view bytes) {
    if (HasUtf16LeMark(bytes)) return NormaliseLines(cp949::FromUtf16(DecodeUtf16Le(bytes)));
    return NormaliseLines(bytes);
}

std::string ReadDocumentText(const std::string& path) {
    files::FileReader file(path);
    const auto piece = std::make_unique_for_overwrite<char[]>(files::FileReader::kPieceSize);
    std::string_view read = file.Read(piece.get(), files::FileReader::kPieceSize);
    if (HasUtf16LeMark(read) || (read.size() == 1 && static_cast<unsigned char>(read[0]) == 0xFF)) {
        std::string bytes(read);
        for (; !(read = file.Read(piece.get(), files::FileReader::kPieceSize)).empty();) bytes.append(read);
        return DocumentTextFromBytes(bytes);
    }
    // Bytes go straight into the text. Room for some lone line breaks to grow into CR LF: pages
    // that are never written cost nothing.
    std::string text;
    files::ReserveLarge(text, file.SizeHint() + file.SizeHint() / 8 + 2);
    LineNormaliser lines(text);
    while (!read.empty() && lines.Add(read)) read = file.Read(piece.get(), files::FileReader::kPieceSize);
    lines.Finish();
    return text;
}

} // namespace tessaline
