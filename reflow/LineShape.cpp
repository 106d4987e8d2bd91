// Guarded by tests/reflow/SmartReflowTest.cpp and LayoutAnalysisTest.cpp.
#include "reflow/LineShape.h"

#include <algorithm>
#include <array>

#include "reflow/Text.h"

namespace tessaline::detail {
namespace {

// Bit (trail - 0xA1) set where the character of rows A1-AC is narrow on a terminal.
constexpr std::uint64_t kNarrow[12][2] = {
    {0xFFFFE3FFE001F778ULL, 0x000000001FFFFBFFULL}, // A1
    {0x9FFFFFFFFFFFFFDFULL, 0x0000000000000072ULL}, // A2
    {0, 0}, // A3 full-width forms
    {0, 0}, // A4 Hangul letters
    {0x00FFFFFF01FF83FFULL, 0x0000000000FFFFFFULL}, // A5
    {0xFFFFFFFFFFFFFFFFULL, 0x000000000000000FULL}, // A6
    {0x0100000000000008ULL, 0}, // A7
    {0xFFFFF00000007FAFULL, 0x000000003FFFFFFFULL}, // A8
    {0xFFFFF0000000FFFFULL, 0x000000003FFFFFFFULL}, // A9
    {0, 0}, // AA
    {0, 0}, // AB
    {0xFFFF0001FFFFFFFFULL, 0x000000000001FFFFULL}, // AC
};

// Rows A1 to AC are the only ones with narrow characters. The trail's offset from A1 (0 to 93)
// picks one bit across two 64-bit words: trail 0xE1 gives bit 64, which is bit 0 of the second
// word.
bool Narrow(unsigned char lead, unsigned char trail) {
    if (lead < 0xA1 || lead > 0xAC || trail < 0xA1 || trail > 0xFE) return false;
    const unsigned bit = trail - 0xA1u;
    return ((bit < 64 ? kNarrow[lead - 0xA1][0] >> bit : kNarrow[lead - 0xA1][1] >> (bit - 64)) & 1u) != 0;
}

// Packs a lead and trail byte into one 16-bit code, lead in the high byte, as the class table
// indexes it.
constexpr std::uint16_t Pair(unsigned char a, unsigned char b) { return static_cast<std::uint16_t>(a << 8 | b); }

// A character as one number: the byte, or lead << 8 | trail.
std::uint16_t CodeAt(std::string_view text, std::size_t at, std::size_t size) {
    // With size 2 the caller must have checked that the trail byte lies inside the text.
    const auto* c = reinterpret_cast<const unsigned char*>(text.data() + at);
    return size == 2 ? Pair(c[0], c[1]) : c[0];
}

bool IsAsciiPunctuation(std::uint16_t c) {
    return c < 0x80 && c > ' ' && !(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// Punctuation and symbols: ASCII ones, the symbol rows, the full-width punctuation.
constexpr bool IsPunctuationCode(std::uint16_t c) {
    // Single bytes are punctuation only when they are printable ASCII other than letters and
    // digits; a lone byte of 0x80 or above never is.
    if (c < 0x100) return c < 0x80 && c > ' ' && !(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    const unsigned lead = c >> 8, trail = c & 0xFF;
    // Only assigned codes: an unassigned one stands for a character the code page lacks.
    if (trail < 0xA1) return false;
    // Row A1 counts whole, A2 and A6 only up to a trail limit, and A3 only where its trail less
    // 0x80 falls on an ASCII punctuation byte. Trail 0xC1 maps to 0x41, a letter, so it is not
    // punctuation.
    if (lead == 0xA1) return true;
    if (lead == 0xA2) return trail <= 0xE7;
    if (lead == 0xA6) return trail <= 0xE4;
    if (lead == 0xA3) {
        const unsigned ascii = trail - 0x80;
        return ascii > ' ' && !(ascii >= '0' && ascii <= '9') && !((ascii | 0x20) >= 'a' && (ascii | 0x20) <= 'z');
    }
    return false;
}

enum CharClass : std::uint8_t {
    kCloser = 1, // " ' ) ] > ” ’ 」 』 〉 》 】 and full-width forms
    kTerminal = 2, // . ? ! ~ … ‥ 。 and full-width forms
    kContinuing = 4, // , ; : and full-width forms: marks that go on a sentence
    kOpener = 8, // quotes and the dashes that open a speech; brackets often follow a word directly
    kSoftEnding = 16, // 다 요 죠 까 네 군 냐 니 지 라 자 오 래 걸 야 음 함 임 됨
    kPunctuation = 32,
};

// Every character's classes, looked up by its code (the byte, or lead << 8 | trail).
struct ClassTable {
    // One entry of OR-ed class bits per 16-bit code. The straight quotes are marked both closer
    // and opener, which Read later separates by what follows them.
    std::array<std::uint8_t, 65536> Of{};
    ClassTable() {
        auto mark = [&](std::uint8_t cls, std::initializer_list<std::uint16_t> codes) {
            for (std::uint16_t c : codes) Of[c] |= cls;
        };
        mark(kCloser, {'"', '\'', ')', ']', '>', Pair(0xA1, 0xB1), Pair(0xA1, 0xAF), Pair(0xA1, 0xB9), Pair(0xA1, 0xBB),
                       Pair(0xA1, 0xB5), Pair(0xA1, 0xB7), Pair(0xA1, 0xBD), Pair(0xA3, 0xA9), Pair(0xA3, 0xA2),
                       Pair(0xA3, 0xA7)});
        mark(kTerminal, {'.', '?', '!', '~', Pair(0xA1, 0xA6), Pair(0xA1, 0xA5), Pair(0xA1, 0xA3), Pair(0xA3, 0xBF),
                         Pair(0xA3, 0xA1), Pair(0xA2, 0xA6), Pair(0xA3, 0xAE)});
        mark(kContinuing, {',', ';', ':', Pair(0xA3, 0xAC), Pair(0xA3, 0xBB), Pair(0xA3, 0xBA), Pair(0xA1, 0xA2)});
        mark(kOpener, {'"', '\'', Pair(0xA1, 0xB0), Pair(0xA1, 0xAE), Pair(0xA1, 0xB8), Pair(0xA1, 0xBA),
                       Pair(0xA3, 0xA2), Pair(0xA3, 0xA7), Pair(0xA1, 0xAA), Pair(0xA6, 0xA1)});
        mark(kSoftEnding, {0xB4D9, 0xBFE4, 0xC1D2, 0xB1EE, 0xB3D7, 0xB1BA, 0xB3C4, 0xB4CF, 0xC1F6, 0xB6F3, 0xC0DA,
                           0xBFC0, 0xB7A1, 0xB0C9, 0xBEDF, 0xC0BD, 0xC7D4, 0xC0D3, 0xB5CA});
        // The punctuation bit is filled for all 65536 codes from IsPunctuationCode, so later
        // lookups cost one array read.
        for (std::uint32_t c = 0; c < 65536; ++c)
            if (IsPunctuationCode(static_cast<std::uint16_t>(c))) Of[c] |= kPunctuation;
    }
};

const ClassTable& Classes() {
    // Built on the first call and then shared by every lookup.
    static const ClassTable table;
    return table;
}

bool Is(std::uint16_t code, CharClass cls) { return (Classes().Of[code] & cls) != 0; }

bool IsCloser(std::uint16_t c) { return Is(c, kCloser); }
bool IsTerminal(std::uint16_t c) { return Is(c, kTerminal); }
bool IsSoftEnding(std::uint16_t c) { return Is(c, kSoftEnding); }
bool IsPunctuation(std::uint16_t c) { return Is(c, kPunctuation); }

bool IsAlnum(unsigned char b) { return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z'); }

// Narrow pairs take the ambiguous advance and all other pairs the wide one. A byte of 0x80 or
// above that starts no pair is priced as a sign.
AdvanceClass AdvanceClassOf(std::uint16_t code) {
    if (code == ' ' || code == '\t') return kSpace;
    if (code < 0x80) return IsAlnum(static_cast<unsigned char>(code)) ? kAlnum : kSign;
    if (code < 0x100) return kSign; // a byte that starts no pair
    return Narrow(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF)) ? kAmbiguous : kWide;
}

// Accepts ASCII digits and the full-width digits of row A3, so "제３장" reads like "제3장".
bool IsDigit(std::uint16_t c) { return (c >= '0' && c <= '9') || (c >= Pair(0xA3, 0xB0) && c <= Pair(0xA3, 0xB9)); }

} // namespace

// Fills chars, columns and bytes only; the visual slot stays 0 for callers that price advances
// themselves.
Widths CharWidths(const unsigned char* c, std::size_t size) {
    if (size == 1) return {1, 1, 1, 0};
    return {1, Narrow(c[0], c[1]) ? 1u : 2u, 2, 0};
}

namespace {

// Sums count times advance per class. With typical advances, 2 wide characters and 1 space give
// 2*16 + 5 = 37.
std::uint32_t Visual(const ClassCounts& counts, const Advances& advances) {
    std::uint32_t width = 0;
    for (std::size_t c = 0; c < kAdvanceClasses; ++c) width += counts[c] * advances[c];
    return width;
}

// Counting what a proportional font's widths need costs a fifth of the reading: only when asked.
template <bool kVisually>
LineShape Read(std::string_view text, std::size_t begin, const Advances* advances, ClassCounts* classes) {
    LineShape line;
    line.Begin = begin;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t at = begin;

    // Indentation: spaces, tabs and ideographic spaces.
    bool spaces = false, ideographic = false, tab = false;
    std::uint32_t spaceCount = 0;
    // Spaces, tabs and ideographic spaces may mix in any order. Each adds to Lead in chars,
    // columns and bytes, and the ideographic one adds two columns and two bytes.
    while (at < size) {
        if (bytes[at] == ' ') {
            spaces = true;
            ++spaceCount;
            ++at;
            for (Metric m : {kChars, kColumns, kBytes}) line.Lead[m] += 1;
        } else if (bytes[at] == '\t') {
            tab = true;
            ++at;
            for (Metric m : {kChars, kColumns, kBytes}) line.Lead[m] += 1;
        } else if (bytes[at] == 0xA1 && at + 1 < size && bytes[at + 1] == 0xA1) {
            ideographic = true;
            at += 2;
            line.Lead[kChars] += 1;
            line.Lead[kColumns] += 2;
            line.Lead[kBytes] += 2;
        } else {
            break;
        }
    }
    // The strongest kind present wins: an ideographic space beats a tab, a tab beats spaces, and
    // two or more spaces beat one. Two spaces and a tab give kTab.
    line.Indent = ideographic ? kIdeographic : tab ? kTab : spaceCount > 1 ? kSpaces : spaces ? kOneSpace : kNoIndent;
    line.ContentBegin = at;

    // Content. Widths follow from three counts: one-byte characters, two-byte ones, and the
    // two-byte ones a terminal shows narrow. The last few character starts are kept to read
    // the line's end backwards.
    struct Recent {
        std::size_t Pos;
        std::size_t Size;
    } recent[6] = {};
    std::size_t recentCount = 0;
    std::uint32_t single = 0, pairs = 0, narrow = 0, blanks = 0, alnum = 0;
    std::uint32_t wordSingle = 0, wordPairs = 0, wordNarrow = 0, wordAlnum = 0;
    bool inFirstWord = true;
    std::size_t contentEnd = at;
    // The first character is read only when the line does not break at once. A lead byte on the
    // text's last byte counts as one byte.
    if (at < size && !(bytes[at] == '\r' && at + 1 < size && bytes[at + 1] == '\n')) {
        const std::size_t width = IsLeadByte(bytes[at]) && at + 1 < size ? 2 : 1;
        // When the line is indented, its first character is indentation and counts one in every
        // metric.
        line.FirstChar = line.Lead[kChars] > 0 ? Widths{1, 1, 1, 0} : CharWidths(bytes + at, width);
        const std::uint16_t code = CodeAt(text, at, width);
        if constexpr (kVisually)
            line.FirstChar[kVisual] = (*advances)[line.Lead[kChars] > 0 ? kSpace : AdvanceClassOf(code)];
        const std::uint8_t cls = Classes().Of[code];
        line.OpensQuote = (cls & kOpener) != 0;
        // A mark that ends or continues a sentence starts "closing". So does a closer, unless it
        // can also open, which leaves the straight quotes to the check below.
        line.StartsClosing = (cls & (kTerminal | kContinuing)) != 0 || (cls & (kCloser | kOpener)) == kCloser;
        if (code == '"' || code == '\'') {
            // A straight quote closes when nothing but punctuation follows it.
            const std::size_t after = at + 1;
            // For example, `"` followed by CR, a space, a full stop or the end of the text closes;
            // `"안` opens.
            const bool alone =
                after >= size || bytes[after] == '\r' || bytes[after] == ' ' || IsAsciiPunctuation(bytes[after]);
            line.StartsClosing = alone;
            line.OpensQuote = !alone;
        }
    } else if (line.Lead[kChars] > 0) {
        line.FirstChar = {1, 1, 1, 0};
        if constexpr (kVisually) line.FirstChar[kVisual] = (*advances)[kSpace];
    }
    // Reads up to a CR LF; a CR without an LF after it is an ordinary one-byte character.
    while (at < size) {
        const unsigned char b = bytes[at];
        std::size_t width = 1;
        if (b < 0x80) {
            if (b == '\r' && at + 1 < size && bytes[at + 1] == '\n') {
                line.HasBreak = true;
                break;
            }
            ++single;
            // Blanks never move contentEnd, so a run of them at the end of the line becomes
            // Trailing. The first blank after some content closes the first word.
            if (b == ' ' || b == '\t') {
                if constexpr (kVisually) ++blanks;
                if (inFirstWord && contentEnd > line.ContentBegin) {
                    inFirstWord = false;
                    // single already includes this blank, so it is taken off. For "ab cd", single
                    // is 3 at the space and the word keeps 2.
                    wordSingle = single - 1, wordPairs = pairs, wordNarrow = narrow, wordAlnum = alnum;
                }
                ++at;
                continue;
            }
            // Letters and digits are counted only for visual widths, the one place that prices
            // them apart.
            if constexpr (kVisually) alnum += IsAlnum(b);
        } else if (b >= 0xB0 && b <= 0xC8 && at + 1 < size) {
            // A run of Hangul syllables, wide and never punctuation: only its last one matters
            // for reading the line's end.
            std::size_t run = at + 2;
            while (run + 1 < size && bytes[run] >= 0xB0 && bytes[run] <= 0xC8) run += 2;
            // A run of n syllables adds n pairs in one step. Only the last syllable enters the
            // ring, since the end check looks at closers and the mark before them.
            pairs += static_cast<std::uint32_t>((run - at) / 2);
            contentEnd = run;
            recent[recentCount % 6] = {run - 2, 2};
            ++recentCount;
            at = run;
            continue;
        } else if (IsLeadByte(b) && at + 1 < size) {
            width = 2;
            ++pairs;
            // Only rows A1 to AC can hold narrow characters; the middle dot is flagged wherever it
            // appears in the line.
            if (b >= 0xA1 && b <= 0xAC) {
                if (Narrow(b, bytes[at + 1])) ++narrow;
                if (b == 0xA1 && bytes[at + 1] == 0xA4) line.HasMiddleDot = true;
            }
        } else {
            // A byte of 0x80 or above that cannot start a pair, or a lead byte on the text's last
            // byte, counts as one one-byte character.
            ++single;
        }
        contentEnd = at + width;
        recent[recentCount % 6] = {at, width};
        ++recentCount;
        at += width;
    }
    // The spaces after the content are one-byte characters.
    const std::uint32_t trailing = static_cast<std::uint32_t>(at - contentEnd);
    // Trailing blanks were counted in single and are taken back out here. Blanks inside the
    // content stay in it.
    const std::uint32_t contentSingle = single - trailing;
    // With no blank after the content began, the first word is the whole content.
    if (inFirstWord) wordSingle = contentSingle, wordPairs = pairs, wordNarrow = narrow, wordAlnum = alnum;
    // For 3 one-byte characters and 4 pairs, 1 of them narrow: 7 chars, 10 columns, 11 bytes.
    // Visual is filled only when reading visually.
    line.Content = {contentSingle + pairs, contentSingle + 2 * pairs - narrow, contentSingle + 2 * pairs, 0};
    line.FirstWord = {wordSingle + wordPairs, wordSingle + 2 * wordPairs - wordNarrow, wordSingle + 2 * wordPairs, 0};
    const std::uint32_t contentSpaces = blanks - trailing;
    if constexpr (kVisually) {
        // The order follows AdvanceClass: narrow pairs are ambiguous, inner blanks are spaces,
        // letters and digits are alnum, other one-byte characters are signs, and the remaining
        // pairs are wide.
        const ClassCounts content{narrow, contentSpaces, alnum, contentSingle - contentSpaces - alnum, pairs - narrow};
        const ClassCounts firstWord{wordNarrow, 0, wordAlnum, wordSingle - wordAlnum, wordPairs - wordNarrow};
        const Advances& a = *advances;
        // The indentation is spaces and tabs, and ideographic spaces, which count two bytes.
        const std::uint32_t wideLead = line.Lead[kBytes] - line.Lead[kChars];
        line.Lead[kVisual] = wideLead * a[kWide] + (line.Lead[kChars] - wideLead) * a[kSpace];
        line.Content[kVisual] = Visual(content, a);
        line.FirstWord[kVisual] = Visual(firstWord, a);
        line.TailVisual = trailing * a[kSpace];
        if (classes != nullptr) *classes = content;
    }
    line.End = at;
    line.ContentEnd = contentEnd;
    line.Trailing = trailing;

    // The end: closers, then the mark or the syllable before them.
    const std::size_t known = std::min<std::size_t>(recentCount, 6);
    std::size_t k = 0;
    // The i-th character from the end; valid for i below known.
    auto codeBack = [&](std::size_t i) {
        const Recent& r = recent[(recentCount - 1 - i) % 6];
        return CodeAt(text, r.Pos, r.Size);
    };
    // Taken from the very last character, before any closers are skipped.
    if (known > 0) line.EndsPunctuation = IsPunctuation(codeBack(0));
    while (k < known && IsCloser(codeBack(k))) ++k;
    // After the closers, a terminal mark means a sentence end, as in `다."`. Closers without one
    // mean EndsClosing, as in `다"`. A soft ending counts only when no closer follows it.
    if (k < known) {
        const std::uint16_t last = codeBack(k);
        if (IsTerminal(last)) line.EndsSentence = true;
        else if (k > 0)
            line.EndsClosing = true;
        else if (IsSoftEnding(last))
            line.EndsSoftly = true;
    } else if (k > 0) {
        line.EndsClosing = true;
    }
    return line;
}

} // namespace

LineShape ReadLine(std::string_view text, std::size_t begin, const Advances* advances, ClassCounts* classes) {
    // Without advances the class counts are not filled either, and the cheaper non-visual reading
    // is used.
    return advances != nullptr ? Read<true>(text, begin, advances, classes) : Read<false>(text, begin, nullptr, nullptr);
}

// Finds the same edges as ReadLine: indentation of spaces, tabs and ideographic spaces, then
// content up to the last non-blank character.
LineBounds ReadLineBounds(std::string_view text, std::size_t begin) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    LineBounds line;
    line.Begin = begin;
    std::size_t at = begin;
    while (at < size) {
        if (bytes[at] == ' ' || bytes[at] == '\t') ++at;
        else if (bytes[at] == 0xA1 && at + 1 < size && bytes[at + 1] == 0xA1)
            at += 2;
        else
            break;
    }
    line.ContentBegin = at;
    std::size_t contentEnd = at;
    while (at < size) {
        const unsigned char b = bytes[at];
        if (b < 0x80) {
            if (b == '\r' && at + 1 < size && bytes[at + 1] == '\n') {
                line.HasBreak = true;
                break;
            }
            ++at;
            if (b != ' ' && b != '\t') contentEnd = at;
        } else {
            // A lead byte takes the byte after it whatever it is, so a CR there does not end the
            // line, as in ReadLine.
            at += IsLeadByte(b) && at + 1 < size ? 2 : 1;
            contentEnd = at;
        }
    }
    line.End = at;
    line.ContentEnd = contentEnd;
    return line;
}

bool LooksLikeTitle(std::string_view content) {
    // Empty content and content over 40 bytes are never titles.
    if (content.empty() || content.size() > 40) return false;
    std::size_t at = 0;
    auto next = [&](std::size_t& pos) {
        const std::size_t width =
            IsLeadByte(static_cast<unsigned char>(content[pos])) && pos + 1 < content.size() ? 2 : 1;
        const std::uint16_t code = CodeAt(content, pos, width);
        pos += width;
        return code;
    };

    // A line of symbols only.
    bool symbolsOnly = true;
    // Content made only of spaces and punctuation, such as "* * *" or "……", counts as a title
    // line.
    for (std::size_t pos = 0; pos < content.size() && symbolsOnly;) {
        const std::uint16_t c = next(pos);
        symbolsOnly = c == ' ' || IsPunctuation(c);
    }
    if (symbolsOnly) return true;

    for (std::string_view word : {std::string_view("\xC7\xC1\xB7\xD1\xB7\xCE\xB1\xD7"), // 프롤로그
                                  std::string_view("\xBF\xA1\xC7\xCA\xB7\xCE\xB1\xD7"), // 에필로그
                                  std::string_view("\xBF\xDC\xC0\xFC"), // 외전
                                  std::string_view("\xBC\xAD\xC0\xE5"), // 서장
                                  std::string_view("\xC1\xBE\xC0\xE5"), // 종장
                                  std::string_view("\xB8\xB7\xB0\xA3")}) // 막간
        if (content.starts_with(word)) return true;

    // [제] digits (화 장 부 편 권 절 막 회 . ) or the end)
    if (content.starts_with("\xC1\xA6")) at = 2; // 제
    // An optional 제 comes first, then at least one ASCII or full-width digit. For "제3장" the digits
    // run from byte 2 to 3 and the unit 장 matches; "제" alone has no digits and fails.
    const std::size_t digitsFrom = at;
    std::size_t pos = at;
    while (pos < content.size()) {
        std::size_t probe = pos;
        if (!IsDigit(next(probe))) break;
        pos = probe;
    }
    if (pos == digitsFrom) return false;
    // Digits alone, such as "12", are a title.
    if (pos == content.size()) return true;
    // The single character after the digits must be one of the units; "3abc" fails on 'a'.
    const std::uint16_t unit = next(pos);
    for (std::uint16_t u : {std::uint16_t{'.'}, std::uint16_t{')'}, std::uint16_t{':'}, std::uint16_t{0xC8AD},
                            std::uint16_t{0xC0E5}, std::uint16_t{0xBACE}, std::uint16_t{0xC6ED}, std::uint16_t{0xB1C7},
                            std::uint16_t{0xC0FD}, std::uint16_t{0xB8B7}, std::uint16_t{0xC8B8}})
        if (unit == u) return true; // 화 장 부 편 권 절 막 회
    return false;
}

bool StandsApart(std::string_view content) {
    // A title stands apart when it has at least one character that is neither a space nor a
    // closer, terminal, continuing or opening mark. "* * *" qualifies, while "……" and "“……”" do
    // not.
    if (!LooksLikeTitle(content)) return false;
    for (std::size_t pos = 0; pos < content.size();) {
        const std::size_t width =
            IsLeadByte(static_cast<unsigned char>(content[pos])) && pos + 1 < content.size() ? 2 : 1;
        const std::uint16_t code = CodeAt(content, pos, width);
        pos += width;
        // The class test reads the raw table, so a symbol such as '*' that carries only the
        // punctuation bit counts.
        if (code != ' ' && (Classes().Of[code] & (kCloser | kTerminal | kContinuing | kOpener)) == 0) return true;
    }
    return false;
}

} // namespace tessaline::detail
