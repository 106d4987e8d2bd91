#include "textfile/DocumentFile.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "system/Beside.h"
#include "textfile/Cp949.h"
#include "system/Files.h"
#include "system/LargePages.h"
#include "system/Utf8.h"

namespace tessaline {
namespace {

constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// Document text written over the UTF-8 it is decoded from, behind the reading: valid UTF-8 never
// takes fewer bytes than its document text.
struct BehindReading {
    char* At;
    BehindReading& operator+=(char c) {
        *At++ = c;
        return *this;
    }
    void append(std::string_view text, std::size_t from, std::size_t size) {
        std::memmove(At, text.data() + from, size);
        At += size;
    }
};

template <typename Out>
void AppendCode(std::uint16_t code, Out& out) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

// Appends the CP949 form of a character, or the code the document gives it; "?" when it has none.
template <typename Out>
void AppendCharacter(char32_t c, const cp949::CodeTable& codes, PrivateCharacters& characters, TextFacts& facts,
                     Out& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (const std::uint16_t code = c <= 0xFFFF ? codes[c] : 0) {
        AppendCode(code, out);
    } else if (const auto privateCode = characters.CodeFor(c)) {
        AppendCode(*privateCode, out);
    } else {
        out += '?';
        ++facts.Unplaced;
    }
}

bool IsUtf8WithMultiByteCharacter(std::string_view bytes) {
    bool multiByte = false;
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        if (i + 2 < bytes.size() && utf8::ThreeByteAt(p + i) != 0) {
            multiByte = true;
            i += 3;
            continue;
        }
        const utf8::Step step = utf8::Decode(bytes, i);
        if (!step.CodePoint) return false;
        multiByte = true;
        i += step.Length;
    }
    return multiByte;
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
// first zero byte. Works on bytes, not characters: CR, LF and zero never occur inside a
// double-byte character of CP949 nor inside a multi-byte character of UTF-8. Runs that need no
// change are appended whole. Notes what it met: kinds of breaks, bytes after the zero byte.
class LineNormaliser {
public:
    LineNormaliser(std::string& out, TextFacts& facts) : out_(out), facts_(facts) {}

    // False once a zero byte has ended the text: nothing after it counts.
    bool Add(std::string_view bytes) {
        if (!crPending_ && IsPlainCrLf(bytes)) {
            out_.append(bytes);
            endsWithBreak_ = bytes.back() == '\n';
            sawCr_ = sawCr_ || endsWithBreak_ || std::memchr(bytes.data(), '\r', bytes.size()) != nullptr;
            return true;
        }
        const std::size_t zero = bytes.find('\0');
        const bool ended = zero != std::string_view::npos;
        if (ended) {
            facts_.BytesAfterZero = bytes.size() - zero - 1;
            bytes = bytes.substr(0, zero);
        }
        if (bytes.empty()) return !ended;
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        if (crPending_ && *p == '\n') ++p; // the LF of a CR LF split between two pieces
        crPending_ = false;
        const char* run = p; // start of the bytes not yet appended
        const char* nextCr = Find(p, end, '\r');
        const char* nextLf = Find(p, end, '\n');
        sawCr_ = sawCr_ || nextCr != end;
        sawLf_ = sawLf_ || nextLf != end;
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

    // Bytes that came after the zero byte in later pieces.
    void Skipped(std::size_t bytes) { facts_.BytesAfterZero += bytes; }

    // A last line without a break gets one.
    void Finish() {
        if (!out_.empty() && !endsWithBreak_) out_.append("\r\n");
        facts_.LfBreaks = sawLf_ && !sawCr_;
    }

private:
    std::string& out_;
    TextFacts& facts_;
    bool crPending_ = false;
    bool endsWithBreak_ = false;
    bool sawCr_ = false, sawLf_ = false;
};

std::string NormaliseLines(std::string_view bytes, TextFacts& facts) {
    std::string out;
    out.reserve(bytes.size() + 2);
    LineNormaliser lines(out, facts);
    lines.Add(bytes);
    lines.Finish();
    return out;
}

// The double-byte codes that are CP949 characters, a bit each: small enough to stay in the cache.
const std::bitset<0x10000>& AssignedCodes() {
    static const std::bitset<0x10000> codes = [] {
        std::bitset<0x10000> bits;
        const cp949::CharacterTable& characters = cp949::Characters();
        for (std::size_t code = 0; code < bits.size(); ++code) bits[code] = characters[code] != 0;
        return bits;
    }();
    return codes;
}

#ifdef __SSE2__
// Leads whose every pair with a trail in [0xA1, 0xFE] is assigned: Hangul syllables, the
// punctuation row (quotation marks, dots) and the first rows of the extended syllables.
struct ByteRange {
    unsigned char First, Last;
};
constexpr ByteRange kFullLeads[] = {{0x81, 0xA1}, {0xB0, 0xC8}};
constexpr ByteRange kFullTrails = {0xA1, 0xFE};

bool FullLeadsAssigned() {
    const std::bitset<0x10000>& assigned = AssignedCodes();
    for (const ByteRange leads : kFullLeads)
        for (unsigned lead = leads.First; lead <= leads.Last; ++lead)
            for (unsigned trail = kFullTrails.First; trail <= kFullTrails.Last; ++trail)
                if (!assigned[lead << 8 | trail]) return false;
    return true;
}

// Bit k set where byte k of the 16 lies in [first, last].
unsigned InRange(__m128i bytes, ByteRange range) {
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(range.First)));
    const __m128i width = _mm_set1_epi8(static_cast<char>(range.Last - range.First));
    const __m128i inside = _mm_cmpeq_epi8(_mm_min_epu8(offset, width), offset);
    return static_cast<unsigned>(_mm_movemask_epi8(inside));
}

// How many bytes from `p`, a character boundary, are ASCII and pairs of a full lead and a trail
// in [0xA1, 0xFE] only: 16, or 17 when the last pair's trail is byte 16; 0 when the 16 bytes hold anything else.
// Reads 17 bytes.
std::size_t PlainSpan(const char* p) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
    if (high == 0) return 16;
    // The bytes of a run of non-ASCII bytes pair up from the run's first byte, so its leads sit
    // at the run's even offsets. Adding a run's first bit carries through the whole run, which
    // marks the runs that start at an even position.
    constexpr unsigned kEven = 0x5555;
    const unsigned starts = high & ~(high << 1);
    const unsigned evenRuns = ((high + (starts & kEven)) ^ high) & high;
    const unsigned leads = (evenRuns & kEven) | (high & ~evenRuns & ~kEven);
    const unsigned trails = leads << 1; // bit 16: byte 16
    if ((leads | (trails & 0xFFFF)) != high) return 0; // a run of odd length
    const unsigned byte16 = static_cast<unsigned char>(p[16]);
    const unsigned trailOk =
        InRange(block, kFullTrails) | (byte16 >= kFullTrails.First && byte16 <= kFullTrails.Last ? 0x10000u : 0u);
    const unsigned leadOk = InRange(block, kFullLeads[0]) | InRange(block, kFullLeads[1]);
    if ((leads & ~leadOk) != 0 || (trails & ~trailOk) != 0) return 0;
    return (leads & 0x8000) != 0 ? 17 : 16;
}
#endif

// Where the first character from `i` (a character boundary) that is neither ASCII nor a CP949
// code stands; `n` when there is none.
std::size_t OrdinaryUpTo(const char* p, std::size_t i, std::size_t n) {
    const std::bitset<0x10000>& ordinary = AssignedCodes();
#ifdef __SSE2__
    static const bool skipPairs = FullLeadsAssigned();
    std::size_t blockEnd = 0;
#endif
    while (i < n) {
#ifdef __SSE2__
        // Sixteen bytes of ASCII and common pairs at a time; where that fails, character by
        // character to the end of those sixteen.
        if (skipPairs && i >= blockEnd && i + 17 <= n) {
            if (const std::size_t span = PlainSpan(p + i)) {
                i += span;
                continue;
            }
            blockEnd = i + 16;
        }
#endif
        const auto b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 < n && ordinary[static_cast<std::size_t>(b << 8 | static_cast<unsigned char>(p[i + 1]))]) {
            i += 2;
            continue;
        }
        return i;
    }
    return n;
}

// Where the first character that is neither ASCII nor a CP949 code stands, or `n`. A large text
// is looked at in two halves at once.
std::size_t FirstUnusual(const char* p, std::size_t n) {
    const std::size_t half = HalfAfterLineBreak(std::string_view(p, n));
    if (half == 0) return OrdinaryUpTo(p, 0, n);
    std::size_t first = 0, second = n;
    RunBeside([&] { second = OrdinaryUpTo(p, half, n); }, [&] { first = OrdinaryUpTo(p, 0, half); });
    return first < half ? first : second;
}

// CP949 bytes stay as they are, with two exceptions that only a document already holding
// characters of other files meets: an unassigned code it uses for one of them is moved to a
// code of its own, and one that finds no code left becomes "?".
void KeepCp949(std::string& text, PrivateCharacters& characters, TextFacts& facts) {
    std::string changed;
    bool changing = false;
    std::size_t copiedUpTo = 0;
    auto replace = [&](std::size_t at, std::size_t length, std::string_view with) {
        if (!changing) changed.reserve(text.size());
        changing = true;
        changed.append(text, copiedUpTo, at - copiedUpTo);
        changed.append(with);
        copiedUpTo = at + length;
    };
    const char* const p = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = FirstUnusual(p, n); (i = OrdinaryUpTo(p, i, n)) < n;) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (!cp949::IsLeadByte(b) || i + 1 == n || !cp949::CanBeTrail(static_cast<unsigned char>(p[i + 1]))) {
            ++facts.InvalidSequences;
            ++i;
            continue;
        }
        // A code CP949 leaves unassigned.
        const auto code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(p[i + 1]));
        const auto kept = characters.CodeForRaw(code);
        if (!kept) {
            ++facts.Unplaced;
            replace(i, 2, "?");
        } else if (*kept != code) {
            const char moved[2] = {static_cast<char>(*kept >> 8), static_cast<char>(*kept & 0xFF)};
            replace(i, 2, std::string_view(moved, 2));
        }
        i += 2;
    }
    if (!changing) return;
    changed.append(text, copiedUpTo);
    text = std::move(changed);
}

// UTF-8 to document text, into `out` (a string, or the text itself behind its reading). Breaks
// are CR LF already; the text is never longer afterwards but for invalid pieces in a forced
// read.
template <typename Out>
void DecodeUtf8(std::string_view text, PrivateCharacters& characters, TextFacts& facts, Out& out) {
    const cp949::CodeTable& codes = cp949::Codes();
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = i;
        while (run < text.size() && p[run] < 0x80) ++run;
        if (run > i) out.append(text, i, run - i);
        if (run == text.size()) break;
        if (run + 2 < text.size()) {
            const char32_t c = utf8::ThreeByteAt(p + run);
            if (const std::uint16_t code = c != 0 ? codes[c] : 0) {
                AppendCode(code, out);
                i = run + 3;
                continue;
            }
        }
        const utf8::Step step = utf8::Decode(text, run);
        i = run + step.Length;
        if (!step.CodePoint) ++facts.InvalidSequences;
        AppendCharacter(step.CodePoint.value_or(kReplacementCharacter), codes, characters, facts, out);
    }
}

// A file without a UTF-16 mark, its lines normalised as bytes: decoded as UTF-8 when marked,
// forced or recognised, and otherwise kept as CP949.
void DecodeNormalised(std::string& text, bool utf8Mark, EncodingChoice choice, PrivateCharacters& characters,
                      TextFacts& facts) {
    facts.HadMark = utf8Mark;
    if (utf8Mark || choice == EncodingChoice::Utf8 ||
        (choice == EncodingChoice::Auto && IsUtf8WithMultiByteCharacter(text))) {
        facts.Encoding = TextEncoding::Utf8;
        // Text recognised as UTF-8 is valid throughout, and is decoded where it stands: a large
        // file is not held twice. A marked or forced one may hold invalid pieces, which can grow.
        if (!utf8Mark && choice == EncodingChoice::Auto) {
            BehindReading out{text.data()};
            DecodeUtf8(text, characters, facts, out);
            text.resize(static_cast<std::size_t>(out.At - text.data()));
            return;
        }
        std::string out;
        out.reserve(text.size());
        DecodeUtf8(text, characters, facts, out);
        text = std::move(out);
    } else {
        facts.Encoding = TextEncoding::Cp949;
        KeepCp949(text, characters, facts);
    }
}

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code units from `from` (after the mark, if any) up to the first U+0000, every line break
// as CR LF.
std::string ReadUtf16(std::string_view bytes, std::size_t from, bool bigEndian, PrivateCharacters& characters,
                      TextFacts& facts) {
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    const std::size_t end = bytes.size() - bytes.size() % 2; // an odd last byte is no unit
    const cp949::CodeTable& codes = cp949::Codes();
    std::string out;
    out.reserve(end);
    bool sawLf = false, sawOtherBreak = false;
    for (std::size_t i = from; i < end; i += 2) {
        char32_t unit = unitAt(i);
        if (unit == 0) {
            facts.BytesAfterZero = bytes.size() - i - 2;
            break;
        }
        if (unit == u'\r' || unit == u'\n' || unit == kLineSeparator) {
            out += "\r\n";
            (unit == u'\n' ? sawLf : sawOtherBreak) = true;
            if (unit == u'\r' && i + 2 < end && unitAt(i + 2) == u'\n') i += 2;
            continue;
        }
        if (IsHighSurrogate(unit) && i + 2 < end && IsLowSurrogate(unitAt(i + 2))) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            ++facts.InvalidSequences;
            unit = kReplacementCharacter;
        }
        AppendCharacter(unit, codes, characters, facts, out);
    }
    if (facts.BytesAfterZero == 0 && end != bytes.size()) ++facts.InvalidSequences;
    facts.LfBreaks = sawLf && !sawOtherBreak;
    if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
    return out;
}

} // namespace

std::string_view EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Cp949:
        return "CP949";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    }
    return {};
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool HasUtf16Mark(std::string_view bytes) { return StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"); }

// UTF-16 written without a mark shows in its zero bytes: the spaces, digits, punctuation and
// line breaks of a text are units with a zero high half, all on the same side of their pairs,
// and the characters they make are text, not control codes. Stray zero bytes in a CP949 or
// UTF-8 text, or in a binary file, make no such pattern. Judged on the first bytes.
std::optional<TextEncoding> Utf16ByItsZeros(std::string_view bytes) {
    constexpr std::size_t kSample = 64 * 1024;
    const std::size_t units = std::min(bytes.size(), kSample) / 2;
    // Units read in one byte order: those of one byte that are text, those that are U+0000 or a
    // control code, and those whose low half is zero (such as 가, U+AC00).
    struct Reading {
        std::size_t Text = 0, Control = 0, LowZero = 0;
        void Add(unsigned char low, unsigned char high) {
            if (high != 0) {
                LowZero += low == 0;
                return;
            }
            const bool text = low == '\t' || low == '\n' || low == '\r' || (low >= 0x20 && low != 0x7F);
            ++(text ? Text : Control);
        }
        // Four such units at least, one unit in eight, three times those with a zero low half, and
        // hardly a control code.
        bool Likely(std::size_t units) const {
            return Text >= 4 && Text * 8 >= units && LowZero * 3 <= Text && Control * 64 <= Text;
        }
    } little, big;
    for (std::size_t i = 0; i < units; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        little.Add(first, second);
        big.Add(second, first);
    }
    if (little.Likely(units)) return TextEncoding::Utf16Le;
    if (big.Likely(units)) return TextEncoding::Utf16Be;
    return std::nullopt;
}

// The UTF-16 encoding of a file, from its mark or, where `choice` lets the file decide, from its
// zero bytes; nothing for any other file.
std::optional<TextEncoding> Utf16Of(std::string_view bytes, EncodingChoice choice) {
    if (StartsWith(bytes, "\xFF\xFE")) return TextEncoding::Utf16Le;
    if (StartsWith(bytes, "\xFE\xFF")) return TextEncoding::Utf16Be;
    if (choice != EncodingChoice::Auto) return std::nullopt;
    return Utf16ByItsZeros(bytes);
}

DocumentRead DecodeUtf16(std::string_view bytes, TextEncoding encoding, PrivateCharacters& characters) {
    DocumentRead read;
    read.Facts.Encoding = encoding;
    read.Facts.HadMark = HasUtf16Mark(bytes);
    read.Text = ReadUtf16(bytes, read.Facts.HadMark ? 2 : 0, encoding == TextEncoding::Utf16Be, characters, read.Facts);
    return read;
}

} // namespace

DocumentRead DecodeDocumentText(std::string_view bytes, EncodingChoice choice, PrivateCharacters& characters) {
    if (const auto utf16 = Utf16Of(bytes, choice)) return DecodeUtf16(bytes, *utf16, characters);
    const bool utf8Mark = StartsWith(bytes, kUtf8Mark);
    DocumentRead read;
    read.Text = NormaliseLines(utf8Mark ? bytes.substr(kUtf8Mark.size()) : bytes, read.Facts);
    DecodeNormalised(read.Text, utf8Mark, choice, characters, read.Facts);
    return read;
}

DocumentRead ReadDocumentFile(const std::string& path, EncodingChoice choice, PrivateCharacters& characters) {
    files::FileReader file(path);
    const std::unique_ptr<char[]> piece(new char[files::FileReader::kPieceSize]); // left unset: read into
    std::string_view read = file.Read(piece.get(), files::FileReader::kPieceSize);
    // A first piece too short to tell the marks apart, or a UTF-16 file: whole bytes first.
    if (Utf16Of(read, choice) || (read.size() < kUtf8Mark.size() && !read.empty())) {
        std::string bytes(read);
        for (; !(read = file.Read(piece.get(), files::FileReader::kPieceSize)).empty();) bytes.append(read);
        DocumentRead document = DecodeDocumentText(bytes, choice, characters);
        document.Identity = file.Identity();
        return document;
    }
    const bool utf8Mark = StartsWith(read, kUtf8Mark);
    if (utf8Mark) read.remove_prefix(kUtf8Mark.size());
    // Bytes go straight into the text. Room for some lone line breaks to grow into CR LF: pages
    // that are never written cost nothing.
    DocumentRead document;
    document.Identity = file.Identity();
    std::string& text = document.Text;
    pages::ReserveLarge(text, file.SizeHint() + file.SizeHint() / 8 + 2);
    {
        // The first half is touched by the reading itself; the second is readied meanwhile.
        files::PagesReadied secondHalf(text.data() + file.SizeHint() / 2, file.SizeHint() - file.SizeHint() / 2);
        LineNormaliser lines(text, document.Facts);
        bool reading = true;
        for (; !read.empty(); read = file.Read(piece.get(), files::FileReader::kPieceSize)) {
            // Lone line breaks, or a file growing while read, may move the text: the other core
            // must be done with the old place first. A piece at most doubles.
            if (text.capacity() - text.size() < 2 * read.size()) secondHalf.Stop();
            if (reading) reading = lines.Add(read);
            else
                lines.Skipped(read.size()); // after the zero byte: only counted
        }
        secondHalf.Stop();
        lines.Finish();
    }
    DecodeNormalised(text, utf8Mark, choice, characters, document.Facts);
    return document;
}

struct DocumentReading::Lines {
    LineNormaliser Normaliser;
};

DocumentReading::DocumentReading(std::size_t size, EncodingChoice choice, PrivateCharacters& characters)
    : size_(size), choice_(choice), characters_(characters) {}

DocumentReading::~DocumentReading() = default;

void DocumentReading::Add(std::string_view piece) {
    if (!started_) {
        started_ = true;
        // As ReadDocumentFile decides on its first piece.
        whole_ = Utf16Of(piece, choice_) || (piece.size() < kUtf8Mark.size() && !piece.empty());
        if (!whole_) {
            utf8Mark_ = StartsWith(piece, kUtf8Mark);
            if (utf8Mark_) piece.remove_prefix(kUtf8Mark.size());
            pages::ReserveLarge(read_.Text, size_ + size_ / 8 + 2);
            lines_.reset(new Lines{LineNormaliser(read_.Text, read_.Facts)});
        }
    }
    if (whole_) bytes_.append(piece);
    else if (reading_) reading_ = lines_->Normaliser.Add(piece);
    else lines_->Normaliser.Skipped(piece.size());
}

DocumentRead DocumentReading::Finish() {
    if (whole_) return DecodeDocumentText(bytes_, choice_, characters_);
    if (lines_) lines_->Normaliser.Finish();
    DecodeNormalised(read_.Text, utf8Mark_, choice_, characters_, read_.Facts);
    return std::move(read_);
}

} // namespace tessaline
